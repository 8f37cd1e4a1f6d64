#pragma once
// The moments the output was switched or a protection tripped, read from the state samples
// changing value, for the chart's markers and the exported file.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "session/MeasurementSamples.h"

namespace trend {

enum class MarkerKind : std::uint8_t { OutputOn, OutputOff, OvpTripped, OcpTripped };

struct Marker {
    std::int64_t steadyMs = 0;
    MarkerKind kind = MarkerKind::OutputOn;

    friend bool operator==(const Marker&, const Marker&) = default;
};

// Short English label for the chart and the file.
std::string_view MarkerText(MarkerKind kind);
// Whether a marker reports a fault (drawn in the trip lamps' red) rather than an operation.
constexpr bool IsTrip(MarkerKind kind) {
    return kind == MarkerKind::OvpTripped || kind == MarkerKind::OcpTripped;
}

class MarkerLog {
  public:
    // A state sample: a change from the value known before makes a marker. The first value
    // seen is only remembered (the output may have been on long before the panel looked), and
    // so is a value across a gap, so a reconnect that finds the same state marks nothing.
    void Note(samples::Quantity quantity, double value, std::int64_t steadyMs);

    const std::vector<Marker>& Markers() const { return markers_; }

  private:
    // Output, OVP and OCP, as the last seen value: on/tripped or not.
    std::array<std::optional<bool>, 3> known_{};
    std::vector<Marker> markers_;
};

}  // namespace trend
