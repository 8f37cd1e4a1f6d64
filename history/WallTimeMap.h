#pragma once
// Maps the steady time the history is kept in to the wall-clock time shown on the axis and
// written to files. The two move together except when the system clock is set or slewed, so
// one offset serves many samples: a new one is kept only when the offset moved.

#include <cstdint>
#include <vector>

#include "session/MeasurementSamples.h"

namespace history {

class WallTimeMap {
  public:
    // The offset may wander this far before a new one is kept: the two clocks are read in the
    // same call, so only a set or slewed system clock moves it further than a tick or two.
    static constexpr std::int64_t kToleranceMs = 2;

    void Note(samples::SampleTime time);
    // The wall-clock time at a steady time; before the first note, the first offset.
    std::int64_t WallAt(std::int64_t steadyMs) const;
    // The steady time at a wall-clock time, for a pointer on the time axis.
    std::int64_t SteadyAt(std::int64_t wallMs) const;
    std::size_t ByteSize() const { return anchors_.capacity() * sizeof(Anchor); }

  private:
    struct Anchor {
        std::int64_t steadyMs;
        std::int64_t wallMinusSteadyMs;
    };
    std::vector<Anchor> anchors_;
};

}  // namespace history
