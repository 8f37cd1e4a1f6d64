// Input faster than the GUI thread takes it: at most a bounded backlog of received data
// waits for the GUI thread, and what the reader reads beyond it is dropped and counted.
// Nothing here is timed: the floods run until the reader has taken every byte.
#include <gtest/gtest.h>

#include <QTest>

#include <cstdint>
#include <string>

#include "platform/Event.h"
#include "platform/SerialDevice.h"
#include "serial/CommNotification.h"
#include "serial/PanelLine.h"
#include "serial/ReadThread.h"
#include "serial/TComm.h"
#include "tests/support/PtyPair.h"

namespace {

constexpr int kEventTimeoutMs = 20000;
constexpr std::uint64_t kMaxEvents = CommNotificationQueue::kMaxReceiveEventsWaiting;
constexpr std::uint64_t kMaxBytes = CommNotificationQueue::kMaxReceivedBytesWaiting;

// Far more than the backlog may hold, as a stream whose every part tells where it was.
std::string Flood(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>('!' + (i * 7 + i / 4093) % 90);
    }
    return bytes;
}

TEST(ReceiveBacklog, EachBoundIsKeptAndTakingMakesRoomAgain) {
    const struct {
        const char* bound;
        std::uint16_t length;
        std::uint64_t keptEvents;
    } cases[] = {
        {"events: one-byte replies", 1, kMaxEvents},
        {"bytes: whole reads", ReadThread::kReadSize, kMaxBytes / ReadThread::kReadSize},
        {"bytes: reads that do not divide it", 1000, kMaxBytes / 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bound);
        CommNotificationQueue queue;
        const std::string data(c.length, 'x');
        const std::uint64_t posted = c.keptEvents + 25;
        for (std::uint64_t i = 0; i < posted; ++i) {
            ASSERT_TRUE(PostReceivedData(&queue, data.data(), c.length));
        }
        // Other notifications are never dropped.
        ASSERT_TRUE(PostNotification(&queue, CommNotification::Kind::HangupRequest));
        EXPECT_EQ(queue.ReceivedWaiting().events, c.keptEvents);
        EXPECT_EQ(queue.ReceivedWaiting().bytes, c.keptEvents * c.length);
        EXPECT_EQ(queue.ReceivedDropped().events, posted - c.keptEvents);
        EXPECT_EQ(queue.ReceivedDropped().bytes, (posted - c.keptEvents) * c.length);

        ASSERT_NE(queue.Take(), nullptr);
        ASSERT_TRUE(PostReceivedData(&queue, data.data(), c.length));
        EXPECT_EQ(queue.ReceivedWaiting().events, c.keptEvents);
        EXPECT_EQ(queue.ReceivedDropped().events, posted - c.keptEvents);

        std::uint64_t taken = 0;
        CommNotification::Kind last = CommNotification::Kind::DataReceived;
        while (std::unique_ptr<CommNotification> n = queue.Take()) {
            ++taken;
            last = n->kind;
        }
        EXPECT_EQ(taken, c.keptEvents + 1);
        EXPECT_EQ(last, CommNotification::Kind::DataReceived);  // the one posted after a take
        EXPECT_EQ(queue.ReceivedWaiting().events, 0u);
        EXPECT_EQ(queue.ReceivedWaiting().bytes, 0u);
        queue.ResetDropped();
        EXPECT_EQ(queue.ReceivedDropped().events, 0u);
    }
}

// The component's own reader on a flooded pseudo-terminal, with nobody taking: what waits
// is the start of the stream and never more than the bounds; the rest is counted.
TEST(ReceiveBacklog, AReaderFloodedWhileNobodyTakesKeepsTheBoundAndCountsTheRest) {
    PtyPair pty(PtySlave::Raw);
    ASSERT_TRUE(pty.IsOpen());
    platform::OpenFailure failure;
    std::unique_ptr<platform::SerialDevice> device =
        platform::SerialDevice::Open(pty.SlaveName(), failure);
    ASSERT_NE(device, nullptr);
    device->SetTimeouts({.readInterval = 100});
    std::unique_ptr<platform::Event> closeEvent = platform::Event::Create();
    ASSERT_NE(closeEvent, nullptr);
    CommNotificationQueue queue;
    ReadThread reader(*device, *closeEvent, &queue);
    reader.Start();

    const std::string flood = Flood(4 * kMaxBytes);
    pty.Send(flood);  // returns once the reader has taken all but what the line buffers
    const auto accounted = [&] {
        return queue.ReceivedWaiting().bytes + queue.ReceivedDropped().bytes;
    };
    const bool allRead =
        QTest::qWaitFor([&] { return accounted() == flood.size(); }, kEventTimeoutMs);
    closeEvent->Set();
    reader.Wait();
    ASSERT_TRUE(allRead) << accounted() << " of " << flood.size() << " bytes read";

    // Nothing was taken, so what waits now is the most that ever waited.
    const ReceiveBacklog waiting = queue.ReceivedWaiting();
    EXPECT_LE(waiting.events, kMaxEvents);
    EXPECT_LE(waiting.bytes, kMaxBytes);
    EXPECT_GT(waiting.bytes, kMaxBytes - ReadThread::kReadSize) << "the backlog was not used";
    EXPECT_GT(queue.ReceivedDropped().events, 0u);

    std::string kept;
    while (std::unique_ptr<CommNotification> n = queue.Take()) {
        ASSERT_EQ(n->kind, CommNotification::Kind::DataReceived);
        kept.append(n->buffer.get(), n->length);
    }
    EXPECT_EQ(kept.size(), waiting.bytes);
    EXPECT_TRUE(kept == flood.substr(0, kept.size()))
        << "the kept bytes are not the stream's start";
}

// The whole component, its GUI thread blocked by the flood as by the session's pacing.
TEST(ReceiveBacklog, AComponentFloodedWhileItsThreadIsBusyCountsWhatItDroppedAndGoesOn) {
    PtyPair pty;
    ASSERT_TRUE(pty.IsOpen());
    TComm comm;
    ConfigurePanelLine(comm);
    comm.SetCommName(pty.SlaveName());
    std::string received;
    std::uint64_t events = 0;
    comm.OnReceiveData = [&](TComm*, const char* buffer, std::uint16_t length) {
        received.append(buffer, length);
        ++events;
    };
    comm.StartComm();

    const std::string flood = Flood(4 * kMaxBytes);
    pty.Send(flood);  // this thread takes nothing meanwhile
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return received.size() + comm.ReceiveBytesDropped() == flood.size(); },
        kEventTimeoutMs))
        << received.size() << " received and " << comm.ReceiveBytesDropped() << " dropped of "
        << flood.size();
    EXPECT_GT(comm.ReceiveEventsDropped(), 0u);
    EXPECT_LT(received.size(), flood.size() / 2);
    EXPECT_TRUE(received.compare(0, kMaxBytes / 2, flood, 0, kMaxBytes / 2) == 0)
        << "the backlog does not begin with the stream's start";
    EXPECT_GE(events, 1u);

    // The line goes on: a reply after the flood arrives whole, and reopening starts the
    // counts afresh.
    const std::uint64_t droppedBefore = comm.ReceiveEventsDropped();
    received.clear();
    pty.Send("ID\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return received == "ID\n"; }, kEventTimeoutMs));
    EXPECT_EQ(comm.ReceiveEventsDropped(), droppedBefore);
    comm.StopComm();
    EXPECT_EQ(comm.ReceiveEventsDropped(), droppedBefore) << "counted until the next open";
    comm.StartComm();
    EXPECT_EQ(comm.ReceiveEventsDropped(), 0u);
    EXPECT_EQ(comm.ReceiveBytesDropped(), 0u);
    comm.StopComm();
}

}  // namespace
