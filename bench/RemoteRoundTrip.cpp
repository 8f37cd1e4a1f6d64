// Round trip of a state query through the automation port over the loopback: a client on
// its own thread asks ":OUTP?" and waits for the answer, again and again; the panel's event
// loop answers from its snapshot. Median and 99th percentile, first with the panel idle (not
// connected: its event loop free), then connected to the simulated instrument, polling, when
// the answer waits for the pause the pacing of the line holds the event loop in.

#include <QAction>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "bench/ClientThreadTiming.h"
#include "bench/PanelOnSimulator.h"
#include "bench/ScpiSocketClient.h"
#include "remote/RemotePort.h"
#include "session/SessionState.h"
#include "sim/SimulatedInstrument.h"

namespace {

// Round trips of ":OUTP?" from a client on its own thread.
bench::LatencyFigures Measure(quint16 port, std::size_t count) {
    return bench::TimeOnClientThread(count, [port] {
        auto socket = std::make_shared<bench::ScpiSocketClient>(port);
        return [socket] {
            return socket->Connected() && socket->Send(":OUTP?\n") && !socket->ReadLine().empty();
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
    QString listenError;
    if (!Form1->Remote().Listen({}, {}, &listenError)) {
        std::fprintf(stderr, "cannot listen: %s\n", listenError.toLocal8Bit().constData());
        return 2;
    }
    const quint16 listening = Form1->Remote().Port();

    const bench::LatencyFigures idle = Measure(listening, 5000);
    QTimer::singleShot(0, Form1->act_connect, &QAction::trigger);
    if (!bench::RunUntil([] { return LinkConfirmed == 1; }, 60000)) {
        std::fprintf(stderr, "the panel did not connect\n");
        return 2;
    }
    const bench::LatencyFigures polling = Measure(listening, 300);
    app.DestroyForms();

    std::printf("Round trip of \":OUTP?\" through the automation port over the loopback\n");
    std::printf("%-34s %8s %12s %12s\n", "panel", "queries", "median ms", "99th pct ms");
    std::printf("%-34s %8zu %12.3f %12.3f\n", "idle (not connected)", idle.count, idle.medianMs,
                idle.p99Ms);
    std::printf("%-34s %8zu %12.3f %12.3f\n", "connected, polling the instrument", polling.count,
                polling.medianMs, polling.p99Ms);
    return idle.count == 5000 && polling.count == 300 ? 0 : 1;
}
