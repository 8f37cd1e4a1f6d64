/*
 * Keeps one entry per cycle end or gap, holding the points each series took since the entry
 * before, and a queue of state changes, each tagged with the absolute number of the entry it
 * precedes. Forget trims entries from the front, advancing the first-point serials by the points
 * each removed entry held and folding retired changes into the starting states. That is what lets
 * ForEach replay the serials and states for any entry still held.
 */
#include "history/CycleLog.h"

#include <limits>

namespace history {

void CycleLog::NotePoint(std::size_t series) {
    std::uint16_t& count = pending_[series];
    // Saturates rather than wraps, so the count never falls back to zero.
    if (count < std::numeric_limits<std::uint16_t>::max()) {
        ++count;
    }
}

void CycleLog::NoteState(samples::Quantity quantity, std::optional<double> value) {
    std::optional<double>& known = states_[samples::IndexOf(quantity)];
    if (known == value) {
        return;
    }
    known = value;
    // Tagged with the absolute number the next entry will get: with 2 entries dropped and 5 held,
    // the tag is 7, so the change takes effect before that entry.
    changes_.push_back({droppedEntries_ + entries_.size(), value, quantity});
}

std::array<bool, kLoggedSeries> CycleLog::EndCycle(std::int64_t steadyMs) {
    std::array<bool, kLoggedSeries> missing{};
    for (std::size_t s = 0; s < kLoggedSeries; ++s) {
        // A zero count means the series took no point since the previous entry, whether that was a
        // cycle end or a gap.
        missing[s] = pending_[s] == 0;
    }
    entries_.push_back({steadyMs, pending_, false, {}});
    pending_ = {};
    return missing;
}

void CycleLog::Gap(std::int64_t steadyMs, samples::GapReason reason) {
    // The points of a cycle the gap cut short belong to no row.
    entries_.push_back({steadyMs, pending_, true, reason});
    pending_ = {};
}

void CycleLog::Forget(const std::array<std::size_t, kLoggedSeries>& dropped,
                      std::size_t maxEntries) {
    const auto refersToDropped = [&] {
        for (std::size_t s = 0; s < kLoggedSeries; ++s) {
            if (firstSerial_[s] < dropped[s]) {
                return true;
            }
        }
        return false;
    };
    while (!entries_.empty() && (refersToDropped() || entries_.size() > maxEntries)) {
        const Entry& oldest = entries_.front();
        for (std::size_t s = 0; s < kLoggedSeries; ++s) {
            firstSerial_[s] += oldest.points[s];
        }
        entries_.pop_front();
        ++droppedEntries_;
        // A change tagged below the new dropped count came before an entry no longer held, so it
        // becomes part of the states before the oldest entry.
        while (!changes_.empty() && changes_.front().beforeEntry < droppedEntries_) {
            firstStates_[samples::IndexOf(changes_.front().quantity)] = changes_.front().value;
            changes_.pop_front();
        }
    }
}

std::size_t CycleLog::ByteSize() const {
    return sizeof(*this) + entries_.size() * sizeof(Entry) + changes_.size() * sizeof(StateChange);
}

}  // namespace history
