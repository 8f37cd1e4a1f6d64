// A recording killed with SIGKILL at an arbitrary moment keeps every row it finished: the
// child records as fast as it can, the parent kills it mid-stream and reads the file.
#include <gtest/gtest.h>

#include <algorithm>

#include "ChildProcess.h"
#include "RecordingRig.h"
#include "cycles/CsvRow.h"
#include "recording/CsvRecorder.h"

namespace {

constexpr int kRowsBeforeKill = 500;

TEST(RecordingCrashTest, KilledRecordingLeavesOnlyWholeRows) {
    ScratchFolder scratch;
    ASSERT_TRUE(scratch.Made());
    const std::string path = scratch.File("killed.csv");

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        platform::VirtualClock clock;
        platform::ScopedClockOverride clockOverride(clock);
        samples::SamplePublisher publisher;
        publisher.LinkStateChanged(LinkState::Live);
        recording::CsvRecorder recorder(path, publisher.Now());
        std::string message;
        if (!recorder.Open(&message)) {
            WriteAll(ready[1], "E" + message);
            ::_exit(1);
        }
        publisher.AddObserver(&recorder);
        recorder.SetStep(7);  // so that every field of a row has a value
        // The current at its setpoint, the voltage below its own: every row's mode is CC.
        publisher.Publish(samples::Quantity::VoltageSetpoint, 30);
        publisher.Publish(samples::Quantity::CurrentSetpoint, 1.5f);
        // Records until killed, with a gap now and then; tells the parent once enough
        // rows are in the file.
        for (long cycle = 0; recorder.Active(); ++cycle) {
            PublishCycle(publisher, clock, 12.345f + static_cast<float>(cycle % 100) / 8, 1.5f);
            if (cycle % 97 == 96) {
                publisher.LinkStateChanged(LinkState::Silent);
                publisher.LinkStateChanged(LinkState::Live);
            }
            if (cycle == kRowsBeforeKill) {
                WriteAll(ready[1], "R");
            }
        }
        WriteAll(ready[1], "Erecording stopped: " + message);
        ::_exit(1);
    }
    ::close(ready[1]);
    char signal = 0;
    ssize_t count;
    do {
        count = ::read(ready[0], &signal, 1);
    } while (count < 0 && errno == EINTR);
    // The child is still writing rows when the signal lands.
    ::kill(child, SIGKILL);
    ::close(ready[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_EQ(signal, 'R') << "the child did not record";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const std::string text = ReadWhole(path);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GT(lines.size(), static_cast<std::size_t>(kRowsBeforeKill));
    EXPECT_EQ(lines[0] + "\n", recording::RecordingHeader());
    std::size_t rows = 0;
    std::size_t gaps = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.rfind("# ", 0) == 0) {
            EXPECT_NE(line.find(" gap: no reply from instrument"), std::string::npos) << line;
            ++gaps;
            continue;
        }
        ++rows;
        ASSERT_EQ(std::count(line.begin(), line.end(), ','), 11) << "line " << i << ": " << line;
        // Every field of a row has a value here; a cut row would end early.
        EXPECT_EQ(line.find(",,"), std::string::npos) << line;
        EXPECT_EQ(line.rfind(",1.5,7,CC"), line.size() - 9) << line;
    }
    EXPECT_GT(gaps, 0u);
    std::cout << "[          ] " << rows << " rows and " << gaps << " gaps when killed\n";
}

}  // namespace
