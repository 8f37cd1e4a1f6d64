#pragma once
// What the instrument measured and reported, as timestamped samples for whoever keeps a
// history (the trend chart, its counters, the recorder), so none of them reads a widget.
// The dispatcher publishes each value it accepted; nothing is published while the link is
// not live, and the moment it stops being live is published as a gap, so a history never
// joins the values on either side of it.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "session/LinkHealth.h"
#include "session/TickSpan.h"

namespace samples {

enum class Quantity : std::uint8_t {
    Voltage,          // ":MEAS?", volts
    Current,          // ":MEAS:CURR?", amperes
    Power,            // ":MEAS:POW?", watts
    OutputOn,         // ":OUTP?", 1 on, 0 off
    OvpTripped,       // ":VOLT:PROT:TRIP?" or ":STAT:OPER?", 1 tripped
    OcpTripped,       // ":CURR:PROT:TRIP?" or ":STAT:OPER?", 1 tripped
    VoltageSetpoint,  // ":APPL?" (also read back after each setting), volts
    CurrentSetpoint,  // the same, amperes
};
inline constexpr std::size_t kQuantityCount = 8;

constexpr std::size_t IndexOf(Quantity quantity) {
    return static_cast<std::size_t>(quantity);
}

// A measured quantity (voltage, current, power) is only valid when it was taken; a state or
// setpoint holds until the instrument or the operator changes it.
constexpr bool IsMeasurement(Quantity quantity) {
    return quantity == Quantity::Voltage || quantity == Quantity::Current ||
           quantity == Quantity::Power;
}

// The latest value of each quantity, by IndexOf; empty while not known.
using QuantityValues = std::array<std::optional<double>, kQuantityCount>;

// Empties the measurements (voltage, current, power), keeping states and setpoints: what
// was measured before a gap or a finished cycle is not what the instrument measures next.
void ForgetMeasurements(QuantityValues& values);

// When a sample was taken: the steady time for spacing (never jumps; milliseconds since an
// arbitrary start, not wrapping), the wall-clock time for display and files (milliseconds
// since 1970 UTC; may jump when the system clock is set).
struct SampleTime {
    std::int64_t steadyMs = 0;
    std::int64_t wallMs = 0;
};

struct Sample {
    Quantity quantity = Quantity::Voltage;
    double value = 0;
    SampleTime time;
};

// Why the link stopped being live.
enum class GapReason : std::uint8_t {
    Disconnected,  // the operator disconnected
    Silent,        // the instrument stopped answering
    Unreadable,    // its replies could not be read
    Late,          // its replies came only after the next command went out
    Lost,          // the serial device went away or failed
};

// Short English text for a gap, as a recording's comment row gives it.
std::string_view GapReasonText(GapReason reason);

class SampleObserver {
  public:
    virtual ~SampleObserver() = default;
    virtual void OnSample(const Sample& sample) = 0;
    // The link stopped being live at this time; no samples come until it is live again.
    virtual void OnGap(GapReason reason, SampleTime time) = 0;
    // One polling cycle ended with the last of its measurements (":MEAS:POW?").
    virtual void OnCycleComplete(SampleTime time) = 0;
};

// Hands the dispatcher's values to the observers. Lives on the GUI thread with the
// dispatcher; observers are not owned and must remove themselves before they go.
class SamplePublisher {
  public:
    void AddObserver(SampleObserver* observer);
    void RemoveObserver(SampleObserver* observer);

    // A value the dispatcher accepted. Remembered always; given to the observers only while
    // the link is live.
    void Publish(Quantity quantity, double value);
    // The dispatcher read the reply that ends a polling cycle.
    void CycleComplete();

    // The link's health changed. Leaving Live publishes a gap; coming back publishes the
    // remembered states and setpoints at once, so an observer starts again from what the
    // panel knows, while measurements wait for the next reading.
    void LinkStateChanged(LinkState state);
    bool Live() const { return live_; }

    // The latest value of a quantity, live or not, since the publisher was made.
    std::optional<double> Latest(Quantity quantity) const { return latest_[IndexOf(quantity)]; }

    // Now, on the platform clock: steady time unwrapped from the 32-bit tick count.
    SampleTime Now();

  private:
    std::vector<SampleObserver*> observers_;
    QuantityValues latest_{};
    bool live_ = false;
    SteadyTicks steady_;
};

// The gap reason for a state that is not live.
GapReason GapReasonFor(LinkState state);

}  // namespace samples
