#pragma once
// What a worker tells the component, and the one first-in first-out queue per component
// that carries it to the GUI thread. The queue is ours, guarded by our own mutex, and the
// GUI thread is woken through an event descriptor it watches, so nothing crosses between
// the threads through the toolkit's own locking.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/Event.h"

struct CommNotification {
    enum class Kind {
        DataReceived = 1,
        LineError = 2,
        HangupRequest = 3,
        ModemChange = 4,
        SendQueueEmpty = 5,
    };

    Kind kind = Kind::HangupRequest;
    std::uint32_t bits = 0;          // line-error or modem-event bits, else 0
    std::unique_ptr<char[]> buffer;  // received bytes and one zero byte after them
    std::uint16_t length = 0;
};

// How much received data may wait for the GUI thread, and what was dropped beyond it.
struct ReceiveBacklog {
    std::uint64_t events = 0;
    std::uint64_t bytes = 0;
};

class CommNotificationQueue {
  public:
    // Received data waiting for the GUI thread is bounded. The GUI thread takes data only
    // between the session's pacing sleeps, so input faster than it reads (a flood, a
    // runaway instrument) would otherwise pile up without limit. Beyond either bound the
    // reader drops what it reads and counts it: by the time the GUI thread got to it, it
    // would have been stale anyway. An instrument answering its commands never comes near:
    // 2 MiB is over a minute of a 256000 baud line without a pause, and a burst at the
    // speed of a pseudo-terminal still fits while a busy GUI thread catches up.
    static constexpr std::uint64_t kMaxReceiveEventsWaiting = 4096;
    static constexpr std::uint64_t kMaxReceivedBytesWaiting = std::uint64_t{2} << 20;  // 2 MiB

    CommNotificationQueue() : wake_(platform::Event::Create()) {}

    // Readable while notifications may be waiting (-1 when no descriptor could be had, and
    // then nothing can be posted). The GUI thread watches it, calls ClearWake() and then
    // takes until the queue is empty.
    int WakeDescriptor() const { return wake_ ? wake_->Descriptor() : -1; }
    void ClearWake();
    // Wakes the GUI thread again although the queue may not have turned non-empty: for a
    // round of taking that ends before the queue is empty.
    void Wake();

    // From any thread; false when the notification could not be queued. Received data over
    // the bounds is dropped and counted instead, which is not a failure (true).
    [[nodiscard]] bool Post(std::unique_ptr<CommNotification> notification);
    // The oldest notification, or null when none is waiting.
    std::unique_ptr<CommNotification> Take();

    // Received data queued and not yet taken; never more than the bounds above.
    ReceiveBacklog ReceivedWaiting() const;
    // Received data dropped since the last ResetDropped().
    ReceiveBacklog ReceivedDropped() const;
    void ResetDropped();

  private:
    std::unique_ptr<platform::Event> wake_;
    mutable std::mutex mutex_;
    std::deque<std::unique_ptr<CommNotification>> queue_;
    ReceiveBacklog waiting_;
    ReceiveBacklog dropped_;
};

// Queues a notification of a kind without data; false when it could not be queued.
[[nodiscard]] bool PostNotification(CommNotificationQueue* queue, CommNotification::Kind kind,
                                    std::uint32_t bits = 0);
// Copies length bytes into a zero-terminated hand-off buffer and queues it (or drops and
// counts it over the bounds); false when it could be neither.
[[nodiscard]] bool PostReceivedData(CommNotificationQueue* queue, const char* data,
                                    std::uint16_t length);
// A worker's last word before it ends on a lost line or a failed post: it asks the owner to
// hang up. No result: a request that cannot be queued either (no memory) leaves the worker
// nothing else to try, and it ends all the same.
void PostHangupRequest(CommNotificationQueue* queue);
