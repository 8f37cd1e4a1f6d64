// Wire timing of the program's session against the simulated instrument: the main window
// as start-up creates it connects, then synchronisation and 60 poll commands, in real time. For
// every pair of consecutive lines on the wire it sets the measured gap beside the least the pacing
// allows, and prints both per command with the overall ratio. It fails when any line came earlier
// than the pacing allows. With --with-history the trend window is open and every cycle is
// recorded to a file in the temporary folder, so the two runs show what the history costs on
// the wire. With --remote-clients four clients of the automation port on their own threads
// each ask ":MEAS?" 100 times a second throughout, and the main thread's CPU time (the panel
// with its port) is printed as a share of a core. --background-load runs the same four
// threads at the same pace, each asking an echo of its own instead of the panel: the
// baseline for the clients' run. Without it the machine idles between the panel's lines and
// every wake-up from idle costs a little more than on a busy machine, so the clients' run,
// which keeps the cores awake, measures faster than a plain one for reasons that are not the
// panel's. With --metrics-scrapes a client on its own
// thread scrapes the metrics endpoint every 100 ms, as a monitoring server would, and the
// main thread's CPU share is printed the same way. --poll-commands N polls N commands (60).
//
// Least gap after a line, from what the program waits (its own pauses) and what it must
// wait for (the instrument's answer, then the reader's interval time-out):
//   answered:   max(sender's pause after its last line, answer's last byte + read interval)
//               + 10 ms dispatcher pause + 100 ms before the next line
//   unanswered: sender's pause after its last line + 500 ms timer + 100 ms before the line

#include <sys/socket.h>
#include <unistd.h>
#include <QAction>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/PanelHistory.h"
#include "app/PanelMetrics.h"
#include "app/TApplication.h"
#include "app/Unit1.h"
#include "bench/HttpScrape.h"
#include "bench/PanelOnSimulator.h"
#include "bench/ScpiSocketClient.h"
#include "platform/Clock.h"
#include "remote/RemotePort.h"
#include "scpi/CommandCatalogue.h"
#include "scpi/Scpi.h"
#include "serial/TComm.h"
#include "sim/SimulatedInstrument.h"
#include "tests/support/SyncList.h"

namespace {

constexpr std::size_t kDefaultPollCommands = 60;
constexpr std::size_t kRemoteClients = 4;
constexpr int kQueryIntervalMs = 10;  // 100 queries a second per client
constexpr double kToleranceMs = 1.0;  // the instrument stamps lines when it reads them

const CommandRow* RowForLine(const std::string& text) {
    for (const CommandRow& row : CommandCatalogue()) {
        if (row.firstLine != nullptr && text == row.firstLine) {
            return &row;
        }
    }
    return nullptr;
}

// What the sender still sleeps after writing its only line.
double PauseAfterLineMs(const CommandRow& row, std::uint32_t baud) {
    const double allowance = TransmissionAllowanceMs(std::string(row.firstLine).size(), baud);
    switch (row.pacing) {
        case Pacing::ClearStatus:
            return 500 + row.furtherWaitMs;
        case Pacing::RemoteLocal:
            return allowance + 50 + row.furtherWaitMs;
        default:
            return row.furtherWaitMs;
    }
}

// Paces a client's loop: sleeps what is left until next, nothing when it is already past.
void SleepUntil(std::chrono::steady_clock::time_point next) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        next - std::chrono::steady_clock::now());
    if (left.count() > 0) {
        platform::Sleep(static_cast<std::uint32_t>(left.count()));
    }
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Clients of the automation port, each on its own thread, each asking ":MEAS?" every 10 ms
// without waiting for the answers, which it counts as they come.
class RemoteClients {
  public:
    explicit RemoteClients(quint16 port) {
        for (std::size_t i = 0; i < kRemoteClients; ++i) {
            threads_.emplace_back([this, port] { Run(port); });
        }
    }
    ~RemoteClients() { Stop(); }
    RemoteClients(const RemoteClients&) = delete;
    RemoteClients& operator=(const RemoteClients&) = delete;

    void Stop() {
        stop_ = true;
        for (std::thread& t : threads_) {
            if (t.joinable()) {
                t.join();
            }
        }
    }
    long Sent() const { return sent_; }
    long Answered() const { return answered_; }

  private:
    void Run(quint16 port) {
        bench::ScpiSocketClient client(port);
        auto next = std::chrono::steady_clock::now();
        while (client.Connected() && !stop_) {
            if (client.Send(":MEAS?\n")) {
                ++sent_;
            }
            answered_ += client.TakeAvailableLines();
            next += std::chrono::milliseconds(kQueryIntervalMs);
            SleepUntil(next);
        }
        answered_ += client.TakeAvailableLines();
    }

    std::vector<std::thread> threads_;
    std::atomic<bool> stop_{false};
    std::atomic<long> sent_{0};
    std::atomic<long> answered_{0};
};

// The clients' load on the machine without the panel: four threads, each sending ":MEAS?" every
// 10 ms to an echo thread of its own over a socket pair and taking the echoes as they come.
class BackgroundLoad {
  public:
    BackgroundLoad() {
        for (std::size_t i = 0; i < kRemoteClients; ++i) {
            int ends[2] = {-1, -1};
            if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
                continue;
            }
            fds_.push_back(ends[0]);
            fds_.push_back(ends[1]);
            threads_.emplace_back([this, fd = ends[1]] { Echo(fd); });
            threads_.emplace_back([this, fd = ends[0]] { Ask(fd); });
        }
    }
    ~BackgroundLoad() {
        stop_ = true;
        for (std::size_t i = 0; i < fds_.size(); i += 2) {
            ::shutdown(fds_[i], SHUT_RDWR);  // ends the echo's and the asker's reads
        }
        for (std::thread& t : threads_) {
            t.join();
        }
        for (const int fd : fds_) {
            ::close(fd);
        }
    }
    BackgroundLoad(const BackgroundLoad&) = delete;
    BackgroundLoad& operator=(const BackgroundLoad&) = delete;

  private:
    static void Echo(int fd) {
        char chunk[4096];
        ssize_t got = 0;
        while ((got = ::recv(fd, chunk, sizeof chunk, 0)) > 0) {
            ::send(fd, chunk, static_cast<std::size_t>(got), MSG_NOSIGNAL);
        }
    }
    void Ask(int fd) const {
        static constexpr char kQuery[] = ":MEAS?\n";
        char chunk[4096];
        auto next = std::chrono::steady_clock::now();
        while (!stop_) {
            if (::send(fd, kQuery, sizeof kQuery - 1, MSG_NOSIGNAL) <= 0 ||
                ::recv(fd, chunk, sizeof chunk, 0) <= 0) {
                return;
            }
            next += std::chrono::milliseconds(kQueryIntervalMs);
            SleepUntil(next);
        }
    }

    std::vector<int> fds_;
    std::vector<std::thread> threads_;
    std::atomic<bool> stop_{false};
};

// A monitoring server's scrapes of the metrics endpoint, one every 100 ms, on their own
// thread.
class MetricsScrapes {
  public:
    static constexpr int kIntervalMs = 100;

    explicit MetricsScrapes(quint16 port) : thread_([this, port] { Run(port); }) {}
    ~MetricsScrapes() { Stop(); }
    MetricsScrapes(const MetricsScrapes&) = delete;
    MetricsScrapes& operator=(const MetricsScrapes&) = delete;

    void Stop() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    long Scrapes() const { return scrapes_; }
    long Failed() const { return failed_; }

  private:
    void Run(quint16 port) {
        auto next = std::chrono::steady_clock::now();
        while (!stop_) {
            ++(bench::Scrape(port).empty() ? failed_ : scrapes_);
            next += std::chrono::milliseconds(kIntervalMs);
            SleepUntil(next);
        }
    }

    std::atomic<bool> stop_{false};
    std::atomic<long> scrapes_{0};
    std::atomic<long> failed_{0};
    std::thread thread_;
};

struct Totals {
    int count = 0;
    double measuredMs = 0;
    double leastMs = 0;
    double smallestSlackMs = 1e9;
};

}  // namespace

int main(int argc, char** argv) {
    bench::PreferOffscreenPlatform();
    TApplication app(argc, argv);

    sim::SimulatedInstrument instrument{sim::SimOptions{}};
    if (!bench::StartPanelOnSimulator(app, instrument)) {
        return 2;
    }
    const bool withHistory = app.arguments().contains(QStringLiteral("--with-history"));
    const bool withClients = app.arguments().contains(QStringLiteral("--remote-clients"));
    const bool withBackgroundLoad = app.arguments().contains(QStringLiteral("--background-load"));
    std::size_t pollCommands = kDefaultPollCommands;
    if (const qsizetype at = app.arguments().indexOf(QStringLiteral("--poll-commands"));
        at >= 0 && at + 1 < app.arguments().size()) {
        pollCommands = app.arguments()[at + 1].toULong();
    }
    const bool withScrapes = app.arguments().contains(QStringLiteral("--metrics-scrapes"));
    std::unique_ptr<RemoteClients> clients;
    std::unique_ptr<BackgroundLoad> backgroundLoad;
    if (withBackgroundLoad) {
        backgroundLoad = std::make_unique<BackgroundLoad>();
    }
    if (withClients) {
        QString listenError;
        if (!Form1->Remote().Listen({}, {}, &listenError)) {
            std::fprintf(stderr, "cannot listen: %s\n", listenError.toLocal8Bit().constData());
            return 2;
        }
        clients = std::make_unique<RemoteClients>(Form1->Remote().Port());
    }
    std::unique_ptr<MetricsScrapes> scrapes;
    if (withScrapes) {
        auto* metrics = new PanelMetrics(*Form1);  // child of the main window
        remote::ListenAddress where;
        where.port = 0;  // any free port
        QString metricsError;
        if (!metrics->Start(where, {}, &metricsError)) {
            std::fprintf(stderr, "cannot serve metrics: %s\n",
                         metricsError.toLocal8Bit().constData());
            return 2;
        }
        scrapes = std::make_unique<MetricsScrapes>(metrics->Port());
    }
    const auto started = std::chrono::steady_clock::now();
    const double startedCpuMs = ThreadCpuMs();
    QTemporaryDir recordingFolder;
    if (withHistory) {
        Form1->History().ShowTrend();
        QString recordError;
        if (!recordingFolder.isValid() ||
            !Form1->History().StartRecording(recordingFolder.filePath("wire.csv"), &recordError)) {
            std::fprintf(stderr, "cannot record: %s\n", recordError.toLocal8Bit().constData());
            return 2;
        }
    }
    // After the first showing has reset the session, as a click would come.
    QTimer::singleShot(0, Form1->act_connect, &QAction::trigger);

    const std::size_t wanted = kSyncCommandCount + pollCommands + 1;  // the gap after the last
    if (!bench::RunUntil([&] { return instrument.receivedLines().size() >= wanted; },
                         static_cast<int>(std::max<std::size_t>(120000, wanted * 500)))) {
        std::fprintf(stderr, "the session stalled after %zu lines\n",
                     instrument.receivedLines().size());
        return 2;
    }
    const double cpuMs = ThreadCpuMs() - startedCpuMs;
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    if (clients) {
        clients->Stop();
    }
    if (scrapes) {
        scrapes->Stop();
    }
    backgroundLoad.reset();
    Form1->cm1->StopComm();
    const auto lines = instrument.receivedLines();
    const auto answers = instrument.answersSent();
    const double readIntervalMs = Form1->cm1->ReadIntervalTimeout();
    const std::uint32_t baud = Form1->cm1->BaudRate();
    app.DestroyForms();

    std::map<std::string, Totals> byCommand;
    Totals all;
    int early = 0;
    std::size_t nextAnswer = 0;
    for (std::size_t i = 0; i + 1 < wanted; ++i) {
        const CommandRow* row = RowForLine(lines[i].text);
        if (row == nullptr) {
            std::fprintf(stderr, "unexpected line on the wire: \"%s\"\n", lines[i].text.c_str());
            return 2;
        }
        const double measured = (lines[i + 1].arrivalUs - lines[i].arrivalUs) / 1000.0;
        const double pause = PauseAfterLineMs(*row, baud);
        while (nextAnswer < answers.size() &&
               answers[nextAnswer].firstByteUs < lines[i].arrivalUs) {
            ++nextAnswer;
        }
        double least = pause + 500 + 100;
        if (nextAnswer < answers.size() &&
            answers[nextAnswer].firstByteUs < lines[i + 1].arrivalUs) {
            const double answered =
                (answers[nextAnswer].lastByteUs - lines[i].arrivalUs) / 1000.0 + readIntervalMs;
            least = std::max(pause, answered) + 10 + 100;
        }
        if (measured < least - kToleranceMs) {
            ++early;
            std::printf("EARLY: after \"%s\" %.1f ms, least %.1f ms\n", lines[i].text.c_str(),
                        measured, least);
        }
        for (Totals* t : {&byCommand[lines[i].text], &all}) {
            ++t->count;
            t->measuredMs += measured;
            t->leastMs += least;
            t->smallestSlackMs = std::min(t->smallestSlackMs, measured - least);
        }
    }

    std::printf(
        "Wire timing at %u baud, read interval %.0f ms: %zu sync + %zu poll commands%s%s%s%s\n",
        baud, readIntervalMs, kSyncCommandCount, pollCommands,
        withHistory ? ", trend window open and recording" : "",
        withClients ? ", four SCPI clients asking 100 times a second each" : "",
        withBackgroundLoad ? ", four threads asking an echo 100 times a second each" : "",
        withScrapes ? ", a metrics scrape every 100 ms" : "");
    std::printf("main thread CPU: %.0f ms in %.0f ms, %.2f %% of a core\n", cpuMs, wallMs,
                100.0 * cpuMs / wallMs);
    if (clients) {
        std::printf("SCPI clients: %ld queries sent, %ld answered\n", clients->Sent(),
                    clients->Answered());
    }
    if (scrapes) {
        std::printf("metrics scrapes: %ld answered, %ld failed\n", scrapes->Scrapes(),
                    scrapes->Failed());
    }
    std::printf("%-20s %5s %14s %14s %8s %12s\n", "after line", "gaps", "measured ms", "least ms",
                "ratio", "min slack ms");
    for (const auto& [text, t] : byCommand) {
        std::printf("%-20s %5d %14.1f %14.1f %8.4f %12.1f\n", ("\"" + text + "\"").c_str(), t.count,
                    t.measuredMs / t.count, t.leastMs / t.count, t.measuredMs / t.leastMs,
                    t.smallestSlackMs);
    }
    std::printf("overall: %d gaps, measured %.1f ms, least %.1f ms, ratio %.4f, early lines %d\n",
                all.count, all.measuredMs, all.leastMs, all.measuredMs / all.leastMs, early);
    return early == 0 ? 0 : 1;
}
