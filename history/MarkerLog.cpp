#include "history/MarkerLog.h"

#include <algorithm>
#include <utility>

namespace history {

std::string_view MarkerText(const Marker& marker) {
    switch (marker.kind) {
        case MarkerKind::OutputOn:
            return "Output on";
        case MarkerKind::OutputOff:
            return "Output off";
        case MarkerKind::OvpTripped:
            return "OVP tripped";
        case MarkerKind::OcpTripped:
            return "OCP tripped";
        case MarkerKind::Note:
            break;
    }
    // A note without text still needs a label to be seen at its line.
    return marker.note.empty() ? std::string_view("Marker") : std::string_view(marker.note);
}

const Marker* MarkerLog::Note(samples::Quantity quantity, double value, std::int64_t steadyMs) {
    std::size_t slot = 0;
    switch (quantity) {
        case samples::Quantity::OutputOn:
            slot = 0;
            break;
        case samples::Quantity::OvpTripped:
            slot = 1;
            break;
        case samples::Quantity::OcpTripped:
            slot = 2;
            break;
        default:
            return nullptr;
    }
    const bool set = value >= 0.5;
    const std::optional<bool> before = known_[slot];
    known_[slot] = set;
    if (!before || *before == set) {
        return nullptr;
    }
    if (slot == 0) {
        return &Insert({steadyMs, set ? MarkerKind::OutputOn : MarkerKind::OutputOff, {}});
    }
    if (set) {
        // A protection clearing is the operator's doing after the trip; the trip is the news.
        return &Insert({steadyMs, slot == 1 ? MarkerKind::OvpTripped : MarkerKind::OcpTripped, {}});
    }
    return nullptr;
}

const Marker& MarkerLog::AddNote(std::string text, std::int64_t steadyMs) {
    return Insert({steadyMs, MarkerKind::Note, std::move(text)});
}

const Marker& MarkerLog::Insert(Marker marker) {
    // After any marker at the same moment, so markers of one moment keep their order.
    const auto at = std::upper_bound(
        markers_.begin(), markers_.end(), marker.steadyMs,
        [](std::int64_t steadyMs, const Marker& held) { return steadyMs < held.steadyMs; });
    return *markers_.insert(at, std::move(marker));
}

}  // namespace history
