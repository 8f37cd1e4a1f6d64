#pragma once
// The least and greatest value of a series in each pixel column of a time range, so a chart
// draws at most two points a column whatever the range holds: a day costs what a minute does.

#include <cstdint>
#include <optional>
#include <vector>

#include "history/SeriesStore.h"

namespace trend {

struct TimeRange {
    std::int64_t fromMs = 0;  // steady times, both ends included
    std::int64_t toMs = 0;
};

struct EnvelopeColumn {
    int column = 0;
    std::size_t count = 0;
    float min = 0;
    float max = 0;
    bool minFirst = true;      // the least value came before the greatest
    std::int64_t firstMs = 0;  // the time of the column's first point
    // A gap lies between the previous column's points (or the point before the range) and the
    // last of this column's: the line must not join them. A gap within a column is moved to
    // its left edge, so even a gap too short for a pixel leaves a break.
    bool startsRun = false;
    // The run of the column's last point ended at this time, with no point of it after this
    // column: its value holds until then. None when the run goes on (or is in progress).
    std::optional<std::int64_t> runEndMs;

    friend bool operator==(const EnvelopeColumn&, const EnvelopeColumn&) = default;
};

struct Envelope {
    // Only the columns that hold points, left to right.
    std::vector<EnvelopeColumn> columns;
    // The neighbours just outside the range, when a line runs from them into it (no gap
    // between), so the line reaches the plot's edges.
    std::optional<history::StoredPoint> before;
    std::optional<history::StoredPoint> after;
};

Envelope ComputeEnvelope(const history::SeriesStore& series, TimeRange range, int columnCount);

// The column a time falls in: times at the range's right end fall in the last column.
int ColumnOf(std::int64_t steadyMs, TimeRange range, int columnCount);

}  // namespace trend
