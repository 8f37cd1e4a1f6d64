// A write that fails part way through a recording: a full file system (a small tmpfs in a
// private mount namespace of a child) and a file grown past its size limit (RLIMIT_FSIZE
// with SIGXFSZ ignored). The recording stops once, with a message naming the file and the
// reason, the file ends with its last whole row, and later samples write nothing.
#include <gtest/gtest.h>

#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <QSignalSpy>
#include <algorithm>

#include "ChildProcess.h"
#include "RecordingRig.h"
#include "recording/CsvRecorder.h"
#include "recording/RecordingController.h"
#include "recording/RecordingStatusPanel.h"
#include "widgets/TStatusBar.h"

namespace {

constexpr int kSkipExit = 77;

// Every line a header, a gap comment or a row of twelve fields (the last two: step and mode),
// and the last one ended.
bool OnlyWholeRows(const std::string& text) {
    if (text.empty() || text.back() != '\n') {
        return false;
    }
    const std::vector<std::string> lines = Lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const bool header = i == 0 && line.rfind("time,elapsed_s,", 0) == 0;
        const bool comment = line.rfind("# ", 0) == 0 && line.find(" gap: ") != std::string::npos;
        const bool row = std::count(line.begin(), line.end(), ',') == 11 && line.size() > 30 &&
                         line[10] == 'T' && line[29] == ',';
        if (!header && !comment && !row) {
            return false;
        }
    }
    return true;
}

// How a child makes the next writes fail; returns an empty text when it could, else why not.
using FailureSetup = std::function<std::string(const std::string& folder)>;

std::string SmallTmpfs(const std::string& folder) {
    if (::unshare(CLONE_NEWNS) != 0) {
        return std::string("no private mount namespace: ") + std::strerror(errno);
    }
    // Keep the mount below from reaching the parent's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=8k") != 0) {
        return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    }
    return {};
}

std::string FileSizeLimit(const std::string&) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 5000;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        return std::string("cannot limit the file size: ") + std::strerror(errno);
    }
    return {};
}

struct WriteErrorCase {
    const char* name;
    FailureSetup setup;
    int error;
};

void PrintTo(const WriteErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class RecordingWriteErrorTest : public ::testing::TestWithParam<WriteErrorCase> {};

TEST_P(RecordingWriteErrorTest, RecordingStopsOnceAndTheFileEndsWithAWholeRow) {
    ScratchFolder scratch;
    ASSERT_TRUE(scratch.Made());
    const std::string folder = scratch.File("");
    const std::string path = scratch.File("out.csv");
    const WriteErrorCase& c = GetParam();

    const ChildResult child = RunInChild([&](int out) {
        const std::string unavailable = c.setup(folder);
        if (!unavailable.empty()) {
            WriteAll(out, unavailable);
            return kSkipExit;
        }
        platform::VirtualClock clock;
        platform::ScopedClockOverride clockOverride(clock);
        samples::SamplePublisher publisher;
        publisher.LinkStateChanged(LinkState::Live);
        recording::CsvRecorder recorder(path, publisher.Now());
        int failures = 0;
        std::string message;
        recorder.SetFailureHandler([&](const std::string& text) {
            ++failures;
            message = text;
        });
        if (!recorder.Open(&message)) {
            WriteAll(out, "open failed: " + message);
            return 1;
        }
        publisher.AddObserver(&recorder);
        int cycles = 0;
        for (; failures == 0 && cycles < 100000; ++cycles) {
            PublishCycle(publisher, clock, 12.345f + static_cast<float>(cycles % 7), 1.5f);
        }
        const std::string atFailure = ReadWhole(path);
        for (int i = 0; i < 20; ++i) {
            PublishCycle(publisher, clock, 5, 0.5f);
        }
        publisher.LinkStateChanged(LinkState::Lost);
        const std::string after = ReadWhole(path);
        WriteAll(out, message + "\n" + std::to_string(failures) + "\n" +
                          (recorder.Active() ? "active" : "stopped") + "\n" +
                          (OnlyWholeRows(after) ? "whole" : "broken") + "\n" +
                          (after == atFailure ? "unchanged" : "grew") + "\n" +
                          std::to_string(Lines(after).size()) + " lines\n");
        return 0;
    });

    if (child.exitCode == kSkipExit) {
        GTEST_SKIP() << child.output;
    }
    ASSERT_EQ(child.exitCode, 0) << child.output;
    const std::vector<std::string> report = Lines(child.output);
    ASSERT_EQ(report.size(), 6u) << child.output;
    EXPECT_EQ(report[0], "Recording to " + path + " stopped: " + std::strerror(c.error));
    EXPECT_EQ(report[1], "1") << "failures reported";
    EXPECT_EQ(report[2], "stopped");
    EXPECT_EQ(report[3], "whole");
    EXPECT_EQ(report[4], "unchanged");
    std::cout << "[          ] " << c.name << ": " << report[5] << " before the failure\n";
}

INSTANTIATE_TEST_SUITE_P(Failures, RecordingWriteErrorTest,
                         ::testing::Values(WriteErrorCase{"FullFileSystem", SmallTmpfs, ENOSPC},
                                           WriteErrorCase{"FileTooLarge", FileSizeLimit, EFBIG}),
                         [](const ::testing::TestParamInfo<WriteErrorCase>& info) {
                             return info.param.name;
                         });

// Raises the soft file size limit back and restores SIGXFSZ when the test ends.
class ScopedFileSizeLimit {
  public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        savedHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        applied_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, savedHandler_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
    bool Applied() const { return applied_; }

  private:
    rlimit saved_{};
    sighandler_t savedHandler_ = SIG_DFL;
    bool applied_ = false;
};

// The controller's side of a failure, in this process: the signals, the panel, and a new
// recording started from the failure's own slot while the failed recorder is still on the
// stack.
TEST(RecordingControllerWriteError, FailureEndsTheRecordingAndAllowsANewOne) {
    ScratchFolder scratch;
    ASSERT_TRUE(scratch.Made());
    const QString path = QString::fromStdString(scratch.File("out.csv"));
    const QString next = QString::fromStdString(scratch.File("next.csv"));
    platform::VirtualClock clock;
    platform::ScopedClockOverride clockOverride(clock);
    samples::SamplePublisher publisher;
    publisher.LinkStateChanged(LinkState::Live);
    recording::RecordingController controller(publisher);
    TStatusBar bar;
    recording::RecordingStatusPanel panel(&bar, controller);
    QSignalSpy changed(&controller, &recording::RecordingController::recordingChanged);
    QSignalSpy failed(&controller, &recording::RecordingController::recordingFailed);
    QObject::connect(&controller, &recording::RecordingController::recordingFailed,
                     [&] { controller.Start(next, nullptr); });
    ASSERT_TRUE(controller.Start(path, nullptr));

    {
        ScopedFileSizeLimit limit(2000);
        if (!limit.Applied()) {
            GTEST_SKIP() << "cannot limit the file size";
        }
        for (int i = 0; i < 1000 && failed.isEmpty(); ++i) {
            PublishCycle(publisher, clock, 5, 0.5f);
        }
    }

    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed[0][0].toString().toStdString(),
              "Recording to " + path.toStdString() + " stopped: " + std::strerror(EFBIG));
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed[1][0].toBool(), false);
    EXPECT_EQ(changed[1][1].toString(), path);
    EXPECT_TRUE(OnlyWholeRows(ReadWhole(path.toStdString())));
    // The recording the slot started runs on, and the failed one is let go.
    EXPECT_TRUE(controller.Recording());
    EXPECT_EQ(controller.File(), next);
    EXPECT_EQ(bar.PanelText(0), "REC next.csv");
    QCoreApplication::processEvents();
    PublishCycle(publisher, clock, 5, 0.5f);
    EXPECT_EQ(Lines(ReadWhole(next.toStdString())).size(), 2u);
}

}  // namespace
