#pragma once
// The value axes' scale: a range that holds the values on screen with a margin, with ends
// and ticks on round numbers (1, 2, 2.5 or 5 times a power of ten), so the axis reads at once.
// Worked out here once per redraw, so the chart only touches an axis when its scale changed:
// every change lays the whole chart out again.

#include <optional>
#include <utility>

namespace trend {

struct AxisScale {
    double low = 0;
    double high = 1;
    int tickCount = 6;  // lines from low to high, both ends included

    friend bool operator==(const AxisScale&, const AxisScale&) = default;
};

// values: the least and greatest value on screen; none gives 0 to 1. Starts at zero when the
// values lie well above it, as a supply's output usually starts there; values within half a
// percent of the top below zero are then drawn on the zero line.
AxisScale ScaleFor(std::optional<std::pair<double, double>> values, int maxTicks = 7);

}  // namespace trend
