#pragma once
// The moments the output was switched or a protection tripped, read from the state samples
// changing value, and the notes other features add at moments of their own (a sequencer's
// steps), for the chart's markers.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/MeasurementSamples.h"

namespace history {

enum class MarkerKind : std::uint8_t { OutputOn, OutputOff, OvpTripped, OcpTripped, Note };

struct Marker {
    std::int64_t steadyMs = 0;
    MarkerKind kind = MarkerKind::OutputOn;
    std::string note{};  // a note's text; empty for the others

    friend bool operator==(const Marker&, const Marker&) = default;
};

// The label for the chart: a note's text, or a short English name for the others.
std::string_view MarkerText(const Marker& marker);
// Whether a marker reports a fault (drawn in the trip lamps' red) rather than an operation.
constexpr bool IsTrip(MarkerKind kind) {
    return kind == MarkerKind::OvpTripped || kind == MarkerKind::OcpTripped;
}

class MarkerLog {
  public:
    // A state sample: a change from the value known before makes a marker. The first value
    // seen is only remembered (the output may have been on long before the panel looked), and
    // so is a value across a gap, so a reconnect that finds the same state marks nothing.
    // Returns the marker it made, if any (valid until the next marker is added).
    const Marker* Note(samples::Quantity quantity, double value, std::int64_t steadyMs);
    // A note with its own text at a moment, which may lie before the newest marker.
    const Marker& AddNote(std::string text, std::int64_t steadyMs);

    // Oldest first.
    const std::vector<Marker>& Markers() const { return markers_; }

  private:
    const Marker& Insert(Marker marker);

    // Output, OVP and OCP, as the last seen value: on/tripped or not.
    std::array<std::optional<bool>, 3> known_{};
    std::vector<Marker> markers_;
};

}  // namespace history
