#pragma once
// The history's samples: voltage, current and power since the panel started, each in its own
// series, with the gaps when the link was not live, the wall-clock time of every point, and
// the polling cycles with the states and setpoints, for writing the history out row by row.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "history/CycleLog.h"
#include "history/SeriesStore.h"
#include "history/WallTimeMap.h"
#include "session/MeasurementSamples.h"

namespace history {

enum class Series : std::uint8_t { Voltage, Current, Power };
inline constexpr std::size_t kSeriesCount = kLoggedSeries;
inline constexpr std::array<Series, kSeriesCount> kAllSeries{Series::Voltage, Series::Current,
                                                             Series::Power};

constexpr std::size_t IndexOf(Series series) {
    return static_cast<std::size_t>(series);
}
// The series a measured quantity goes to; none for states and setpoints.
std::optional<Series> SeriesFor(samples::Quantity quantity);
// The quantity a series holds.
samples::Quantity QuantityOf(Series series);

struct Gap {
    std::int64_t steadyMs = 0;
    samples::GapReason reason = samples::GapReason::Disconnected;
};

class SampleStore {
  public:
    explicit SampleStore(StoreLimits limits = {});

    void Append(Series series, samples::SampleTime time, float value);
    // A state or setpoint as the panel knows it now; none when not known.
    void NoteState(samples::Quantity quantity, std::optional<double> value,
                   samples::SampleTime time);
    // A polling cycle ended. A series that took no point in it has its line end here: that
    // reading was missing. Returns those series.
    std::array<bool, kSeriesCount> EndCycle(samples::SampleTime time);
    // The link stopped being live: no line joins what came before to what comes after.
    void MarkGap(samples::SampleTime time, samples::GapReason reason);
    // A moment the history refers to without a value (a marker's): its wall-clock time is
    // kept like a sample's.
    void NoteMoment(samples::SampleTime time) { wallMap_.Note(time); }

    const SeriesStore& Of(Series series) const { return series_[IndexOf(series)]; }
    const std::vector<Gap>& Gaps() const { return gaps_; }
    const CycleLog& Cycles() const { return cycles_; }
    const WallTimeMap& WallMap() const { return wallMap_; }
    std::int64_t WallAt(std::int64_t steadyMs) const { return wallMap_.WallAt(steadyMs); }

    // The span of the points held, over every series.
    std::optional<std::int64_t> FirstTime() const;
    std::optional<std::int64_t> LastTime() const;
    bool Empty() const { return !FirstTime(); }

    std::size_t ByteSize() const;

  private:
    // Lets go of the cycles that refer to points no longer held.
    void ForgetCycles();

    std::array<SeriesStore, kSeriesCount> series_;
    std::vector<Gap> gaps_;
    WallTimeMap wallMap_;
    CycleLog cycles_;
    std::size_t maxCycles_;
};

}  // namespace history
