#include "trend/AxisScale.h"

#include <algorithm>
#include <cmath>

namespace trend {

namespace {

// The least round step that divides the span into at most the given number of intervals.
double RoundStep(double span, int intervals) {
    const double raw = span / intervals;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (factor * magnitude >= raw * (1 - 1e-9)) {
            return factor * magnitude;
        }
    }
    return 10 * magnitude;
}

}  // namespace

AxisScale ScaleFor(std::optional<std::pair<double, double>> values, int maxTicks) {
    if (!values || !std::isfinite(values->first) || !std::isfinite(values->second)) {
        return {};
    }
    auto [low, high] = *values;
    if (low == 0 && high == 0) {
        return {};  // an output switched off: a plain unit range, not a thousandth's
    }
    // Readings a hair below zero (an output switched off reads -0.002 V) do not earn the
    // axis a whole step below zero; they lie on the zero line.
    if (low >= -0.005 * high && low <= 0.3 * high) {
        low = 0;
    }
    // A flat line gets a span of its own size's order, so noise does not fill the plot.
    const double margin = std::max((high - low) * 0.05, std::abs(high) * 0.02);
    const double paddedLow = low == 0 ? 0 : low - margin;
    const double paddedHigh = high + margin;
    const int intervals = std::max(maxTicks - 1, 1);
    double step = RoundStep(paddedHigh - paddedLow, intervals);
    double niceLow = std::floor(paddedLow / step) * step;
    double niceHigh = std::ceil(paddedHigh / step) * step;
    // Rounding both ends out can need one interval more than allowed: the next step then.
    while ((niceHigh - niceLow) / step > intervals + 1e-9) {
        step = RoundStep(step * 1.01 * intervals, intervals);
        niceLow = std::floor(paddedLow / step) * step;
        niceHigh = std::ceil(paddedHigh / step) * step;
    }
    const int ticks = static_cast<int>(std::lround((niceHigh - niceLow) / step)) + 1;
    return {niceLow, niceHigh, ticks};
}

}  // namespace trend
