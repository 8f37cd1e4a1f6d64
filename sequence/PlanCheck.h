#pragma once
// The checks a sequence passes before it may start, against what the instrument reported:
// refusals name the step and the field; warnings (a step reaching a protection level that is
// on) leave the choice to the operator.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "sequence/SequencePlan.h"
#include "session/DeviceLimits.h"
#include "session/InstrumentState.h"

namespace sequence {

// The shortest dwell a step may have: the time from a step's planned start to its read-back
// confirming it, measured against the simulated instrument at 9600 baud (bench/
// SequenceRunTiming: median 0.59 s, worst 0.97 s for a first step whose output switch follows
// its setting), since the request waits for the poll command in flight and the setting's
// pacing.
inline constexpr std::int64_t kMinimumDwellMs = 1000;

struct CheckResult {
    QString refusal;       // empty when the sequence may start
    QStringList warnings;  // one line each, for the operator to confirm
    bool Allowed() const { return refusal.isEmpty(); }
};

// limits: the board's, as the session holds them; a step beyond them is refused.
CheckResult CheckPlan(const Plan& plan, const InstrumentState& instrument,
                      const DeviceLimits& limits = {});

}  // namespace sequence
