#pragma once
// Runs a sequence: asks for each step's setting at its planned time, judges its dwell and its
// stop condition, ramps as a staircase, and holds on anything that makes going on unsafe.
// A pure unit in the manner of the link's health: it is told of the session's events (a
// request done, a polling cycle with its readings, the link's state, the operator's hand
// settings) and reads the time from the platform clock; it has no timer and no widget. A thin
// Qt layer drives it and calls Advance often enough for the planned times (every few tens of
// milliseconds).
//
// Timing: step k is planned at the run's start plus the dwells before it, so the latencies of
// requests and read-backs never add up over a long run; a step that its condition ends early
// re-bases the plan from that moment. A step's setting goes out as requests of the
// sequencer's own, one at a time; the step counts as confirmed when the last of them is
// answered, and only polling cycles that began after that judge its condition.

#include <QString>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

#include "scpi/CommandId.h"
#include "sequence/SequencePlan.h"
#include "session/Requests.h"
#include "session/TickSpan.h"

namespace sequence {

enum class RunPhase : std::uint8_t {
    Idle,      // not started
    Applying,  // the step's setting was asked for, its read-back not yet in
    Ramping,   // a linear ramp's staircase is on its way
    Dwelling,  // the setting holds until the dwell runs out
    Waiting,   // the setting holds until its condition does, or its time limit runs out
    Held,      // nothing is sent until the operator resumes or aborts
    Ending,    // the end state is being applied
    Ended,
};

// "ramping", "dwelling", ...
QString PhaseText(RunPhase phase);

enum class HoldReason : std::uint8_t {
    Operator,       // the Hold button
    Trip,           // OVP or OCP tripped
    Link,           // the link stopped being live, or a request could not be sent
    ManualSetting,  // the operator set something by hand
    Alarm,          // an alarm of the panel's switched the output off
    Unconfirmed,    // a setting's read-back did not come
};

// How a run ended; an unattended run's exit status follows it.
enum class RunOutcome : std::uint8_t {
    Completed,
    Aborted,  // by the operator, or by a hold no one could answer that was not a trip or the link
    Trip,     // a protection trip held an unattended run
    Link,     // the link held an unattended run
};

// What one polling cycle measured and reported; an empty measurement was not a number.
struct CycleReading {
    std::optional<double> voltage;
    std::optional<double> current;
    std::optional<double> power;
    bool ovpTripped = false;
    bool ocpTripped = false;
};

// One step's timing, milliseconds on the runner's steady time.
struct StepTiming {
    int step = 0;    // from 0
    int repeat = 1;  // from 1
    std::int64_t plannedMs = 0;
    std::int64_t requestedMs = 0;
    std::int64_t confirmedMs = 0;
};

// Where the run stands, for the progress line.
struct Progress {
    RunPhase phase = RunPhase::Idle;
    int step = 0;  // from 0
    int stepCount = 0;
    int repeat = 1;
    int repeatCount = 1;  // kRepeatUntilStopped for no limit
    std::int64_t stepLeftMs = 0;
    std::optional<std::int64_t> runLeftMs;  // at most this long; empty without a limit
    QString heldReason;
    double chargeAh = 0;
    double energyWh = 0;
};

class RunnerHost {
  public:
    virtual ~RunnerHost() = default;
    // Queues one request of the sequencer's; its end comes back through RequestDone.
    virtual RequestNumber Send(CommandId id, const QString& argument) = 0;
    virtual void StepStarted(int step, int repeat) = 0;
    virtual void StepConfirmed(const StepTiming& timing) = 0;
    // A line for the run's log: a step's end and why, a hold, the end state.
    virtual void Logged(const QString& line) = 0;
    virtual void Ended(RunOutcome outcome, const QString& reason) = 0;
};

class StepRunner {
  public:
    StepRunner(Plan plan, RunnerHost& host);

    // Starts at once with the first step. fromVoltage and fromCurrent: the instrument's
    // setpoints now, where a first linear ramp starts. Unattended: nobody can answer a hold,
    // so a hold ends the run with its end state.
    void Start(double fromVoltage, double fromCurrent, bool unattended);
    // Checks the planned times; call often.
    void Advance();

    void RequestDone(RequestNumber number, RequestOutcome outcome, const QString& reason);
    void CycleComplete(const CycleReading& reading);
    void LinkChanged(bool live, const QString& reason);
    // The operator set something by hand (what: "Set", "the output switch").
    void ManualSetting(const QString& what);
    // An alarm switched the output off (label: its condition, "I>0.4"): the run holds, so no
    // later step switches the output on again behind the alarm's back.
    void AlarmSwitchedOff(const QString& label);

    void Hold();
    // Applies the current step again, from now; false (and nothing done) unless held with the
    // link live.
    bool Resume();
    void Skip();
    void Abort();

    RunPhase Phase() const { return phase_; }
    bool Running() const;
    Progress CurrentProgress() const;
    const Plan& CurrentPlan() const { return plan_; }
    std::int64_t NowMs() const;

  private:
    const Step& CurrentStep() const { return plan_.steps[static_cast<std::size_t>(step_)]; }
    void BeginStep(std::int64_t plannedMs);
    void EndStep(std::int64_t nextPlannedMs, const QString& why);
    void StepSettingConfirmed(std::int64_t now);
    void SendNext();
    void QueueApply(double voltage, double current);
    void SendStair(std::int64_t now);
    void JudgeCondition(const CycleReading& reading, std::int64_t now);
    void HoldFor(HoldReason reason, const QString& text);
    void FinishRun(RunOutcome outcome, const QString& reason);
    void Finish();
    QString StepName() const;

    Plan plan_;
    RunnerHost& host_;
    mutable SteadyTicks steady_;
    RunPhase phase_ = RunPhase::Idle;
    bool unattended_ = false;
    bool linkLive_ = true;

    int step_ = 0;
    int repeat_ = 1;
    std::int64_t plannedMs_ = 0;
    std::int64_t requestedMs_ = 0;
    std::optional<std::int64_t> confirmedMs_;
    double fromVoltage_ = 0;  // where the step's ramp starts
    double fromCurrent_ = 0;
    double lastVoltage_ = 0;  // the last values asked for
    double lastCurrent_ = 0;
    double stairFraction_ = 0;  // of the last stair asked for
    bool cycleSinceConfirmed_ = false;
    int conditionCycles_ = 0;

    std::deque<std::pair<CommandId, QString>> toSend_;
    std::optional<RequestNumber> outstanding_;
    bool outstandingStale_ = false;  // asked for before a hold or an earlier step

    std::optional<std::int64_t> lastCycleMs_;
    std::int64_t cycleMs_ = 1000;  // the last polling cycle's length
    double chargeAh_ = 0;
    double energyWh_ = 0;

    QString heldReason_;
    RunOutcome endOutcome_ = RunOutcome::Completed;
    QString endReason_;
};

}  // namespace sequence
