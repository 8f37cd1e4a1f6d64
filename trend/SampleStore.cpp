/*
 * Keeps one SeriesStore per Series, indexed by IndexOf, plus a gap list and a wall-time map that
 * notes the time of every appended point and every gap. The span queries fold over the three
 * series, so a series holding no points is left out rather than counted as zero.
 */
#include "trend/SampleStore.h"

#include <algorithm>

namespace trend {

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

// The array order must match the Series enum, because IndexOf casts the enum straight to the array
// index.
SampleStore::SampleStore(StoreLimits limits)
    : series_{SeriesStore(limits), SeriesStore(limits), SeriesStore(limits)} {}

void SampleStore::Append(Series series, samples::SampleTime time, float value) {
    wallMap_.Note(time);
    series_[IndexOf(series)].Append(time.steadyMs, value);
}

void SampleStore::MarkGap(samples::SampleTime time, samples::GapReason reason) {
    wallMap_.Note(time);
    for (SeriesStore& series : series_) {
        series.BreakRun();
    }
    // Two gaps without a sample between them are one stretch without a link.
    if (!gaps_.empty() && LastTime().value_or(gaps_.back().steadyMs - 1) < gaps_.back().steadyMs) {
        return;
    }
    gaps_.push_back({time.steadyMs, reason});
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
    std::size_t bytes = sizeof(*this) + gaps_.capacity() * sizeof(Gap) + wallMap_.ByteSize();
    for (const SeriesStore& series : series_) {
        // Each SeriesStore's own footprint is already inside sizeof(*this), so only its extra
        // bytes are added.
        bytes += series.ByteSize() - sizeof(series);
    }
    return bytes;
}

}  // namespace trend
