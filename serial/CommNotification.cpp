/*
 * A mutex-guarded queue of notifications from the serial side to the GUI side. Producers Post and
 * the consumer Takes until it gets null. A wake object is set each time the queue turns non-empty.
 * Received-data notifications are counted in events and bytes; one that would exceed either limit
 * is dropped and counted in dropped_ instead. The helpers build notifications and report an
 * allocation failure as false.
 */
#include "serial/CommNotification.h"

#include <cstring>
#include <new>

bool CommNotificationQueue::Post(std::unique_ptr<CommNotification> notification) {
    // Without a wake object nothing is queued and the notification is destroyed.
    if (!wake_) {
        return false;
    }
    const bool isData = notification->kind == CommNotification::Kind::DataReceived;
    bool wasEmpty = false;
    {
        std::lock_guard lock(mutex_);
        if (isData) {
            if (waiting_.events + 1 > kMaxReceiveEventsWaiting ||
                waiting_.bytes + notification->length > kMaxReceivedBytesWaiting) {
                ++dropped_.events;
                dropped_.bytes += notification->length;
                // A dropped notification still returns true; the loss shows only in
                // ReceivedDropped.
                return true;
            }
            ++waiting_.events;
            waiting_.bytes += notification->length;
        }
        wasEmpty = queue_.empty();
        queue_.push_back(std::move(notification));
    }
    // One wake-up per turn to non-empty: the GUI side takes until the queue is empty, and a
    // notification queued after that finds it empty again and wakes it anew.
    if (wasEmpty) {
        wake_->Set();
    }
    return true;
}

void CommNotificationQueue::ClearWake() {
    if (wake_) {
        wake_->Reset();
    }
}

// Sets the wake without posting, so the consumer runs a turn even with an empty queue.
void CommNotificationQueue::Wake() {
    if (wake_) {
        wake_->Set();
    }
}

std::unique_ptr<CommNotification> CommNotificationQueue::Take() {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) {
        return nullptr;
    }
    std::unique_ptr<CommNotification> front = std::move(queue_.front());
    queue_.pop_front();
    // Only data notifications were counted on posting, so only they are taken off the backlog.
    if (front->kind == CommNotification::Kind::DataReceived) {
        --waiting_.events;
        waiting_.bytes -= front->length;
    }
    return front;
}

ReceiveBacklog CommNotificationQueue::ReceivedWaiting() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

ReceiveBacklog CommNotificationQueue::ReceivedDropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

void CommNotificationQueue::ResetDropped() {
    std::lock_guard lock(mutex_);
    dropped_ = {};
}

bool PostNotification(CommNotificationQueue* queue, CommNotification::Kind kind,
                      std::uint32_t bits) {
    // Any allocation failure becomes false, like a queue without a wake.
    try {
        auto notification = std::make_unique<CommNotification>();
        notification->kind = kind;
        notification->bits = bits;
        return queue->Post(std::move(notification));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool PostReceivedData(CommNotificationQueue* queue, const char* data, std::uint16_t length) {
    try {
        auto notification = std::make_unique<CommNotification>();
        notification->kind = CommNotification::Kind::DataReceived;
        // Value-initialised, so the byte after the data is zero.
        notification->buffer = std::make_unique<char[]>(std::size_t{length} + 1);
        std::memcpy(notification->buffer.get(), data, length);
        notification->length = length;
        return queue->Post(std::move(notification));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void PostHangupRequest(CommNotificationQueue* queue) {
    // The result is discarded: a lost hangup request is not reported to the caller.
    static_cast<void>(PostNotification(queue, CommNotification::Kind::HangupRequest));
}
