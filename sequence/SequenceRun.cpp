/*
 * Connects a StepRunner to the session. A new runner is built for each run with this object as its
 * host, so its Send calls become session requests marked as coming from the sequencer, and its
 * step, log and end calls come out again as signals. Session answers to sequencer requests,
 * polling cycles (reduced to a CycleReading), link changes and line loss reach the runner only
 * while one exists. A 20 ms timer drives the runner's Advance from Start until Ended. The runner
 * is kept after its end, so its progress and plan stay readable until the next Start replaces it.
 */
#include "sequence/SequenceRun.h"

#include <QTimer>

#include "session/Session.h"

namespace sequence {

namespace {

// How often the runner looks at its planned times: a step's request goes out at most this
// late, well inside a polling cycle.
constexpr int kAdvanceIntervalMs = 20;

}  // namespace

int ExitStatusFor(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::Completed:
            return 0;
        case RunOutcome::Aborted:
            return 3;
        case RunOutcome::Trip:
            return 4;
        case RunOutcome::Link:
            return 5;
    }
    // An enum value outside the four listed falls through to here and is reported like an abort.
    return 3;
}

QString OutcomeText(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::Completed:
            return QStringLiteral("completed");
        case RunOutcome::Aborted:
            return QStringLiteral("aborted");
        case RunOutcome::Trip:
            return QStringLiteral("held by a protection trip");
        case RunOutcome::Link:
            return QStringLiteral("held by the link");
    }
    // An unlisted value gives an empty text.
    return {};
}

SequenceRun::SequenceRun(Session& session, QObject* parent)
    : QObject(parent), session_(session), timer_(new QTimer(this)) {
    timer_->setInterval(kAdvanceIntervalMs);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (runner_) {
            runner_->Advance();
        }
    });
    connect(&session_, &Session::requestDone, this,
            [this](RequestNumber number, RequestOrigin origin, const RequestResult& result) {
                // Answers to requests from any other origin, such as manual ones, are not the
                // runner's and are dropped here.
                if (runner_ && origin == RequestOrigin::Sequencer) {
                    runner_->RequestDone(number, result.outcome, result.reason);
                }
            });
    connect(&session_, &Session::pollingCycleComplete, this, &SequenceRun::CycleComplete);
    connect(&session_, &Session::linkStateChanged, this,
            [this](LinkState state, const QString& reason) {
                if (runner_) {
                    // Every state other than Live counts as a loss for the runner.
                    runner_->LinkChanged(state == LinkState::Live, reason);
                }
            });
    // A line pulled out ends the link without a state change of its own when it was
    // already failing: the loss is told here too.
    connect(&session_, &Session::lineLost, this, [this] {
        if (runner_) {
            runner_->LinkChanged(false, QStringLiteral("the line to the instrument was lost"));
        }
    });
}

SequenceRun::~SequenceRun() = default;

CheckResult SequenceRun::Check(const Plan& plan) const {
    return CheckPlan(plan, session_.State(), session_.Limits());
}

bool SequenceRun::Start(const Plan& plan, bool unattended, QString* refusal) {
    // One run at a time: a held run still counts as Active, so it also refuses a new start.
    if (Active()) {
        if (refusal != nullptr) {
            *refusal = QStringLiteral("a sequence is running");
        }
        return false;
    }
    const CheckResult check = Check(plan);
    if (!check.Allowed()) {
        if (refusal != nullptr) {
            *refusal = check.refusal;
        }
        return false;
    }
    const InstrumentState& state = session_.State();
    // Replaces the runner of any earlier, finished run, and with it that run's plan and progress.
    runner_ = std::make_unique<StepRunner>(plan, static_cast<RunnerHost&>(*this));
    timer_->start();
    // started goes out before the warnings are logged because the window clears its log on
    // started; in the other order the warnings would be wiped.
    emit started();
    for (const QString& warning : check.warnings) {
        emit logged(QStringLiteral("Warning: %1").arg(warning));
    }
    // A setpoint the instrument has not reported yet is passed to the runner as 0.
    runner_->Start(state.voltageSetpoint.value_or(0), state.currentSetpoint.value_or(0),
                   unattended);
    return true;
}

void SequenceRun::CycleComplete() {
    if (!runner_) {
        return;
    }
    const InstrumentState& state = session_.State();
    CycleReading reading;
    // A reading missing from the last cycle keeps CycleReading's default, and a trip flag that was
    // not reported counts as not tripped.
    if (state.voltage) {
        reading.voltage = state.voltage->value;
    }
    if (state.current) {
        reading.current = state.current->value;
    }
    if (state.power) {
        reading.power = state.power->value;
    }
    reading.ovpTripped = state.ovpTripped.value_or(false);
    reading.ocpTripped = state.ocpTripped.value_or(false);
    runner_->CycleComplete(reading);
}

void SequenceRun::ManualSetting(const QString& what) {
    if (runner_) {
        runner_->ManualSetting(what);
    }
}

void SequenceRun::AlarmSwitchedOff(const QString& label) {
    if (runner_) {
        runner_->AlarmSwitchedOff(label);
    }
}

void SequenceRun::Hold() {
    if (runner_) {
        runner_->Hold();
    }
}

bool SequenceRun::Resume() {
    return runner_ && runner_->Resume();
}

void SequenceRun::Skip() {
    if (runner_) {
        runner_->Skip();
    }
}

void SequenceRun::Abort() {
    if (runner_) {
        runner_->Abort();
    }
}

bool SequenceRun::Active() const {
    // Idle comes before the runner starts and Ended after it finishes; Held and every other phase
    // count as active.
    return runner_ && runner_->Phase() != RunPhase::Idle && runner_->Phase() != RunPhase::Ended;
}

std::optional<int> SequenceRun::CurrentStepNumber() const {
    if (!Active()) {
        return std::nullopt;
    }
    // The runner counts steps from 0, so its step 0 is reported here as 1.
    return runner_->CurrentProgress().step + 1;
}

Progress SequenceRun::CurrentProgress() const {
    // Before the first run there is no runner, and a default Progress is returned.
    return runner_ ? runner_->CurrentProgress() : Progress{};
}

const Plan* SequenceRun::CurrentPlan() const {
    return runner_ ? &runner_->CurrentPlan() : nullptr;
}

RequestNumber SequenceRun::Send(CommandId id, const QString& argument) {
    return session_.Submit(RequestOrigin::Sequencer, id, argument);
}

void SequenceRun::StepStarted(int step, int repeat) {
    // Converts the runner's step, counted from 0, into the step number from 1 that the signal
    // carries.
    emit stepStarted(step + 1, repeat);
}

void SequenceRun::StepConfirmed(const StepTiming& timing) {
    emit stepConfirmed(timing);
}

void SequenceRun::Logged(const QString& line) {
    emit logged(line);
}

void SequenceRun::Ended(RunOutcome outcome, const QString& reason) {
    // Stopping the timer ends the Advance ticks. runner_ is kept, so Active turns false through
    // the runner's phase while CurrentPlan and CurrentProgress still answer for this run.
    timer_->stop();
    emit ended(outcome, reason);
}

}  // namespace sequence
