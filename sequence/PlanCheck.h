#pragma once
// The checks a sequence passes before it may start, against what the instrument reported:
// refusals name the step and the field; warnings (a step reaching a protection level that is
// on) leave the choice to the operator.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "sequence/SequencePlan.h"
#include "session/InstrumentState.h"

namespace sequence {

// The shortest dwell a step may have: the time from a step's request to its read-back
// confirming it, measured against the simulated instrument at 9600 baud (about 0.6 s when
// the request waits behind a poll command in flight, 0.75 s at the worst seen), with room.
inline constexpr std::int64_t kMinimumDwellMs = 1000;

struct CheckResult {
    QString refusal;       // empty when the sequence may start
    QStringList warnings;  // one line each, for the operator to confirm
    bool Allowed() const { return refusal.isEmpty(); }
};

CheckResult CheckPlan(const Plan& plan, const InstrumentState& instrument);

}  // namespace sequence
