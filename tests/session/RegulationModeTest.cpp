// The regulation mode judged from what the instrument reports: over the simulated
// instrument's load model (its measured answers, with a measuring noise), and at the edges
// of the tolerance, with the output off and with the link not live.
#include <gtest/gtest.h>

#include <string>

#include "session/InstrumentState.h"
#include "session/RegulationMode.h"
#include "sim/InstrumentModel.h"

namespace {

// Reads one query's reply from the model as a number. A missing reply fails the check, names the
// query and yields 0 so the readings can go on; text that is not a number makes std::stod throw.
double Answer(sim::InstrumentModel& model, const char* query) {
    const std::optional<std::string> answer = model.execute(query);
    EXPECT_TRUE(answer.has_value()) << query;
    return answer ? std::stod(*answer) : 0;
}

// The instrument's state as the panel would hold it after a polling cycle.
InstrumentState Reported(sim::InstrumentModel& model) {
    // Builds the state a panel would hold after one polling cycle. The link is set Live so that
    // only the readings decide the mode. The output counts as on only when :OUTP? answers exactly
    // "ON", and the setpoints are read back from :VOLT? and :CURR? rather than taken from the
    // :APPL line.
    InstrumentState state;
    state.link = LinkState::Live;
    state.outputOn = model.execute(":OUTP?") == std::optional<std::string>("ON");
    const double voltage = Answer(model, ":MEAS?");
    const double current = Answer(model, ":MEAS:CURR?");
    state.voltage = MeasuredValue{voltage, {}};
    state.current = MeasuredValue{current, {}};
    state.voltageSetpoint = Answer(model, ":VOLT?");
    state.currentSetpoint = Answer(model, ":CURR?");
    return state;
}

// Worked cases. 10 ohm at 5 V draws 0.5 A, under the 1 A limit, so the voltage holds: CV. 1 ohm
// held at 1 A gives 1 V: CC. 5 ohm reaches both setpoints at once and is expected as CV. 100 ohm
// at 24 V would need 0.24 A, over 0.1 A: CC.
TEST(RegulationMode, JudgedOverTheSimulatorsLoadModel) {
    struct Case {
        const char* name;
        double ohms;
        const char* apply;
        bool outputOn;
        RegulationMode mode;
    };
    const Case cases[] = {
        {"10 ohm at 5 V, 1 A: 0.5 A drawn", 10, ":APPL 5,1", true, RegulationMode::CV},
        {"1 ohm at 5 V, 1 A: 1 V held", 1, ":APPL 5,1", true, RegulationMode::CC},
        {"5 ohm at 5 V, 1 A: both at their setpoints", 5, ":APPL 5,1", true, RegulationMode::CV},
        {"1 ohm at 5 V, 1 A, output off", 1, ":APPL 5,1", false, RegulationMode::Unknown},
        {"100 ohm at 24 V, 0.1 A", 100, ":APPL 24,0.1", true, RegulationMode::CC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimOptions options;
        options.noise = 0.001;  // +-0.1 %, well inside the tolerance
        sim::InstrumentModel model(options);
        model.setLoadOhms(c.ohms);
        model.execute(c.apply);
        model.execute(c.outputOn ? ":OUTP ON" : ":OUTP OFF");
        // Twenty readings, each with fresh noise, so the judgement must hold for every noisy
        // reading and not just a lucky one.
        for (int reading = 0; reading < 20; ++reading) {
            const InstrumentState state = Reported(model);
            EXPECT_EQ(JudgeRegulation(state), c.mode)
                << state.voltage->value << " V, " << state.current->value << " A";
        }
    }
}

// Each case's inputs read as output on, voltage, current, voltage setpoint and current setpoint.
// 5.5 V with the current at its 1 A setpoint is still Unknown, so a voltage over its setpoint
// rules out either mode.
TEST(RegulationMode, ToleranceOutputAndLink) {
    struct Case {
        const char* name;
        RegulationInputs inputs;
        RegulationMode mode;
    };
    // Setpoints 5 V and 1 A: the voltage is at its setpoint within 35 mV, the current within
    // 15 mA.
    const Case cases[] = {
        {"voltage 34 mV low", {true, 4.966, 0.2, 5, 1}, RegulationMode::CV},
        {"voltage 36 mV low, current not at its setpoint",
         {true, 4.964, 0.2, 5, 1},
         RegulationMode::Unknown},
        {"current 14 mA low", {true, 0.9, 0.986, 5, 1}, RegulationMode::CC},
        {"current 16 mA low", {true, 0.9, 0.984, 5, 1}, RegulationMode::Unknown},
        {"voltage above its setpoint", {true, 5.5, 1, 5, 1}, RegulationMode::Unknown},
        {"output off", {false, 5, 0.5, 5, 1}, RegulationMode::Unknown},
        {"output not reported", {std::nullopt, 5, 0.5, 5, 1}, RegulationMode::Unknown},
        {"no current measured", {true, 5, std::nullopt, 5, 1}, RegulationMode::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JudgeRegulation(c.inputs), c.mode) << c.name;
    }
    // A state that judges CV when live, with 5 V at its 5 V setpoint and 0.5 A under 1 A, so only
    // the link state differs across the loop.
    InstrumentState state;
    state.outputOn = true;
    state.voltage = MeasuredValue{5, {}};
    state.current = MeasuredValue{0.5, {}};
    state.voltageSetpoint = 5;
    state.currentSetpoint = 1;
    for (const LinkState link : {LinkState::Silent, LinkState::Lost, LinkState::Disconnected}) {
        state.link = link;
        EXPECT_EQ(JudgeRegulation(state), RegulationMode::Unknown);
    }
    // Once the link is back to Live, the same state reads "CV". This also checks that Unknown has
    // empty text.
    state.link = LinkState::Live;
    EXPECT_EQ(RegulationText(JudgeRegulation(state)), "CV");
    EXPECT_EQ(RegulationText(RegulationMode::CC), "CC");
    EXPECT_EQ(RegulationText(RegulationMode::Unknown), "");
}

}  // namespace
