// Round trip of a state query through the automation port over the loopback: a client on
// its own thread asks ":OUTP?" and waits for the answer, again and again; the panel's event
// loop answers from its snapshot. Median and 99th percentile, first with the panel idle (not
// connected: its event loop free), then connected to the simulated instrument, polling, when
// the answer waits for the pause the pacing of the line holds the event loop in.

#include <QAction>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/Startup.h"
#include "app/TApplication.h"
#include "app/Unit1.h"
#include "bench/ScpiSocketClient.h"
#include "remote/RemotePort.h"
#include "session/SessionState.h"
#include "sim/SimulatedInstrument.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

struct Figures {
    double medianMs = 0;
    double p99Ms = 0;
    std::size_t count = 0;
};

// Runs the event loop while a client thread makes count round trips.
Figures Measure(quint16 port, std::size_t count) {
    std::vector<double> times;
    std::atomic<bool> done{false};
    std::thread client([&] {
        bench::ScpiSocketClient socket(port);
        if (socket.Connected()) {
            for (std::size_t i = 0; i < count; ++i) {
                const auto sent = SteadyClock::now();
                if (!socket.Send(":OUTP?\n") || socket.ReadLine().empty()) {
                    break;
                }
                times.push_back(
                    std::chrono::duration<double, std::milli>(SteadyClock::now() - sent).count());
            }
        }
        done = true;
    });
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done) {
            loop.quit();
        }
    });
    check.start(5);
    loop.exec();
    client.join();
    Figures f;
    f.count = times.size();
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
    std::string error;
    if (!instrument.start(&error)) {
        std::fprintf(stderr, "cannot start the simulated instrument: %s\n", error.c_str());
        return 2;
    }
    const QString port = QString::fromStdString(instrument.slavePath());
    CreateWindows(app, port, port);
    Form1->show();
    QString listenError;
    if (!Form1->Remote().Listen({}, {}, &listenError)) {
        std::fprintf(stderr, "cannot listen: %s\n", listenError.toLocal8Bit().constData());
        return 2;
    }
    const quint16 listening = Form1->Remote().Port();

    const Figures idle = Measure(listening, 5000);
    QTimer::singleShot(0, Form1->act_connect, &QAction::trigger);
    QEventLoop wait;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
        if (LinkConfirmed == 1) {
            wait.quit();
        }
    });
    poll.start(20);
    QTimer::singleShot(60000, &wait, &QEventLoop::quit);
    wait.exec();
    if (LinkConfirmed != 1) {
        std::fprintf(stderr, "the panel did not connect\n");
        return 2;
    }
    const Figures polling = Measure(listening, 300);
    app.DestroyForms();

    std::printf("Round trip of \":OUTP?\" through the automation port over the loopback\n");
    std::printf("%-34s %8s %12s %12s\n", "panel", "queries", "median ms", "99th pct ms");
    std::printf("%-34s %8zu %12.3f %12.3f\n", "idle (not connected)", idle.count, idle.medianMs,
                idle.p99Ms);
    std::printf("%-34s %8zu %12.3f %12.3f\n", "connected, polling the instrument", polling.count,
                polling.medianMs, polling.p99Ms);
    return idle.count == 5000 && polling.count == 300 ? 0 : 1;
}
