#pragma once
// Whether the supply regulates its voltage (CV) or its current (CC), judged from what it
// reports: with the output on, a measured voltage at its setpoint is constant voltage; a
// measured current at its setpoint while the voltage stays below its own is constant
// current. Anything else (the output off, the link not live, a value not reported, or both
// below their setpoints while the output settles) is Unknown, shown as nothing.
//
// "At its setpoint" allows the instrument's measuring error and its three decimals:
// 10 mV + 0.5 % of the setpoint for the voltage, 10 mA + 0.5 % for the current (5 V: 35 mV,
// 1 A: 15 mA). The voltage is judged first, so a load that draws exactly the current
// setpoint at the voltage setpoint reads CV.

#include <QString>
#include <optional>

struct InstrumentState;

enum class RegulationMode { Unknown, CV, CC };

// The readings the judgement takes; the output off or any value missing gives Unknown.
struct RegulationInputs {
    std::optional<bool> outputOn;
    std::optional<double> voltage;  // measured
    std::optional<double> current;  // measured
    std::optional<double> voltageSetpoint;
    std::optional<double> currentSetpoint;
};

RegulationMode JudgeRegulation(const RegulationInputs& inputs);
// From the session's snapshot: Unknown unless the link is live.
RegulationMode JudgeRegulation(const InstrumentState& state);

// "CV", "CC", or "" for Unknown.
QString RegulationText(RegulationMode mode);
// The same as plain text, for writers that do without Qt.
const char* RegulationWord(RegulationMode mode);
