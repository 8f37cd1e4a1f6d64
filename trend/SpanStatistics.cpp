/*
 * Makes a single pass over the points of one series within the range, gathering the count, the
 * extremes, a plain sum and a time-weighted sum together.
 */
#include "trend/SpanStatistics.h"

#include <algorithm>

namespace trend {

std::optional<SpanStatistics> ComputeSpanStatistics(const history::SeriesStore& series,
                                                    TimeRange range) {
    const std::size_t first = series.LowerBound(range.fromMs);
    // Adding 1 makes the end inclusive, so a point exactly at toMs is counted.
    const std::size_t end = series.LowerBound(range.toMs + 1);
    if (first >= end) {
        return std::nullopt;
    }
    SpanStatistics stats;
    stats.min = series.At(first).value;
    stats.max = stats.min;
    double sum = 0;
    double weighted = 0;
    double weightMs = 0;
    std::optional<history::StoredPoint> previous;
    series.ForEach(first, end, [&](const history::StoredPoint& point) {
        ++stats.count;
        stats.min = std::min<double>(stats.min, point.value);
        stats.max = std::max<double>(stats.max, point.value);
        sum += point.value;
        // A point that starts a run makes no trapezoid with the one before it, so a gap adds no
        // time. For example, 2 V at 0 ms and 4 V at 1000 ms give weighted 3000 over 1000 ms, a
        // mean of 3.
        if (previous && !point.startsRun) {
            const auto dt = static_cast<double>(point.steadyMs - previous->steadyMs);
            weighted += (static_cast<double>(previous->value) + point.value) / 2.0 * dt;
            weightMs += dt;
        }
        previous = point;
    });
    stats.mean = weightMs > 0 ? weighted / weightMs : sum / static_cast<double>(stats.count);
    return stats;
}

}  // namespace trend
