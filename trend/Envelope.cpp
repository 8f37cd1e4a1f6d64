/*
 * Maps each time in a range to a pixel column and folds a series' points, in time order, into
 * per-column least and greatest values. It also marks columns where a run of points breaks,
 * records when a run ended, and keeps the neighbours just outside the range when no gap separates
 * them. ComputeEnvelope takes column numbers from ColumnOf.
 */
#include "trend/Envelope.h"

#include <algorithm>

namespace trend {

int ColumnOf(std::int64_t steadyMs, TimeRange range, int columnCount) {
    // A width of at least 1 avoids dividing by zero for a one-instant range. Example: range 0 to
    // 1000 with 100 columns puts 1000 at column 100, clamped to 99.
    const std::int64_t width = std::max<std::int64_t>(range.toMs - range.fromMs, 1);
    const std::int64_t column = (steadyMs - range.fromMs) * columnCount / width;
    return static_cast<int>(std::clamp<std::int64_t>(column, 0, columnCount - 1));
}

Envelope ComputeEnvelope(const history::SeriesStore& series, TimeRange range, int columnCount) {
    Envelope envelope;
    if (series.Empty() || columnCount <= 0 || range.toMs < range.fromMs) {
        return envelope;
    }
    const std::size_t first = series.LowerBound(range.fromMs);
    // Searching for toMs + 1 makes end the first point after the range, so points at toMs are
    // included.
    const std::size_t end = series.LowerBound(range.toMs + 1);

    if (first > 0 && first < series.Size() && !series.At(first).startsRun) {
        envelope.before = series.At(first - 1);
    }
    if (end < series.Size() && end > 0 && !series.At(end).startsRun) {
        envelope.after = series.At(end);
    }

    EnvelopeColumn* current = nullptr;
    std::size_t index = first;
    // index follows the point being folded, so index - 1 names the last point before a break.
    series.ForEach(first, end, [&](const history::StoredPoint& point) {
        const int column = ColumnOf(point.steadyMs, range, columnCount);
        const bool newColumn = current == nullptr || current->column != column;
        if (point.startsRun && current != nullptr) {
            // The run before ends with the last column before the break, which a break within
            // a column moves to its left edge.
            const std::size_t before = envelope.columns.size() - (newColumn ? 0 : 1);
            if (before > 0) {
                envelope.columns[before - 1].runEndMs = series.RunEndOf(index - 1);
            }
        }
        if (newColumn) {
            envelope.columns.push_back({column, 0, point.value, point.value, true, point.steadyMs,
                                        point.startsRun, std::nullopt});
            current = &envelope.columns.back();
        } else if (point.startsRun) {
            current->startsRun = true;
        }
        ++index;
        ++current->count;
        // The first point of a column sets both extremes, so neither branch fires. minFirst ends
        // true when the greatest value was updated last.
        if (point.value < current->min) {
            current->min = point.value;
            current->minFirst = false;
        } else if (point.value > current->max) {
            current->max = point.value;
            current->minFirst = true;
        }
    });
    // The point before the range cannot join a line that a gap in the first column breaks.
    if (!envelope.columns.empty() && envelope.columns.front().startsRun) {
        envelope.before.reset();
    }
    // With no continuing neighbour after the range, the last column records when its run ended.
    if (!envelope.columns.empty() && !envelope.after && end > 0) {
        envelope.columns.back().runEndMs = series.RunEndOf(end - 1);
    }
    return envelope;
}

}  // namespace trend
