/*
 * Fans the history's input out to three point series, a wall-clock map, a cycle log and a gap
 * list. Each call first notes its time in the wall map. The cycle log forgets entries when a
 * series sheds points or the log outgrows its cap, and a cycle end or a gap ends the affected
 * lines.
 */
#include "history/SampleStore.h"

#include <algorithm>

namespace history {

std::optional<Series> SeriesFor(samples::Quantity quantity) {
    switch (quantity) {
        case samples::Quantity::Voltage:
            return Series::Voltage;
        case samples::Quantity::Current:
            return Series::Current;
        case samples::Quantity::Power:
            return Series::Power;
        default:
            return std::nullopt;
    }
}

samples::Quantity QuantityOf(Series series) {
    switch (series) {
        case Series::Voltage:
            return samples::Quantity::Voltage;
        case Series::Current:
            return samples::Quantity::Current;
        case Series::Power:
            break;
    }
    return samples::Quantity::Power;
}

// Uses the same clamping to one that SeriesStore applies to its own limits; for example, 4096
// points × 8 chunks caps the log at 32768 cycles.
SampleStore::SampleStore(StoreLimits limits)
    : series_{SeriesStore(limits), SeriesStore(limits), SeriesStore(limits)},
      // As many cycles as a series holds points: one a cycle.
      maxCycles_(std::max<std::size_t>(limits.chunkPoints, 1) *
                 std::max<std::size_t>(limits.maxChunks, 1)) {}

void SampleStore::Append(Series series, samples::SampleTime time, float value) {
    wallMap_.Note(time);
    SeriesStore& points = series_[IndexOf(series)];
    // Comparing the drop count before and after tells whether this append evicted a chunk; only
    // then can cycle entries refer to points that are gone.
    const std::size_t dropped = points.Dropped();
    points.Append(time.steadyMs, value);
    cycles_.NotePoint(IndexOf(series));
    if (points.Dropped() != dropped) {
        ForgetCycles();
    }
}

void SampleStore::NoteState(samples::Quantity quantity, std::optional<double> value,
                            samples::SampleTime time) {
    wallMap_.Note(time);
    cycles_.NoteState(quantity, value);
}

std::array<bool, kSeriesCount> SampleStore::EndCycle(samples::SampleTime time) {
    wallMap_.Note(time);
    const std::array<bool, kSeriesCount> missing = cycles_.EndCycle(time.steadyMs);
    for (std::size_t s = 0; s < kSeriesCount; ++s) {
        if (missing[s]) {
            // A series missing from the cycle has its run ended, so the chart does not join the
            // line across the cycle.
            series_[s].EndRun(time.steadyMs);
        }
    }
    if (cycles_.Size() > maxCycles_) {
        ForgetCycles();
    }
    return missing;
}

void SampleStore::MarkGap(samples::SampleTime time, samples::GapReason reason) {
    wallMap_.Note(time);
    for (SeriesStore& series : series_) {
        series.EndRun(time.steadyMs);
    }
    cycles_.Gap(time.steadyMs, reason);
    // Two gaps without a sample between them are one stretch without a link.
    if (!gaps_.empty() && LastTime().value_or(gaps_.back().steadyMs - 1) < gaps_.back().steadyMs) {
        return;
    }
    gaps_.push_back({time.steadyMs, reason});
}

void SampleStore::ForgetCycles() {
    std::array<std::size_t, kSeriesCount> dropped{};
    for (std::size_t s = 0; s < kSeriesCount; ++s) {
        dropped[s] = series_[s].Dropped();
    }
    cycles_.Forget(dropped, maxCycles_);
}

std::optional<std::int64_t> SampleStore::FirstTime() const {
    std::optional<std::int64_t> first;
    for (const SeriesStore& series : series_) {
        if (const auto t = series.FirstTime()) {
            first = first ? std::min(*first, *t) : *t;
        }
    }
    return first;
}

std::optional<std::int64_t> SampleStore::LastTime() const {
    std::optional<std::int64_t> last;
    for (const SeriesStore& series : series_) {
        if (const auto t = series.LastTime()) {
            last = last ? std::max(*last, *t) : *t;
        }
    }
    return last;
}

std::size_t SampleStore::ByteSize() const {
    std::size_t bytes = sizeof(*this) + gaps_.capacity() * sizeof(Gap) + wallMap_.ByteSize() +
                        cycles_.ByteSize() - sizeof(cycles_);
    for (const SeriesStore& series : series_) {
        bytes += series.ByteSize() - sizeof(series);
    }
    return bytes;
}

}  // namespace history
