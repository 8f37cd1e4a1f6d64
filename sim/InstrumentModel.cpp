/*
 * Simulates the supply behind the command table: it holds the settings, the latched trips, the
 * status and enable registers, the error queue and the save slots. Every change that can affect
 * the output calls updateOutput, which recomputes voltage and current against a resistive load or
 * a battery cell and latches a protection trip. The parameter helpers parse text, push SCPI errors
 * and, through pushError, set the matching event status bit. statusByte gathers the registers into
 * one summary byte.
 */
#include "sim/InstrumentModel.h"

#include <algorithm>
#include <cmath>

#include "sim/ScpiSyntax.h"

namespace sim {
namespace {

// A protection trips only when its level is exceeded by more than rounding noise.
constexpr double kTripMargin = 1e-9;

// Bits of the standard event status register.
constexpr int kEsrDeviceError = 8;
// Event status register bit 4, set for error codes -200 to -299.
constexpr int kEsrExecutionError = 16;
constexpr int kEsrCommandError = 32;
// Operation condition bits: the protections' trip states.
constexpr int kOperOvpTripped = 1;  // bit 0
constexpr int kOperOcpTripped = 2;  // bit 1

}  // namespace

// A battery replaces the resistive load only when a positive capacity is given; the output is
// computed once so that state() is consistent before the first command.
InstrumentModel::InstrumentModel(const SimOptions& options)
    : noise_(options.noise), noiseSource_(options.seed) {
    state_.loadOhms = options.loadOhms;
    if (options.batteryAh > 0) {
        battery_.emplace(options.batteryAh, options.batteryOhms);
    }
    state_.line = options.line;
    slots_.fill(Settings{});
    updateOutput();
}

InstrumentState InstrumentModel::state() const {
    InstrumentState copy = state_;
    // The count comes from the separate error queue and is filled in on the copy, so the stored
    // state never holds a stale count.
    copy.errorCount = static_cast<int>(errors_.size());
    return copy;
}

void InstrumentModel::setLoadOhms(double ohms) {
    // A zero, negative or non-finite resistance is ignored; it would otherwise be a divisor in
    // updateOutput.
    if (std::isfinite(ohms) && ohms > 0) {
        state_.loadOhms = ohms;
        updateOutput();
    }
}

void InstrumentModel::elapse(double seconds) {
    // Charge uses the present output current, so with the output off (0 A) the cell does not fill.
    if (battery_ && seconds > 0) {
        battery_->Charge(state_.outputCurrent, seconds);
        updateOutput();
    }
}

void InstrumentModel::pushError(const ScpiErrorCode& error) {
    errors_.push(error.code, error.message);
    // The code's hundred picks the bit: -113 sets the command error bit 32, -222 the execution
    // error bit 16, any other code the device error bit 8.
    if (error.code <= -100 && error.code > -200) {
        eventStatus_ |= kEsrCommandError;
    } else if (error.code <= -200 && error.code > -300) {
        eventStatus_ |= kEsrExecutionError;
    } else {
        eventStatus_ |= kEsrDeviceError;
    }
}

std::optional<double> InstrumentModel::numberParam(const std::string& text, double max,
                                                   double def) {
    const std::optional<double> value = parseNumeric(text, {0, max, def});
    if (!value) {
        pushError(kDataTypeError);
        return std::nullopt;
    }
    // A negative value is an error, while a value above the maximum is cut to it without error:
    // with max 30, "35" gives 30.
    if (*value < 0) {
        pushError(kDataOutOfRange);
        return std::nullopt;
    }
    return std::min(*value, max);
}

std::optional<bool> InstrumentModel::onOffParam(const Params& params) {
    const std::optional<bool> value = parseOnOff(params.at(0));
    if (!value) {
        pushError(kIllegalParameterValue);
    }
    return value;
}

std::optional<int> InstrumentModel::slotParam(const Params& params) {
    const std::optional<long> slot = parseWholeNumber(params.at(0));
    // Slots run from 0 to kSlots - 1; a missing number and one out of range both give a
    // data-out-of-range error.
    if (!slot || *slot < 0 || *slot >= kSlots) {
        pushError(kDataOutOfRange);
        return std::nullopt;
    }
    return static_cast<int>(*slot);
}

InstrumentModel::Reply InstrumentModel::numberQuery(const Params& params, double value,
                                                    double max) {
    if (params.empty()) {
        return formatFixed3(value);
    }
    // On a query, DEF reports the present value, while MIN and MAX report 0 and the maximum.
    const std::optional<double> keyword = parseNumberKeyword(params[0], {0, max, value});
    if (!keyword) {
        pushError(kIllegalParameterValue);  // only MIN, MAX or DEF may follow
        return std::nullopt;
    }
    return formatFixed3(*keyword);
}

InstrumentModel::Reply InstrumentModel::onOffSetting(const Params& params, bool& target) {
    if (const std::optional<bool> on = onOffParam(params)) {
        target = *on;
        // Recomputed even when the flag does not affect the output, which is harmless because the
        // same inputs give the same result.
        updateOutput();
    }
    return std::nullopt;
}

InstrumentModel::Reply InstrumentModel::wholeSetting(const Params& params, long min, long max,
                                                     int& target) {
    const std::optional<long> value = parseWholeNumber(params.at(0));
    if (!value) {
        pushError(kDataTypeError);
    } else if (*value < min || *value > max) {
        pushError(kDataOutOfRange);
    } else {
        target = static_cast<int>(*value);
    }
    return std::nullopt;
}

void InstrumentModel::clampSetpoints() {
    Settings& s = state_.settings;
    s.voltage = std::clamp(s.voltage, 0.0, maxVoltage(s.range));
    s.current = std::clamp(s.current, 0.0, maxCurrent(s.range));
    s.ovpLevel = std::clamp(s.ovpLevel, 0.0, kOvpMax);
    s.ocpLevel = std::clamp(s.ocpLevel, 0.0, kOcpMax);
}

void InstrumentModel::updateOutput() {
    Settings& s = state_.settings;
    const double ohms = state_.loadOhms;
    // Cleared first, so an off output and an early return both leave zero volts and zero amps.
    state_.outputVoltage = 0;
    state_.outputCurrent = 0;
    state_.constantCurrent = false;
    if (!s.output) {
        return;
    }
    double volts = 0;
    double amps = 0;
    if (battery_) {
        const BatteryCell::Operating operating = battery_->Drive(s.voltage, s.current);
        state_.constantCurrent = operating.constantCurrent;
        volts = operating.volts;
        amps = operating.amps;
    } else {
        // The supply holds its voltage unless the load would draw more than the current
        // setpoint; then it holds the current and the voltage falls to I x R.
        const double limitedVoltage = s.current * ohms;
        state_.constantCurrent = limitedVoltage < s.voltage;
        volts = std::min(s.voltage, limitedVoltage);
        amps = volts / ohms;
    }
    // Each protection checks only its own quantity, and only while it is enabled.
    const bool ovpExceeded = s.ovpEnabled && volts > s.ovpLevel + kTripMargin;
    const bool ocpExceeded = s.ocpEnabled && amps > s.ocpLevel + kTripMargin;
    if (ovpExceeded || ocpExceeded) {
        // A trip switches the output off and stays latched until its clear command.
        state_.ovpTripped = state_.ovpTripped || ovpExceeded;
        state_.ocpTripped = state_.ocpTripped || ocpExceeded;
        // The output stays at zero because the function returns before assigning the computed
        // values.
        s.output = false;
        state_.constantCurrent = false;
        return;
    }
    state_.outputVoltage = volts;
    state_.outputCurrent = amps;
}

bool InstrumentModel::tripLatched() const {
    return state_.ovpTripped || state_.ocpTripped;
}

InstrumentModel::Reply InstrumentModel::outputSetting(const Params& params) {
    const std::optional<bool> on = onOffParam(params);
    if (!on) {
        return std::nullopt;
    }
    // Switching off is always allowed; only switching on is refused while a trip is latched.
    if (*on && tripLatched()) {
        // As on a bench supply, a tripped protection is cleared before the output runs again.
        pushError(kSettingsConflict);
        return std::nullopt;
    }
    state_.settings.output = *on;
    updateOutput();
    return std::nullopt;
}

void InstrumentModel::recall(int slot) {
    state_.settings = slots_.at(static_cast<std::size_t>(slot));
    state_.lastSlot = slot;
    // The slot's other settings load; a latched trip keeps the output off all the same.
    if (tripLatched()) {
        state_.settings.output = false;
    }
    clampSetpoints();
    updateOutput();
}

void InstrumentModel::reset() {
    state_.settings = Settings{};
    state_.ovpTripped = false;
    state_.ocpTripped = false;
    // The steps are restored here because they live outside Settings and the assignment above does
    // not reset them.
    voltageStep_ = 0.1;
    currentStep_ = 0.1;
    updateOutput();
}

int InstrumentModel::operationCondition() const {
    return (state_.ovpTripped ? kOperOvpTripped : 0) | (state_.ocpTripped ? kOperOcpTripped : 0);
}

int InstrumentModel::questionableCondition() const {
    // Bit 0: the output cannot hold its voltage setpoint (constant-current operation).
    return state_.constantCurrent ? 1 : 0;
}

// Status byte bits: 4 while errors wait, 8 for enabled questionable bits, 32 for enabled events,
// 128 for enabled operation bits, and 64 when any of these is enabled by *SRE; pending errors with
// *SRE 4 give 4 | 64 = 68.
int InstrumentModel::statusByte() const {
    int byte = 0;
    if (errors_.size() > 0) {
        byte |= 4;
    }
    if ((questionableCondition() & quesEnable_) != 0) {
        byte |= 8;
    }
    if ((eventStatus_ & eventEnable_) != 0) {
        byte |= 32;
    }
    if ((operationCondition() & operEnable_) != 0) {
        byte |= 128;
    }
    if ((byte & serviceEnable_) != 0) {
        byte |= 64;
    }
    return byte;
}

double InstrumentModel::measured(double value) {
    // Zero stays exact, so an off output always reads 0.000.
    if (noise_ == 0 || value == 0) {
        return value;
    }
    std::uniform_real_distribution<double> spread(-noise_, noise_);
    // The noise is relative: with noise 0.01, 5 V reads between 4.95 and 5.05.
    return value * (1.0 + spread(noiseSource_));
}

}  // namespace sim
