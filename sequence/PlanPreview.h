#pragma once
// The planned voltage and current of one pass through the steps over time, as the corners of
// two line charts: a step jumps at its start, a linear ramp runs straight to its values at
// the end of its dwell. A step with a condition is drawn at its whole time limit.

#include <vector>

#include "sequence/SequencePlan.h"

namespace sequence {

struct PreviewPoint {
    double seconds = 0;
    double volts = 0;
    double amps = 0;
    friend bool operator==(const PreviewPoint&, const PreviewPoint&) = default;
};

// fromVoltage, fromCurrent: where a first linear ramp starts.
std::vector<PreviewPoint> PreviewPoints(const Plan& plan, double fromVoltage = 0,
                                        double fromCurrent = 0);

}  // namespace sequence
