/*
 * Turns state samples into markers. Note keeps the last known output, OVP and OCP value and
 * appends a marker only when a known value changes. A cleared protection makes no marker.
 * MarkerText names each kind.
 */
#include "trend/MarkerLog.h"

namespace trend {

std::string_view MarkerText(MarkerKind kind) {
    switch (kind) {
        case MarkerKind::OutputOn:
            return "Output on";
        case MarkerKind::OutputOff:
            return "Output off";
        case MarkerKind::OvpTripped:
            return "OVP tripped";
        case MarkerKind::OcpTripped:
            return "OCP tripped";
    }
    return "";
}

void MarkerLog::Note(samples::Quantity quantity, double value, std::int64_t steadyMs) {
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
        // Other quantities are ignored and leave the known states untouched.
        default:
            return;
    }
    // Values of 0.5 and above count as on or tripped.
    const bool set = value >= 0.5;
    const std::optional<bool> before = known_[slot];
    known_[slot] = set;
    // A first value only sets the known state.
    if (!before || *before == set) {
        return;
    }
    if (slot == 0) {
        markers_.push_back({steadyMs, set ? MarkerKind::OutputOn : MarkerKind::OutputOff});
    } else if (set) {
        // A protection clearing is the operator's doing after the trip; the trip is the news.
        markers_.push_back({steadyMs, slot == 1 ? MarkerKind::OvpTripped : MarkerKind::OcpTripped});
    }
}

}  // namespace trend
