#pragma once
// The history's polling cycles and gaps in order, each with how many points it gave each
// series, and the states and setpoints as they changed, so the history can be written out
// cycle by cycle, in the rows a recording has. Sixteen bytes a cycle; the oldest cycles go
// with the points they refer to.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "session/MeasurementSamples.h"

namespace history {

inline constexpr std::size_t kLoggedSeries = 3;  // voltage, current, power

class CycleLog {
  public:
    struct Entry {
        std::int64_t steadyMs = 0;  // when the cycle ended or the gap began
        // Points each series took since the entry before (saturating; a cycle takes one).
        std::array<std::uint16_t, kLoggedSeries> points{};
        bool gap = false;
        samples::GapReason reason = samples::GapReason::Disconnected;
    };

    // A point was appended to a series (by its index: voltage, current, power).
    void NotePoint(std::size_t series);
    // A state or setpoint sample; only a change is kept. None: no longer known.
    void NoteState(samples::Quantity quantity, std::optional<double> value);
    // A cycle ended; the series that took no point in it, by index.
    std::array<bool, kLoggedSeries> EndCycle(std::int64_t steadyMs);
    // The link went down.
    void Gap(std::int64_t steadyMs, samples::GapReason reason);
    // Lets go of the oldest entries while one refers to a point no longer held: dropped[s]
    // counts the points series s has dropped. At most maxEntries are kept in any case.
    void Forget(const std::array<std::size_t, kLoggedSeries>& dropped, std::size_t maxEntries);

    // Calls fn(entry, firstSerial, states) for each entry held, oldest first: firstSerial[s]
    // is the number (as SeriesStore counts them) of the entry's first point of series s, and
    // states holds the states and setpoints in force at the entry (measurements empty).
    template <typename Fn>
    void ForEach(Fn&& fn) const;

    std::size_t Size() const { return entries_.size(); }
    std::size_t ByteSize() const;

  private:
    struct StateChange {
        std::size_t beforeEntry;  // the number of the entry it came before
        std::optional<double> value;
        samples::Quantity quantity;
    };

    std::deque<Entry> entries_;
    std::size_t droppedEntries_ = 0;
    // Of the oldest entry held: the number of its first point in each series, the states
    // before it.
    std::array<std::size_t, kLoggedSeries> firstSerial_{};
    samples::QuantityValues firstStates_{};
    std::array<std::uint16_t, kLoggedSeries> pending_{};  // points since the last entry
    samples::QuantityValues states_{};                    // the latest of each
    std::deque<StateChange> changes_;
};

template <typename Fn>
void CycleLog::ForEach(Fn&& fn) const {
    std::array<std::size_t, kLoggedSeries> serial = firstSerial_;
    samples::QuantityValues states = firstStates_;
    auto change = changes_.begin();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        for (; change != changes_.end() && change->beforeEntry <= droppedEntries_ + i; ++change) {
            states[samples::IndexOf(change->quantity)] = change->value;
        }
        const Entry& entry = entries_[i];
        fn(entry, serial, states);
        for (std::size_t s = 0; s < kLoggedSeries; ++s) {
            serial[s] += entry.points[s];
        }
    }
}

}  // namespace history
