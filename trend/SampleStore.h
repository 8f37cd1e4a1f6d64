#pragma once
// The trend's history: voltage, current and power since the panel started, each in its own
// series, with the gaps when the link was not live and the wall-clock time of every point.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "session/MeasurementSamples.h"
#include "trend/SeriesStore.h"
#include "trend/WallTimeMap.h"

namespace trend {

enum class Series : std::uint8_t { Voltage, Current, Power };
inline constexpr std::size_t kSeriesCount = 3;
inline constexpr std::array<Series, kSeriesCount> kAllSeries{Series::Voltage, Series::Current,
                                                             Series::Power};

constexpr std::size_t IndexOf(Series series) {
    return static_cast<std::size_t>(series);
}
// The series a measured quantity goes to; none for states and setpoints.
std::optional<Series> SeriesFor(samples::Quantity quantity);

struct Gap {
    std::int64_t steadyMs = 0;
    samples::GapReason reason = samples::GapReason::Disconnected;
};

class SampleStore {
  public:
    explicit SampleStore(StoreLimits limits = {});

    void Append(Series series, samples::SampleTime time, float value);
    // The link stopped being live: no line joins what came before to what comes after.
    void MarkGap(samples::SampleTime time, samples::GapReason reason);
    // Keeps the wall-clock time of a moment that brought no measurement (a state, a cycle end).
    void NoteTime(samples::SampleTime time) { wallMap_.Note(time); }

    const SeriesStore& Of(Series series) const { return series_[IndexOf(series)]; }
    const std::vector<Gap>& Gaps() const { return gaps_; }
    const WallTimeMap& WallMap() const { return wallMap_; }
    std::int64_t WallAt(std::int64_t steadyMs) const { return wallMap_.WallAt(steadyMs); }

    // The span of the points held, over every series.
    std::optional<std::int64_t> FirstTime() const;
    std::optional<std::int64_t> LastTime() const;
    bool Empty() const { return !FirstTime(); }

    std::size_t ByteSize() const;

  private:
    std::array<SeriesStore, kSeriesCount> series_;
    std::vector<Gap> gaps_;
    WallTimeMap wallMap_;
};

}  // namespace trend
