#pragma once
// The whole program against the simulated instrument, for the benchmarks that run it in real
// time: the windows as start-up creates them on the instrument's port, and the event loop run
// until a condition holds.

#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <string>

#include "app/Startup.h"
#include "app/TApplication.h"
#include "app/Unit1.h"
#include "sim/SimulatedInstrument.h"

namespace bench {

// Benchmarks run headless unless the caller chose a platform; before the application exists.
inline void PreferOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

// Starts instrument and shows the main window on its port; false (with the reason printed)
// when the instrument cannot start.
inline bool StartPanelOnSimulator(TApplication& app, sim::SimulatedInstrument& instrument) {
    std::string error;
    if (!instrument.start(&error)) {
        std::fprintf(stderr, "cannot start the simulated instrument: %s\n", error.c_str());
        return false;
    }
    const QString port = QString::fromStdString(instrument.slavePath());
    CreateWindows(app, port, port);
    Form1->show();
    return true;
}

// Runs the event loop until done() holds, checking every checkMs. (QTest::qWaitFor sleeps
// between its passes, which would delay every reply and spoil the figures.)
template <typename Predicate>
bool RunUntil(Predicate done, int timeoutMs, int checkMs = 20) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start(checkMs);
    loop.exec();
    return done();
}

}  // namespace bench
