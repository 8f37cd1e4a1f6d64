#pragma once
// The thin Qt layer that drives the step runner from the session: the sequencer's requests
// go through the session's queue, its answers, polling cycles and link states come back to
// the runner, and a timer lets it keep its planned times. It tells whoever shows or records
// the run through its signals; it reads no widget.

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "sequence/PlanCheck.h"
#include "sequence/StepRunner.h"

class QTimer;
class Session;

namespace sequence {

class SequenceRun : public QObject, private RunnerHost {
    Q_OBJECT

  public:
    // session must outlive this object.
    explicit SequenceRun(Session& session, QObject* parent = nullptr);
    ~SequenceRun() override;

    // The checks against what the instrument reported now.
    CheckResult Check(const Plan& plan) const;
    // Starts a run once the plan passed its checks (warnings are the caller's to confirm);
    // false with the refusal otherwise, or while a run is going.
    bool Start(const Plan& plan, bool unattended, QString* refusal);

    // The operator set something by hand: a running run holds, naming it.
    void ManualSetting(const QString& what);
    // An alarm switched the output off: a running run holds, naming it.
    void AlarmSwitchedOff(const QString& label);
    void Hold();
    bool Resume();
    void Skip();
    void Abort();

    // Between its start and its end (held included).
    bool Active() const;
    // The step being run, from 1, while Active; for the recording's step column.
    std::optional<int> CurrentStepNumber() const;
    Progress CurrentProgress() const;
    // The plan of the run going or last run; none before the first.
    const Plan* CurrentPlan() const;

  signals:
    void started();
    void stepStarted(int stepNumber, int repeat);  // step from 1
    void stepConfirmed(const sequence::StepTiming& timing);
    void logged(const QString& line);
    void ended(sequence::RunOutcome outcome, const QString& reason);

  private:
    RequestNumber Send(CommandId id, const QString& argument) override;
    void StepStarted(int step, int repeat) override;
    void StepConfirmed(const StepTiming& timing) override;
    void Logged(const QString& line) override;
    void Ended(RunOutcome outcome, const QString& reason) override;
    void CycleComplete();

    Session& session_;
    QTimer* timer_;
    std::unique_ptr<StepRunner> runner_;
};

// The exit status of an unattended run: 0 completed, 3 aborted, 4 held by a protection
// trip, 5 held by the link; kExitNotStarted when its checks refused it.
int ExitStatusFor(RunOutcome outcome);
inline constexpr int kExitNotStarted = 6;
// "completed", "aborted", "held by a protection trip", "held by the link".
QString OutcomeText(RunOutcome outcome);

}  // namespace sequence
