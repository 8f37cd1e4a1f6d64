/*
 * Drives a plan's steps through the host one request at a time. BeginStep queues a step's commands
 * in toSend_, SendNext sends the front one, and RequestDone sends the next; when the queue runs
 * dry the step counts as confirmed and moves on to ramping, dwelling or waiting. CycleComplete
 * adds up charge and energy, sends the next ramp stair and judges the stop condition, while
 * Advance ends a step once its planned end has passed. A hold or the run's end clears the queue
 * and marks any request in flight as stale. FinishRun applies the end state, and Finish then
 * reports the end to the host once.
 */
#include "sequence/StepRunner.h"

#include <algorithm>

#include "platform/Clock.h"
#include "scpi/NumberText.h"

namespace sequence {

namespace {

// A condition ends its step when it held on this many polling cycles in a row: one reading
// alone may be a transient.
constexpr int kConditionCycles = 2;

// Cycles longer than this were interrupted (a hold, a gap) and add nothing to the charge.
constexpr std::int64_t kLongestCountedCycleMs = 10000;

// Formats milliseconds as seconds with one decimal, e.g. 12345 gives "12.3".
QString Seconds(std::int64_t ms) {
    return QString::number(static_cast<double>(ms) / 1000.0, 'f', 1);
}

// Picks the value a stop condition tests: an instant reading from this cycle, or the run's
// accumulated charge or energy. It is empty when the cycle did not measure that quantity.
std::optional<double> MeasureOf(Measure measure, const CycleReading& reading, double chargeAh,
                                double energyWh) {
    switch (measure) {
        case Measure::Voltage:
            return reading.voltage;
        case Measure::Current:
            return reading.current;
        case Measure::Power:
            return reading.power;
        case Measure::Charge:
            return chargeAh;
        case Measure::Energy:
            return energyWh;
    }
    return std::nullopt;
}

}  // namespace

QString PhaseText(RunPhase phase) {
    switch (phase) {
        case RunPhase::Idle:
            return QStringLiteral("not started");
        case RunPhase::Applying:
            return QStringLiteral("applying");
        case RunPhase::Ramping:
            return QStringLiteral("ramping");
        case RunPhase::Dwelling:
            return QStringLiteral("dwelling");
        case RunPhase::Waiting:
            return QStringLiteral("waiting for its condition");
        case RunPhase::Held:
            return QStringLiteral("held");
        case RunPhase::Ending:
            return QStringLiteral("applying the end state");
        case RunPhase::Ended:
            return QStringLiteral("ended");
    }
    return {};
}

StepRunner::StepRunner(Plan plan, RunnerHost& host) : plan_(std::move(plan)), host_(host) {
    NowMs();  // the steady time counts from here
}

// Feeds the platform tick count to steady_, which is mutable, so const readers such as
// CurrentProgress can advance the steady time too.
std::int64_t StepRunner::NowMs() const {
    return steady_.Advance(platform::GetTickCount());
}

// Idle, Held, Ending and Ended are not running, so readings, Advance and holds do nothing in those
// phases.
bool StepRunner::Running() const {
    return phase_ == RunPhase::Applying || phase_ == RunPhase::Ramping ||
           phase_ == RunPhase::Dwelling || phase_ == RunPhase::Waiting;
}

// One-based for the log: step_ 0 reads "Step 1".
QString StepRunner::StepName() const {
    return QStringLiteral("Step %1").arg(step_ + 1);
}

void StepRunner::Start(double fromVoltage, double fromCurrent, bool unattended) {
    // Nothing in this file sets the phase back to Idle, so each runner starts at most once, and a
    // plan with no steps never starts.
    if (phase_ != RunPhase::Idle || plan_.steps.empty()) {
        return;
    }
    unattended_ = unattended;
    // These seed the first step's ramp start, because BeginStep copies the last values asked for
    // into fromVoltage_ and fromCurrent_.
    lastVoltage_ = fromVoltage;
    lastCurrent_ = fromCurrent;
    step_ = 0;
    repeat_ = 1;
    BeginStep(NowMs());
}

void StepRunner::BeginStep(std::int64_t plannedMs) {
    const std::int64_t now = NowMs();
    if (outstanding_) {
        // Its answer belongs to what came before; this step waits for it, then goes out.
        outstandingStale_ = true;
    }
    toSend_.clear();
    // The step's end is plannedMs_ plus its dwell, not the time of confirmation. Request latency
    // therefore does not push later steps back.
    plannedMs_ = plannedMs;
    requestedMs_ = now;
    // These resets make the new step's condition count only cycles that come after its own
    // confirmation.
    confirmedMs_.reset();
    cycleSinceConfirmed_ = false;
    conditionCycles_ = 0;
    // A ramp starts from the last values asked for: the previous step's values, or its last stair
    // if that ramp was cut short.
    fromVoltage_ = lastVoltage_;
    fromCurrent_ = lastCurrent_;
    phase_ = RunPhase::Applying;
    host_.StepStarted(step_, repeat_);

    const Step& step = CurrentStep();
    // The output goes off before new values, and on only after them, so the load never sees
    // a value of the step before.
    if (step.output == OutputChange::Off) {
        toSend_.emplace_back(cmd::Outp, QStringLiteral("OFF"));
    }
    if (step.ramp == Ramp::Linear) {
        stairFraction_ = 0;
        // Clamping the dwell to at least 1 ms avoids a division by zero. A zero dwell then gives a
        // fraction of 1, i.e. a plain jump.
        const std::int64_t dwell = std::max<std::int64_t>(DwellMs(step), 1);
        // The first stair covers one polling cycle's share of the dwell: with a 1000 ms cycle and
        // a 10 s dwell the fraction is 0.1, so a ramp from 0 V to 5 V first asks for 0.5 V.
        stairFraction_ = std::min(1.0, static_cast<double>(cycleMs_) / static_cast<double>(dwell));
        QueueApply(fromVoltage_ + (step.voltage - fromVoltage_) * stairFraction_,
                   fromCurrent_ + (step.current - fromCurrent_) * stairFraction_);
    } else {
        stairFraction_ = 1;
        QueueApply(step.voltage, step.current);
    }
    if (step.output == OutputChange::On) {
        toSend_.emplace_back(cmd::Outp, QStringLiteral("ON"));
    }
    // Only the front request goes out here; RequestDone sends the rest as each earlier one ends.
    SendNext();
}

void StepRunner::QueueApply(double voltage, double current) {
    // The values are recorded as asked for, not as confirmed. The next step's ramp and a Resume
    // start from them.
    lastVoltage_ = voltage;
    lastCurrent_ = current;
    toSend_.emplace_back(cmd::Apply, NumberText(voltage) + u',' + NumberText(current));
}

void StepRunner::SendNext() {
    // At most one request is in flight. outstanding_ holds its number until RequestDone reports
    // that number back.
    if (outstanding_ || toSend_.empty()) {
        return;
    }
    const auto [id, argument] = toSend_.front();
    toSend_.pop_front();
    outstanding_ = host_.Send(id, argument);
}

void StepRunner::Advance() {
    // A step does not end while part of its setting is still in flight.
    if (!Running() || outstanding_) {
        return;
    }
    const std::int64_t now = NowMs();
    const Step& step = CurrentStep();
    const std::int64_t endMs = plannedMs_ + DwellMs(step);
    if (now < endMs) {
        return;
    }
    if (step.until) {
        // The next step is planned at endMs rather than now, so a late Advance call does not shift
        // the rest of the plan.
        EndStep(endMs, QStringLiteral("%1 ended: its time limit of %2 s ran out before %3 held")
                           .arg(StepName(), NumberText(step.dwellS), step.until->Text()));
    } else {
        EndStep(endMs, QStringLiteral("%1 ended: its dwell of %2 s ran out")
                           .arg(StepName(), NumberText(step.dwellS)));
    }
}

void StepRunner::EndStep(std::int64_t nextPlannedMs, const QString& why) {
    host_.Logged(why);
    ++step_;
    if (step_ == static_cast<int>(plan_.steps.size())) {
        // With 3 steps and repeat 2, ending step index 2 on pass 2 completes the run.
        // kRepeatUntilStopped never completes this way.
        if (plan_.repeat != kRepeatUntilStopped && repeat_ >= plan_.repeat) {
            // step_ goes back to the last step so that CurrentStep and StepName stay in range
            // while the run ends.
            step_ = static_cast<int>(plan_.steps.size()) - 1;
            FinishRun(RunOutcome::Completed, QStringLiteral("the run completed"));
            return;
        }
        // Wraps round to the first step for the next pass.
        step_ = 0;
        ++repeat_;
    }
    BeginStep(nextPlannedMs);
}

void StepRunner::RequestDone(RequestNumber number, RequestOutcome outcome, const QString& reason) {
    // Answers to anything but the request in flight are ignored.
    if (!outstanding_ || *outstanding_ != number) {
        return;
    }
    outstanding_.reset();
    // A stale answer is not judged; it only frees the link for whatever the current state has
    // queued. While held, nothing goes out.
    if (outstandingStale_) {
        outstandingStale_ = false;
        if (phase_ != RunPhase::Held) {
            SendNext();
        }
        // In Ending with nothing left to send, the run can end now that the stale request is done.
        if (phase_ == RunPhase::Ending && !outstanding_) {
            Finish();
        }
        return;
    }
    const bool confirmed = outcome == RequestOutcome::Answered || outcome == RequestOutcome::Sent;
    // A failed end-state request is only logged; the remaining end-state requests still go out and
    // the run still ends.
    if (phase_ == RunPhase::Ending) {
        if (!confirmed) {
            host_.Logged(QStringLiteral("The end state was not confirmed: %1")
                             .arg(reason.isEmpty() ? QStringLiteral("no reply") : reason));
        }
        SendNext();
        if (!outstanding_) {
            Finish();
        }
        return;
    }
    if (!Running()) {
        return;
    }
    // A request that never left counts as a link problem; one that left but got no usable
    // read-back counts as unconfirmed.
    if (outcome == RequestOutcome::Dropped || outcome == RequestOutcome::Refused) {
        HoldFor(HoldReason::Link,
                QStringLiteral("%1's setting could not be sent: %2").arg(StepName(), reason));
        return;
    }
    if (!confirmed) {
        HoldFor(HoldReason::Unconfirmed,
                QStringLiteral("%1's setting was not confirmed: %2")
                    .arg(StepName(), outcome == RequestOutcome::Unanswered
                                         ? QStringLiteral("the instrument did not answer")
                                         : QStringLiteral("its read-back could not be read")));
        return;
    }
    // The time is taken before the next send, so the confirmation time is when the last answer
    // arrived.
    const std::int64_t now = NowMs();
    SendNext();
    if (outstanding_) {
        return;
    }
    // A step whose queue has run dry is confirmed; in Ramping, only the stair that reaches
    // fraction 1 moves on to dwelling or waiting.
    if (phase_ == RunPhase::Applying) {
        StepSettingConfirmed(now);
    } else if (phase_ == RunPhase::Ramping && stairFraction_ >= 1) {
        phase_ = CurrentStep().until ? RunPhase::Waiting : RunPhase::Dwelling;
    }
    // Ends the step at once if its planned end already passed while requests were in flight.
    Advance();
}

void StepRunner::StepSettingConfirmed(std::int64_t now) {
    confirmedMs_ = now;
    host_.StepConfirmed({step_, repeat_, plannedMs_, requestedMs_, now});
    // The first stair is below the full fraction whenever the dwell exceeds one cycle, so a ramp
    // then goes on in Ramping.
    if (stairFraction_ < 1) {
        phase_ = RunPhase::Ramping;
    } else {
        phase_ = CurrentStep().until ? RunPhase::Waiting : RunPhase::Dwelling;
    }
}

void StepRunner::SendStair(std::int64_t now) {
    const Step& step = CurrentStep();
    const std::int64_t dwell = std::max<std::int64_t>(DwellMs(step), 1);
    // Each stair carries the value planned for when it will have been confirmed, about one
    // polling cycle on, so the staircase reaches the step's values by the end of its dwell.
    const std::int64_t ahead = now - plannedMs_ + cycleMs_;
    // With plannedMs_ 0, now 3000, cycleMs_ 1000 and a 10000 ms dwell, ahead is 4000 and the
    // fraction is 0.4: from 0 V to 5 V this asks for 2.0 V.
    stairFraction_ = std::clamp(static_cast<double>(ahead) / static_cast<double>(dwell), 0.0, 1.0);
    QueueApply(fromVoltage_ + (step.voltage - fromVoltage_) * stairFraction_,
               fromCurrent_ + (step.current - fromCurrent_) * stairFraction_);
    SendNext();
}

void StepRunner::CycleComplete(const CycleReading& reading) {
    const std::int64_t now = NowMs();
    // The first cycle only records its time; each later one measures the span from the cycle
    // before.
    if (lastCycleMs_) {
        const std::int64_t spanMs = now - *lastCycleMs_;
        // Out-of-range spans change neither the cycle length used for stairs nor the charge.
        if (spanMs > 0 && spanMs <= kLongestCountedCycleMs) {
            cycleMs_ = spanMs;
            if (Running()) {
                // A 1000 ms span at 2 A adds 2 / 3600 ≈ 0.00056 Ah. A missing reading adds zero,
                // and nothing is added while not running. chargeAh_ is never reset here, so it
                // totals the whole run.
                const double hours = static_cast<double>(spanMs) / 3600000.0;
                chargeAh_ += reading.current.value_or(0) * hours;
                energyWh_ += reading.power.value_or(0) * hours;
            }
        }
    }
    // Updated even while not running, so the first span after a hold is measured from the latest
    // cycle.
    lastCycleMs_ = now;
    if (!Running()) {
        return;
    }
    // A trip holds before any stair or condition judgement for this cycle.
    if (reading.ovpTripped || reading.ocpTripped) {
        const QString which = reading.ovpTripped && reading.ocpTripped
                                  ? QStringLiteral("OVP and OCP")
                              : reading.ovpTripped ? QStringLiteral("OVP")
                                                   : QStringLiteral("OCP");
        HoldFor(HoldReason::Trip, QStringLiteral("%1 tripped during %2").arg(which, StepName()));
        return;
    }
    // Stairs are paced by polling cycles, one per cycle at most, and only when the previous
    // stair's request has ended.
    if (phase_ == RunPhase::Ramping && !outstanding_ && stairFraction_ < 1) {
        SendStair(now);
    }
    JudgeCondition(reading, now);
    Advance();
}

void StepRunner::JudgeCondition(const CycleReading& reading, std::int64_t now) {
    const Step& step = CurrentStep();
    // Only steps with a stop condition are judged, and only after their setting is confirmed.
    if (!step.until || !confirmedMs_) {
        return;
    }
    // The first cycle to end after the confirmation began before it: its readings may be of
    // the step before.
    if (!cycleSinceConfirmed_) {
        cycleSinceConfirmed_ = true;
        return;
    }
    const std::optional<double> value =
        MeasureOf(step.until->measure, reading, chargeAh_, energyWh_);
    // The count is of consecutive cycles: a missing value or a miss resets it to zero.
    conditionCycles_ = value && step.until->HoldsFor(*value) ? conditionCycles_ + 1 : 0;
    if (conditionCycles_ < kConditionCycles) {
        return;
    }
    // The next step is planned at now, so an early end re-bases the rest of the plan.
    EndStep(now, QStringLiteral("%1 ended: %2 held on two polling cycles, after %3 s")
                     .arg(StepName(), step.until->Text(), Seconds(now - plannedMs_)));
}

void StepRunner::LinkChanged(bool live, const QString& reason) {
    linkLive_ = live;
    if (live) {
        return;  // a held run waits for the operator, whatever the link does
    }
    // While ending, queued end-state requests are dropped. If one is still in flight, its
    // RequestDone finishes the run instead.
    if (phase_ == RunPhase::Ending) {
        toSend_.clear();
        if (!outstanding_) {
            host_.Logged(QStringLiteral("The end state could not be applied: the link is down"));
            Finish();
        }
        return;
    }
    // HoldFor ignores this unless running. linkLive_ stays false, which blocks Resume and a held
    // Skip until the link returns.
    HoldFor(HoldReason::Link, QStringLiteral("the link is not live: %1").arg(reason));
}

void StepRunner::ManualSetting(const QString& what) {
    HoldFor(HoldReason::ManualSetting,
            QStringLiteral("the operator used %1 during %2").arg(what, StepName()));
}

void StepRunner::AlarmSwitchedOff(const QString& label) {
    HoldFor(
        HoldReason::Alarm,
        QStringLiteral("the alarm %1 switched the output off during %2").arg(label, StepName()));
}

void StepRunner::Hold() {
    HoldFor(HoldReason::Operator, QStringLiteral("held by the operator"));
}

// Every hold passes through here: the queue is dropped and a request in flight is marked stale, so
// its answer cannot move the run on.
void StepRunner::HoldFor(HoldReason reason, const QString& text) {
    if (!Running()) {
        return;
    }
    toSend_.clear();
    if (outstanding_) {
        outstandingStale_ = true;
    }
    phase_ = RunPhase::Held;
    heldReason_ = text;
    host_.Logged(QStringLiteral("Held: %1").arg(text));
    if (!unattended_) {
        return;
    }
    // Operator, manual-setting and alarm holds end an unattended run as Aborted.
    RunOutcome outcome = RunOutcome::Aborted;
    if (reason == HoldReason::Trip) {
        outcome = RunOutcome::Trip;
    } else if (reason == HoldReason::Link || reason == HoldReason::Unconfirmed) {
        outcome = RunOutcome::Link;
    }
    FinishRun(outcome, QStringLiteral("%1; nobody can resume an unattended run").arg(text));
}

bool StepRunner::Resume() {
    if (phase_ != RunPhase::Held || !linkLive_) {
        return false;
    }
    host_.Logged(QStringLiteral("Resumed: %1 applied again").arg(StepName()));
    heldReason_.clear();
    // The step starts over from now with its whole dwell; the plan after it moves with it.
    lastVoltage_ = fromVoltage_;
    lastCurrent_ = fromCurrent_;
    BeginStep(NowMs());
    return true;
}

void StepRunner::Skip() {
    if (!Running() && phase_ != RunPhase::Held) {
        return;
    }
    // A held run is skipped only with the link live, matching Resume.
    if (phase_ == RunPhase::Held && !linkLive_) {
        return;
    }
    heldReason_.clear();
    // The next step is planned from now with its whole dwell.
    EndStep(NowMs(), QStringLiteral("%1 skipped by the operator").arg(StepName()));
}

void StepRunner::Abort() {
    if (!Running() && phase_ != RunPhase::Held) {
        return;
    }
    FinishRun(RunOutcome::Aborted, QStringLiteral("aborted by the operator"));
}

void StepRunner::FinishRun(RunOutcome outcome, const QString& reason) {
    toSend_.clear();
    if (outstanding_) {
        outstandingStale_ = true;
    }
    endOutcome_ = outcome;
    endReason_ = reason;
    phase_ = RunPhase::Ending;
    // With KeepLast nothing is queued, so the run ends at once unless a stale request is still in
    // flight.
    if (plan_.end == EndState::KeepLast) {
        host_.Logged(QStringLiteral("End state: the output keeps %1's values").arg(StepName()));
    } else if (!linkLive_) {
        host_.Logged(QStringLiteral("End state: output off not sent, the link is down"));
    } else {
        host_.Logged(QStringLiteral("End state: output off"));
        toSend_.emplace_back(cmd::Outp, QStringLiteral("OFF"));
    }
    // If a stale request is in flight, SendNext does nothing; RequestDone's stale branch sends the
    // end state later.
    SendNext();
    if (!outstanding_) {
        Finish();
    }
}

void StepRunner::Finish() {
    // Guards against a second call, so the host's Ended is called once per run.
    if (phase_ == RunPhase::Ended) {
        return;
    }
    phase_ = RunPhase::Ended;
    host_.Ended(endOutcome_, endReason_);
}

Progress StepRunner::CurrentProgress() const {
    Progress progress;
    progress.phase = phase_;
    progress.step = step_;
    progress.stepCount = static_cast<int>(plan_.steps.size());
    progress.repeat = repeat_;
    progress.repeatCount = plan_.repeat;
    progress.heldReason = heldReason_;
    progress.chargeAh = chargeAh_;
    progress.energyWh = energyWh_;
    // Idle, Ended and an empty plan report no times, and CurrentStep is not touched.
    if (phase_ == RunPhase::Idle || phase_ == RunPhase::Ended || plan_.steps.empty()) {
        return progress;
    }
    const std::int64_t now = NowMs();
    const std::int64_t stepEnd = plannedMs_ + DwellMs(CurrentStep());
    // The step's remaining time counts down from its planned end and stays at zero once that has
    // passed, e.g. while held.
    progress.stepLeftMs = std::max<std::int64_t>(0, stepEnd - now);
    if (plan_.repeat != kRepeatUntilStopped) {
        std::int64_t left = progress.stepLeftMs;
        // Adds the dwells of the steps after this one in the current pass.
        for (std::size_t i = static_cast<std::size_t>(step_) + 1; i < plan_.steps.size(); ++i) {
            left += DwellMs(plan_.steps[i]);
        }
        // Adds whole passes for the repeats still to come: on pass 1 of 3, two more passes.
        left += PassDurationMs(plan_) * (plan_.repeat - repeat_);
        progress.runLeftMs = left;
    }
    return progress;
}

}  // namespace sequence
