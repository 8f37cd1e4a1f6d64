// A scrape of the metrics endpoint over the loopback, as a monitoring server makes it (a new
// connection, GET /metrics, read to the end): a client on its own thread scrapes again and
// again while the panel's event loop runs. Median and 99th percentile, first with the panel
// idle (not connected), then connected to the simulated instrument and polling, when the
// exposition holds every measurement. The endpoint's workers build it from the snapshot, so
// the pauses that the line's pacing holds the event loop in should not show.

#include <QAction>
#include <QTimer>
#include <cstdio>

#include "app/PanelMetrics.h"
#include "bench/ClientThreadTiming.h"
#include "bench/HttpScrape.h"
#include "bench/PanelOnSimulator.h"
#include "session/SessionState.h"
#include "sim/SimulatedInstrument.h"

namespace {

// Scrapes from a client on its own thread; bytes: the size of the last answer.
bench::LatencyFigures Measure(quint16 port, std::size_t count, std::size_t* bytes) {
    return bench::TimeOnClientThread(count, [port, bytes] {
        return [port, bytes] {
            *bytes = bench::Scrape(port).size();
            return *bytes > 0;
        };
    });
}

}  // namespace

int main(int argc, char** argv) {
    bench::PreferOffscreenPlatform();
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
    std::size_t idleBytes = 0;
    const bench::LatencyFigures idle = Measure(metrics->Port(), kScrapes, &idleBytes);

    QTimer::singleShot(0, Form1->act_connect, &QAction::trigger);
    if (!bench::RunUntil([] { return LinkConfirmed == 1; }, 60000)) {
        std::fprintf(stderr, "the panel did not connect\n");
        return 2;
    }
    std::size_t pollingBytes = 0;
    const bench::LatencyFigures polling = Measure(metrics->Port(), kScrapes, &pollingBytes);
    app.DestroyForms();

    std::printf("Scrape of /metrics over the loopback (a new connection each)\n");
    std::printf("%-34s %8s %8s %12s %12s\n", "panel", "scrapes", "bytes", "median ms",
                "99th pct ms");
    std::printf("%-34s %8zu %8zu %12.3f %12.3f\n", "idle (not connected)", idle.count, idleBytes,
                idle.medianMs, idle.p99Ms);
    std::printf("%-34s %8zu %8zu %12.3f %12.3f\n", "connected, polling the instrument",
                polling.count, pollingBytes, polling.medianMs, polling.p99Ms);
    return idle.count == kScrapes && polling.count == kScrapes ? 0 : 1;
}
