// A scrape of the metrics endpoint over the loopback, as a monitoring server makes it (a new
// connection, GET /metrics, read to the end): a client on its own thread scrapes again and
// again while the panel's event loop runs. Median and 99th percentile, first with the panel
// idle (not connected), then connected to the simulated instrument and polling, when the
// exposition holds every measurement. The endpoint's workers build it from the snapshot, so
// the pauses that the line's pacing holds the event loop in should not show.

#include <QAction>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/PanelMetrics.h"
#include "bench/HttpScrape.h"
#include "bench/PanelOnSimulator.h"
#include "session/SessionState.h"
#include "sim/SimulatedInstrument.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

struct Figures {
    double medianMs = 0;
    double p99Ms = 0;
    std::size_t count = 0;
    std::size_t bytes = 0;
};

Figures Measure(quint16 port, std::size_t count) {
    std::vector<double> times;
    std::size_t bytes = 0;
    std::atomic<bool> done{false};
    std::thread client([&] {
        for (std::size_t i = 0; i < count; ++i) {
            const auto sent = SteadyClock::now();
            const std::string answer = bench::Scrape(port);
            if (answer.empty()) {
                break;
            }
            times.push_back(
                std::chrono::duration<double, std::milli>(SteadyClock::now() - sent).count());
            bytes = answer.size();
        }
        done = true;
    });
    bench::RunUntil([&] { return done.load(); }, 600000, 5);
    client.join();
    Figures f;
    f.count = times.size();
    f.bytes = bytes;
    if (times.empty()) {
        return f;
    }
    std::sort(times.begin(), times.end());
    f.medianMs = times[times.size() / 2];
    f.p99Ms = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TApplication app(argc, argv);
    sim::SimulatedInstrument instrument{sim::SimOptions{}};
    if (!bench::StartPanelOnSimulator(app, instrument)) {
        return 2;
    }
    auto* metrics = new PanelMetrics(*Form1);  // child of the main window
    remote::ListenAddress where;
    where.port = 0;  // any free port
    QString error;
    if (!metrics->Start(where, {}, &error)) {
        std::fprintf(stderr, "cannot serve metrics: %s\n", error.toLocal8Bit().constData());
        return 2;
    }
    constexpr std::size_t kScrapes = 2000;
    const Figures idle = Measure(metrics->Port(), kScrapes);

    QTimer::singleShot(0, Form1->act_connect, &QAction::trigger);
    if (!bench::RunUntil([] { return LinkConfirmed == 1; }, 60000)) {
        std::fprintf(stderr, "the panel did not connect\n");
        return 2;
    }
    const Figures polling = Measure(metrics->Port(), kScrapes);
    app.DestroyForms();

    std::printf("Scrape of /metrics over the loopback (a new connection each)\n");
    std::printf("%-34s %8s %8s %12s %12s\n", "panel", "scrapes", "bytes", "median ms",
                "99th pct ms");
    std::printf("%-34s %8zu %8zu %12.3f %12.3f\n", "idle (not connected)", idle.count, idle.bytes,
                idle.medianMs, idle.p99Ms);
    std::printf("%-34s %8zu %8zu %12.3f %12.3f\n", "connected, polling the instrument",
                polling.count, polling.bytes, polling.medianMs, polling.p99Ms);
    return idle.count == kScrapes && polling.count == kScrapes ? 0 : 1;
}
