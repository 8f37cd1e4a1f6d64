/*
 * Judges constant voltage or constant current by comparing each measurement with its setpoint
 * within an absolute plus relative tolerance. The InstrumentState overload adds the live-link
 * condition and passes only the measured values, and the word functions name the result.
 */
#include "session/RegulationMode.h"

#include <cmath>

#include "session/InstrumentState.h"

namespace {

constexpr double kAbsoluteTolerance = 0.01;
constexpr double kRelativeTolerance = 0.005;

double Tolerance(double setpoint) {
    return kAbsoluteTolerance + kRelativeTolerance * std::fabs(setpoint);
}

}  // namespace

RegulationMode JudgeRegulation(const RegulationInputs& in) {
    // An output state not yet reported counts as off.
    if (!in.outputOn.value_or(false) || !in.voltage || !in.current || !in.voltageSetpoint ||
        !in.currentSetpoint) {
        return RegulationMode::Unknown;
    }
    const double voltageTolerance = Tolerance(*in.voltageSetpoint);
    if (std::fabs(*in.voltage - *in.voltageSetpoint) <= voltageTolerance) {
        return RegulationMode::CV;
    }
    // With setpoints of 12 V and 2 A, the tolerances are 70 mV and 20 mA: 9 V with 2.01 A gives
    // CC, while 12.5 V gives Unknown.
    if (*in.voltage < *in.voltageSetpoint - voltageTolerance &&
        std::fabs(*in.current - *in.currentSetpoint) <= Tolerance(*in.currentSetpoint)) {
        return RegulationMode::CC;
    }
    return RegulationMode::Unknown;
}

RegulationMode JudgeRegulation(const InstrumentState& state) {
    if (state.link != LinkState::Live) {
        return RegulationMode::Unknown;
    }
    const auto value = [](const std::optional<MeasuredValue>& measured) {
        return measured ? std::optional<double>(measured->value) : std::nullopt;
    };
    return JudgeRegulation({state.outputOn, value(state.voltage), value(state.current),
                            state.voltageSetpoint, state.currentSetpoint});
}

const char* RegulationWord(RegulationMode mode) {
    switch (mode) {
        case RegulationMode::CV:
            return "CV";
        case RegulationMode::CC:
            return "CC";
        case RegulationMode::Unknown:
            break;
    }
    // Unknown is the empty string, so it shows as nothing.
    return "";
}

QString RegulationText(RegulationMode mode) {
    return QString::fromLatin1(RegulationWord(mode));
}
