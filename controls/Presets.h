#pragma once
// The eight preset buttons of the setpoint group, btn3 to btn10 in two rows of four: the
// caption each shows and the setpoint it sets. The main window makes the buttons from this
// table and the preset action takes its value from it, so a caption never says one value
// while its button sets another. The captions are shown exactly as written ("5.0V" sets 5).

#include <array>

namespace controls {

enum class PresetSetpoint { Voltage, Current };  // edt1 or edt2

struct Preset {
    const char* name;  // the button's object name
    const char* caption;
    PresetSetpoint setpoint;
    double value;
};

// In button order: index 0 is btn3.
inline constexpr std::array<Preset, 8> kPresets = {{
    {"btn3", "1.2V", PresetSetpoint::Voltage, 1.2},
    {"btn4", "3.3V", PresetSetpoint::Voltage, 3.3},
    {"btn5", "5.0V", PresetSetpoint::Voltage, 5},
    {"btn6", "24V", PresetSetpoint::Voltage, 24},
    {"btn7", "0.2A", PresetSetpoint::Current, 0.2},
    {"btn8", "0.5A", PresetSetpoint::Current, 0.5},
    {"btn9", "1A", PresetSetpoint::Current, 1},
    {"btn10", "3A", PresetSetpoint::Current, 3},
}};

}  // namespace controls
