#pragma once
// A lithium cell as the simulated supply's load: its open-circuit voltage rises with its
// charge in a straight line from 3.0 V (empty) to 4.2 V (full), behind an internal
// resistance. Charging it at constant current and then constant voltage lets the current
// fall as the cell fills, as a real charge ends. The cell only takes charge; the supply
// does not sink current.

namespace sim {

class BatteryCell {
  public:
    static constexpr double kEmptyVolts = 3.0;
    static constexpr double kFullVolts = 4.2;

    // capacityAh above 0; ohms above 0.
    BatteryCell(double capacityAh, double ohms) : capacityAh_(capacityAh), ohms_(ohms) {}

    double OpenCircuitVoltage() const;
    double Ohms() const { return ohms_; }
    double ChargeAh() const { return chargeAh_; }

    // What a supply set to voltage and current limit drives into the cell: the current
    // (0 when the setpoint is not above the cell's voltage) and the terminal voltage; and
    // whether the current limit holds it.
    struct Operating {
        double volts = 0;
        double amps = 0;
        bool constantCurrent = false;
    };
    Operating Drive(double voltage, double currentLimit) const;

    // amps flowed into the cell for seconds; the charge stops at full.
    void Charge(double amps, double seconds);

  private:
    double capacityAh_;
    double ohms_;
    double chargeAh_ = 0;
};

}  // namespace sim
