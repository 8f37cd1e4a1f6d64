#include "history/WallTimeMap.h"

#include <algorithm>

namespace history {

void WallTimeMap::Note(samples::SampleTime time) {
    const std::int64_t offset = time.wallMs - time.steadyMs;
    if (!anchors_.empty()) {
        const std::int64_t drift = offset - anchors_.back().wallMinusSteadyMs;
        if (drift <= kToleranceMs && drift >= -kToleranceMs) {
            return;
        }
        if (time.steadyMs <= anchors_.back().steadyMs) {
            anchors_.back().wallMinusSteadyMs = offset;
            return;
        }
    }
    anchors_.push_back({time.steadyMs, offset});
}

std::int64_t WallTimeMap::WallAt(std::int64_t steadyMs) const {
    if (anchors_.empty()) {
        return steadyMs;
    }
    auto after = std::upper_bound(
        anchors_.begin(), anchors_.end(), steadyMs,
        [](std::int64_t steady, const Anchor& anchor) { return steady < anchor.steadyMs; });
    const Anchor& anchor = after == anchors_.begin() ? anchors_.front() : *(after - 1);
    return steadyMs + anchor.wallMinusSteadyMs;
}

std::int64_t WallTimeMap::SteadyAt(std::int64_t wallMs) const {
    if (anchors_.empty()) {
        return wallMs;
    }
    // The latest anchor whose stretch starts at or before this wall time: after a clock set
    // backwards, a wall time may occur twice, and the newer occurrence is the one on screen
    // at the right-hand end.
    const auto anchor =
        std::find_if(anchors_.rbegin(), anchors_.rend(), [wallMs](const auto& candidate) {
            return candidate.steadyMs + candidate.wallMinusSteadyMs <= wallMs;
        });
    if (anchor != anchors_.rend()) {
        return wallMs - anchor->wallMinusSteadyMs;
    }
    return wallMs - anchors_.front().wallMinusSteadyMs;
}

}  // namespace history
