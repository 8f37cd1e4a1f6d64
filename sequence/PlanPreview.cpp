/*
 * Builds the chart corners for one pass, starting at (0, fromVoltage, fromCurrent). Each step adds
 * a point at its end time. A Step ramp first adds a point at its start time with its new values,
 * giving a vertical jump.
 */
#include "sequence/PlanPreview.h"

namespace sequence {

std::vector<PreviewPoint> PreviewPoints(const Plan& plan, double fromVoltage, double fromCurrent) {
    std::vector<PreviewPoint> points;
    double seconds = 0;
    double volts = fromVoltage;
    double amps = fromCurrent;
    points.push_back({seconds, volts, amps});
    for (const Step& step : plan.steps) {
        if (step.ramp == Ramp::Step) {
            points.push_back({seconds, step.voltage, step.current});
        }
        seconds += static_cast<double>(DwellMs(step)) / 1000.0;
        volts = step.voltage;
        amps = step.current;
        points.push_back({seconds, volts, amps});
    }
    return points;
}

}  // namespace sequence
