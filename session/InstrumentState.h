#pragma once
// What the instrument has reported, as one plain value: a sequencer, a script or a check can
// know the instrument without reading a widget. The dispatcher fills it in the same step in
// which it writes the controls, from the same replies, so it mirrors what was applied: a
// level the instrument reported, never what an operator typed into an edit. Each field is
// empty until the instrument has reported it in this session's run of the panel.

#include <QString>
#include <optional>

#include "session/LinkHealth.h"
#include "session/MeasurementSamples.h"

// A measured value and when it was taken.
struct MeasuredValue {
    double value = 0;
    samples::SampleTime time;
};

struct InstrumentState {
    // "*IDN?" and ":SYST:VERS?", as they came, line end included.
    std::optional<QString> identification;
    std::optional<QString> scpiVersion;

    // ":APPL?" (also read back after each setting), and the maxima the instrument allows.
    std::optional<double> voltageSetpoint;
    std::optional<double> currentSetpoint;
    std::optional<double> voltageMaximum;
    std::optional<double> currentMaximum;

    // Over-voltage and over-current protection: level, its maximum, switch, trip.
    std::optional<double> ovpLevel;
    std::optional<double> ovpMaximum;
    std::optional<bool> ovpEnabled;
    std::optional<bool> ovpTripped;
    std::optional<double> ocpLevel;
    std::optional<double> ocpMaximum;
    std::optional<bool> ocpEnabled;
    std::optional<bool> ocpTripped;

    std::optional<bool> outputOn;
    // ":VOLT:RANG?" without its line end: "LOW" or "HIGH" as the instrument words it.
    std::optional<QString> range;
    // ":SYST:MEM?": the memory slot in use.
    std::optional<int> memorySlot;

    // The last measured values; an overload or a reply that was no number leaves the field
    // empty, since the instrument measured nothing it could say.
    std::optional<MeasuredValue> voltage;
    std::optional<MeasuredValue> current;
    std::optional<MeasuredValue> power;

    // Whether what is above is still the instrument's: only while Live do the measurements
    // keep coming.
    LinkState link = LinkState::Disconnected;
};
