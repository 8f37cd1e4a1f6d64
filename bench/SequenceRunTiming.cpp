// The sequencer's timing against the simulated instrument, in real time: the main window as
// start-up creates it connects, then a run of 20 steps of 2 s each. For every step it prints
// the delay from its planned time to its request and to its read-back's confirmation
// (median and worst), and the whole run's length against the sum of its dwells; and the
// smallest gap between two lines on the wire, which the pacing keeps at 100 ms or more.
// It fails when the run drifts (its end more than one polling cycle after the planned
// end), when a step is confirmed more than 1 s after its planned time, or when a line came
// less than 100 ms after the one before.

#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/PanelSequencer.h"
#include "app/Startup.h"
#include "app/TApplication.h"
#include "app/Unit1.h"
#include "bench/PanelOnSimulator.h"
#include "platform/Clock.h"
#include "sequence/SequenceRun.h"
#include "serial/TComm.h"
#include "session/Session.h"
#include "session/SessionState.h"
#include "sim/SimulatedInstrument.h"

namespace {

constexpr int kSteps = 20;
constexpr double kDwellS = 2.0;
constexpr double kWorstConfirmationMs = 1000;
constexpr double kLeastLineGapMs = 100;  // the pause before every line the panel writes

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double Worst(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

}  // namespace

int main(int argc, char** argv) {
    bench::PreferOffscreenPlatform();
    TApplication app(argc, argv);
    sim::SimulatedInstrument instrument{sim::SimOptions{}};
    if (!bench::StartPanelOnSimulator(app, instrument)) {
        return 2;
    }
    QTimer::singleShot(0, Form1->act_connect, &QAction::trigger);

    sequence::Plan plan;
    for (int i = 0; i < kSteps; ++i) {
        sequence::Step step;
        step.voltage = 1 + i % 5;
        step.current = 0.5;
        step.dwellS = kDwellS;
        step.output = i == 0 ? sequence::OutputChange::On : sequence::OutputChange::Unchanged;
        plan.steps.push_back(step);
    }

    sequence::SequenceRun& run = Form1->Sequencer().Run();
    std::vector<sequence::StepTiming> timings;
    std::vector<std::int64_t> cycleEnds;
    std::int64_t endStateMs = -1;
    QElapsedTimer clock;
    QObject::connect(&run, &sequence::SequenceRun::stepConfirmed,
                     [&](const sequence::StepTiming& timing) { timings.push_back(timing); });
    QObject::connect(&run, &sequence::SequenceRun::logged, [&](const QString& line) {
        if (line.startsWith(QStringLiteral("End state"))) {
            endStateMs = clock.elapsed();
        }
    });
    QObject::connect(&Form1->DeviceSession(), &Session::pollingCycleComplete,
                     [&] { cycleEnds.push_back(clock.elapsed()); });
    QEventLoop loop;
    bool ended = false;
    sequence::RunOutcome outcome = sequence::RunOutcome::Aborted;
    QObject::connect(&run, &sequence::SequenceRun::ended,
                     [&](sequence::RunOutcome how, const QString&) {
                         ended = true;
                         outcome = how;
                         loop.quit();
                     });
    QObject::connect(&Form1->DeviceSession(), &Session::linkConfirmed, [&] {
        QTimer::singleShot(0, [&] {
            // A few cycles first, so the run starts on a settled link.
            QTimer::singleShot(3000, [&] {
                QString refusal;
                clock.start();
                if (!run.Start(plan, false, &refusal)) {
                    std::fprintf(stderr, "not started: %s\n", refusal.toLocal8Bit().constData());
                    loop.quit();
                }
            });
        });
    });
    QTimer::singleShot(180000, &loop, &QEventLoop::quit);
    loop.exec();
    const auto lines = instrument.receivedLines();
    Form1->cm1->StopComm();
    app.DestroyForms();
    if (!ended || outcome != sequence::RunOutcome::Completed ||
        timings.size() != static_cast<std::size_t>(kSteps)) {
        std::fprintf(stderr, "the run did not complete (%zu steps confirmed)\n", timings.size());
        return 2;
    }

    std::vector<double> requestDelays;
    std::vector<double> confirmDelays;
    for (const sequence::StepTiming& timing : timings) {
        requestDelays.push_back(static_cast<double>(timing.requestedMs - timing.plannedMs));
        confirmDelays.push_back(static_cast<double>(timing.confirmedMs - timing.plannedMs));
    }
    // The planned end: the first step's planned time plus every dwell.
    const double plannedMs = kSteps * kDwellS * 1000;
    const double firstPlanned = static_cast<double>(timings.front().plannedMs);
    // The runner's time starts when it is made, the clock here just before: the end state's
    // request on the same footing is the run's end.
    const double runMs = static_cast<double>(endStateMs) - firstPlanned;
    std::vector<double> cycleSpans;
    for (std::size_t i = 1; i < cycleEnds.size(); ++i) {
        cycleSpans.push_back(static_cast<double>(cycleEnds[i] - cycleEnds[i - 1]));
    }
    const double cycleMs = Median(cycleSpans);
    double leastGapMs = 1e9;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        leastGapMs = std::min(leastGapMs, (lines[i].arrivalUs - lines[i - 1].arrivalUs) / 1000.0);
    }

    std::printf("Sequence of %d steps of %.0f s against the simulated instrument (9600 baud)\n",
                kSteps, kDwellS);
    std::printf("%-34s %10s %10s\n", "delay from the planned time", "median ms", "worst ms");
    std::printf("%-34s %10.0f %10.0f\n", "to the step's request", Median(requestDelays),
                Worst(requestDelays));
    std::printf("%-34s %10.0f %10.0f\n", "to its read-back's confirmation", Median(confirmDelays),
                Worst(confirmDelays));
    std::printf("run: %.0f ms against %.0f ms of dwells, drift %+.0f ms; polling cycle %.0f ms\n",
                runMs, plannedMs, runMs - plannedMs, cycleMs);
    std::printf("smallest gap between two lines on the wire: %.1f ms\n", leastGapMs);

    const bool drifted = runMs - plannedMs > cycleMs;
    const bool late = Worst(confirmDelays) > kWorstConfirmationMs;
    const bool crowded = leastGapMs < kLeastLineGapMs - 1;
    if (drifted || late || crowded) {
        std::printf("FAILED:%s%s%s\n", drifted ? " drift beyond one polling cycle" : "",
                    late ? " a confirmation later than 1 s" : "",
                    crowded ? " a line closer than 100 ms to the one before" : "");
        return 1;
    }
    return 0;
}
