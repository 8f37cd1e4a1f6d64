/*
 * Runs the serial writer: the constructor starts a worker whose body is Execute, and Queue hands
 * buffers to the WriteQueue from other threads. Execute drains the queue and writes each buffer to
 * the device, passing the close event so a write can be stopped. When the queue runs dry it posts
 * SendQueueEmpty once per run of writes, then waits for the close event or the queue's wake event.
 * On every exit it purges transmission, discards what is queued and sets the shared flag.
 */
#include "serial/WriteThread.h"

#include "platform/SerialDevice.h"
#include "platform/ThreadPriority.h"
#include "serial/CommNotification.h"

// thread_ is declared last, so every member the lambda reaches is initialised before the worker
// exists.
WriteThread::WriteThread(platform::SerialDevice& device, const platform::Event& closeEvent,
                         CommNotificationQueue* notifyTarget, std::unique_ptr<WriteQueue> queue,
                         std::atomic<bool>& sendQueueEmpty)
    : device_(device),
      closeEvent_(closeEvent),
      notifyTarget_(notifyTarget),
      queue_(std::move(queue)),
      sendQueueEmpty_(sendQueueEmpty),
      thread_([this] { Execute(); }) {}

bool WriteThread::Queue(WriteItem item) {
    return queue_->Post(std::move(item));
}

void WriteThread::Execute() {
    platform::RaiseCurrentThreadPriority(1);

    // Starts true so the first empty queue is reported; a completed write sets it back to true.
    bool notify = true;
    for (;;) {
        WriteItem item;
        if (!queue_->TryTake(item)) {
            if (notify &&
                !PostNotification(notifyTarget_, CommNotification::Kind::SendQueueEmpty)) {
                PostHangupRequest(notifyTarget_);
                break;
            }
            notify = false;
            // 0 means the close event woke us, a negative value a failed wait; anything else goes
            // back to TryTake.
            const int woken = platform::WaitForEither(closeEvent_, queue_->WakeEvent());
            if (woken == 0) {
                break;
            }
            if (woken < 0) {
                PostHangupRequest(notifyTarget_);
                break;
            }
            continue;
        }
        // A set close event wins over data still queued.
        if (closeEvent_.IsSet()) {
            break;
        }
        const platform::IoStatus status = device_.Write(item.buffer.get(), item.count, closeEvent_);
        if (status != platform::IoStatus::Done) {
            // Stopped and InvalidHandle end quietly; any other failure also asks for a hangup.
            if (status != platform::IoStatus::Stopped &&
                status != platform::IoStatus::InvalidHandle) {
                PostHangupRequest(notifyTarget_);
            }
            break;
        }
        notify = true;
    }
    device_.PurgeTransmit();
    // Bytes not yet handed to the driver are discarded with the queue.
    queue_->CloseAndDiscard();
    sendQueueEmpty_.store(true);
}
