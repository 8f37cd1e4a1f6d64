#pragma once
// Least, greatest and mean value of a series over a time range (the span on screen).

#include <cstddef>
#include <optional>

#include "history/SeriesStore.h"
#include "trend/Envelope.h"

namespace trend {

struct SpanStatistics {
    std::size_t count = 0;
    double min = 0;
    double max = 0;
    // Weighted by time (trapezoids between neighbouring points, none across a gap), so a
    // stretch polled slowly counts as long as it lasted; the plain mean of the values when
    // the points span no time.
    double mean = 0;
};

// None when the range holds no point.
std::optional<SpanStatistics> ComputeSpanStatistics(const history::SeriesStore& series,
                                                    TimeRange range);

}  // namespace trend
