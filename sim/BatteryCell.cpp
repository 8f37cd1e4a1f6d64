/*
 * Models the simulated supply's battery load: open-circuit voltage from charge, drive current
 * through the internal resistance, and charge accumulated in ampere-hours.
 */
#include "sim/BatteryCell.h"

#include <algorithm>

namespace sim {

double BatteryCell::OpenCircuitVoltage() const {
    // Clamped so that a full cell reads 4.2 V; a 2 Ah cell holding 1 Ah reads 3.0 + 1.2 x 0.5 =
    // 3.6 V.
    const double filled = std::clamp(chargeAh_ / capacityAh_, 0.0, 1.0);
    return kEmptyVolts + (kFullVolts - kEmptyVolts) * filled;
}

BatteryCell::Operating BatteryCell::Drive(double voltage, double currentLimit) const {
    const double cell = OpenCircuitVoltage();
    const double wanted = (voltage - cell) / ohms_;
    Operating operating;
    operating.constantCurrent = wanted > currentLimit;
    // A setpoint below the cell's voltage gives a negative wanted current, clamped to 0, so the
    // supply never sinks current.
    operating.amps = std::clamp(wanted, 0.0, std::max(currentLimit, 0.0));
    operating.volts = cell + operating.amps * ohms_;
    return operating;
}

void BatteryCell::Charge(double amps, double seconds) {
    if (amps > 0 && seconds > 0) {
        // Seconds are turned into hours; 1 A for 1800 s adds 0.5 Ah.
        chargeAh_ = std::min(capacityAh_, chargeAh_ + amps * seconds / 3600.0);
    }
}

}  // namespace sim
