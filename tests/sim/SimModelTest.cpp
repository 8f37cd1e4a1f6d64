// The supply's behaviour as a user sees it over the line: settings change what queries
// report, the load gives constant-voltage or constant-current operation, protections trip,
// memory slots round-trip, ranges clamp.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "sim/InstrumentModel.h"
#include "tests/sim/SimSession.h"

namespace {

using simtest::SimSession;

// Sends each line in list order, one send per line, so a case can hold its setup as plain data; no
// reply is read here, so only lines that answer nothing belong in the list.
void sendAll(SimSession& session, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        session.send(line);
    }
}

// Each case sets one value and reads it back: ":VOLT 20" in the low range reads 18.000, ":VOLT
// +1.2346" reads 1.235 after rounding to three decimals, and ":APPL 12" keeps the current at its
// default 1.000.
TEST(SimModel, SettingsChangeWhatQueriesReportAndAnswerNothing) {
    const struct {
        const char* setting;
        const char* query;
        const char* answer;
    } cases[] = {
        {":VOLT 12.5", ":VOLT?", "12.500\n"},
        {":VOLT 20", ":VOLT?", "18.000\n"},  // clamped to the low range
        {":VOLT MAX", ":VOLT?", "18.000\n"},
        {":VOLT +1.2346", ":VOLT?", "1.235\n"},
        {":VOLT UP", ":VOLT?", "5.100\n"},
        {":CURR 0.25", ":CURR?", "0.250\n"},
        {":CURR 5", ":CURR?", "3.000\n"},
        {":APPL 1.2,0.5", ":APPL?", "1.200,0.500\n"},
        {":APPL 12", ":APPL?", "12.000,1.000\n"},
        {":OUTP ON", ":OUTP?", "ON\n"},
        {":OUTP 1", ":OUTP?", "ON\n"},
        {":VOLT:PROT 30", ":VOLT:PROT?", "30.000\n"},
        {":VOLT:PROT 50", ":VOLT:PROT?", "39.600\n"},
        {":CURR:PROT 2.5", ":CURR:PROT?", "2.500\n"},
        {":CURR:PROT:STAT ON", ":CURR:PROT:STAT?", "ON\n"},
        {":VOLT:PROT:STAT on", ":VOLT:PROT:STAT? ", "ON\n"},
        {":VOLT:RANG High", ":VOLT:RANG?", "HIGH\n"},
        {":VOLT:RANG HIGH", ":VOLT? MAX", "36.000\n"},
        {":VOLT:RANG HIGH", ":CURR? MAX", "1.500\n"},
        {":HOTK ON", ":HOTK?", "ON\n"},
        {"*ESE 32", "*ESE?", "+32\n"},
        {":STAT:OPER:ENAB 3", ":STAT:OPER:ENAB?", "+3\n"},
        {":SYST:AUTO:CYCL 5", ":SYST:AUTO:CYCL?", "5\n"},
        {":SYST:BEEP:STAT OFF", ":SYST:BEEP:STAT?", "OFF\n"},
    };
    // A fresh session per case keeps one setting from carrying into the next case; ":VOLT UP"
    // reads 5.100 only because every case starts from the default 5 V.
    for (const auto& c : cases) {
        SimSession session;
        ASSERT_TRUE(session.ok()) << session.error;
        session.send(c.setting);
        EXPECT_EQ(session.ask(c.query), c.answer) << c.setting;
        // The query is the only line in a case that gets an answer, so a single answer sent shows
        // that the setting itself answered nothing.
        EXPECT_EQ(session.instrument.answersSent().size(), 1u) << c.setting;
        // Out-of-range values such as ":CURR 5" are clamped without adding an entry to the error
        // count.
        EXPECT_EQ(session.instrument.state().errorCount, 0) << c.setting;
    }
}

TEST(SimModel, SwitchingTheRangeClampsTheSetpoints) {
    SimSession session;
    ASSERT_TRUE(session.ok()) << session.error;
    // In the high range 30 V and 1.2 A both fit; returning to the low range clamps the voltage to
    // 18 V and leaves 1.2 A, which fits either range.
    sendAll(session, {":VOLT:RANG HIGH", ":APPL 30,1.2", ":VOLT:RANG LOW"});
    EXPECT_EQ(session.ask(":APPL?"), "18.000,1.200\n");
    // 2.5 A fits the low range's 3 A ceiling but not the high range's 1.5 A, so this switch clamps
    // the current and leaves the voltage.
    sendAll(session, {":CURR 2.5", ":VOLT:RANG HIGH"});
    EXPECT_EQ(session.ask(":APPL?"), "18.000,1.500\n");
    EXPECT_EQ(session.instrument.state().settings.range, sim::VoltageRange::High);
}

// The smaller of the current setpoint and the voltage setpoint over the load decides the mode: at
// 10 ohm, 5 V draws 0.5 A under the 1 A limit (constant voltage), while 12 V would draw 1.2 A, so
// 0.5 A holds at 5 V (constant current).
TEST(SimModel, LoadGivesConstantVoltageOrConstantCurrent) {
    const struct {
        double ohms;
        const char* apply;
        const char* volts;
        const char* amps;
        const char* watts;
        const char* questionable;  // bit 0: constant current
    } cases[] = {
        {10, ":APPL 5,1", "5.000\n", "0.500\n", "2.500\n", "+0\n"},
        {10, ":APPL 12,0.5", "5.000\n", "0.500\n", "2.500\n", "+1\n"},
        {2, ":APPL 5,3", "5.000\n", "2.500\n", "12.500\n", "+0\n"},
        {2, ":APPL 5,2", "4.000\n", "2.000\n", "8.000\n", "+1\n"},
        {1000, ":APPL 18,3", "18.000\n", "0.018\n", "0.324\n", "+0\n"},
    };
    // At 2 ohm, 5 V would draw 2.5 A; with a 2 A limit the current holds at 2 A, the voltage falls
    // to 2 A x 2 ohm = 4 V, and the power is 8 W with bit 0 set.
    for (const auto& c : cases) {
        SimSession session;
        ASSERT_TRUE(session.ok()) << session.error;
        // The load is set on the instrument directly, before any line is sent, so it is in force
        // when the output comes on.
        session.instrument.setLoadOhms(c.ohms);
        sendAll(session, {c.apply, ":OUTP ON"});
        EXPECT_EQ(session.ask(":MEAS?"), c.volts) << c.ohms << " " << c.apply;
        EXPECT_EQ(session.ask(":MEAS:CURR?"), c.amps) << c.ohms << " " << c.apply;
        EXPECT_EQ(session.ask(":MEAS:POW?"), c.watts) << c.ohms << " " << c.apply;
        EXPECT_EQ(session.ask(":STAT:QUES:COND?"), c.questionable) << c.ohms << " " << c.apply;
        // With the output off both readings fall to exactly zero, whatever load and setpoints the
        // case used.
        session.send(":OUTP OFF");
        EXPECT_EQ(session.ask(":MEAS?"), "0.000\n");
        EXPECT_EQ(session.ask(":MEAS:CURR?"), "0.000\n");
    }
}

// The load comes from the options alone, with no command: 8 V over 4 ohm draws 2 A, under the 3 A
// setpoint, so the reading is 2.000.
TEST(SimModel, LoadFromOptionsIsInForce) {
    sim::SimOptions options = simtest::fastOptions();
    options.loadOhms = 4;
    SimSession session(options);
    ASSERT_TRUE(session.ok()) << session.error;
    sendAll(session, {":APPL 8,3", ":OUTP ON"});
    EXPECT_EQ(session.ask(":MEAS:CURR?"), "2.000\n");
}

// A constant-current, constant-voltage charge of the battery load: constant current while
// the cell is low, then the cell's voltage rises to the setpoint and the current falls off.
TEST(SimModel, BatteryLoadChargesAtConstantCurrentThenConstantVoltage) {
    // The model is driven directly, without a line, so time passes only through elapse and each
    // execute takes effect at once.
    sim::SimOptions options;
    options.batteryAh = 0.002;
    options.batteryOhms = 0.2;
    sim::InstrumentModel model(options);
    model.execute(":APPL 4.2,1");
    model.execute(":OUTP ON");
    // At switch-on the empty cell takes the whole 1 A setpoint, so the supply starts in constant
    // current.
    EXPECT_DOUBLE_EQ(model.state().outputCurrent, 1.0);
    EXPECT_NEAR(model.state().outputVoltage, 3.2, 1e-9);  // the empty cell's 3 V and 1 A x 0.2
    EXPECT_TRUE(model.state().constantCurrent);
    double lastAmps = 1.0;
    bool sawConstantVoltage = false;
    // 300 steps of 0.1 s cover 30 s; at 1 A the 2 mAh cell holds only 0.002 x 3600 = 7.2
    // ampere-seconds, so most of the run is the tapering constant-voltage phase.
    for (int tenth = 0; tenth < 300; ++tenth) {
        model.elapse(0.1);
        const double amps = model.state().outputCurrent;
        // The current may never rise from one step to the next; the 1e-12 margin only absorbs
        // floating-point rounding between equal steps.
        EXPECT_LE(amps, lastAmps + 1e-12) << "at " << tenth;
        EXPECT_LE(model.state().outputVoltage, 4.2 + 1e-9);
        // Latches true at the first step that leaves constant current and stays true afterwards.
        sawConstantVoltage = sawConstantVoltage || !model.state().constantCurrent;
        lastAmps = amps;
    }
    EXPECT_TRUE(sawConstantVoltage);
    // After 30 s the 2 mAh cell is nearly full and takes almost nothing.
    EXPECT_LT(lastAmps, 0.05);
    // More than 0.0019 Ah is over 95 percent of the 0.002 Ah capacity.
    EXPECT_GT(model.battery()->ChargeAh(), 0.0019);
    model.execute(":OUTP OFF");
    // Ten seconds with the output off must leave the current exactly zero, not merely small.
    model.elapse(10);
    EXPECT_DOUBLE_EQ(model.state().outputCurrent, 0.0);
    // A setpoint below the cell's voltage drives nothing into it; the supply does not sink.
    model.execute(":APPL 3,1");
    model.execute(":OUTP ON");
    EXPECT_DOUBLE_EQ(model.state().outputCurrent, 0.0);
}

// Each case runs over the default 10 ohm load: 12 V there would draw 1.2 A, above a 1 A level, so
// overcurrent trips; the operation status reads +1 for an overvoltage trip and +2 for an
// overcurrent trip.
TEST(SimModel, ExceededProtectionTripsUntilCleared) {
    const struct {
        std::vector<std::string> setup;  // ends with the output switched on
        bool ovpTrips;
        bool ocpTrips;
        const char* operation;
    } cases[] = {
        {{":VOLT:PROT 10", ":VOLT:PROT:STAT ON", ":APPL 12,3", ":OUTP ON"}, true, false, "+1\n"},
        {{":CURR:PROT 1", ":CURR:PROT:STAT ON", ":APPL 12,3", ":OUTP ON"}, false, true, "+2\n"},
        // At the level is not above it.
        {{":VOLT:PROT 12", ":VOLT:PROT:STAT ON", ":APPL 12,3", ":OUTP ON"}, false, false, "+0\n"},
        // A disabled protection never trips.
        {{":VOLT:PROT 1", ":CURR:PROT 0.1", ":APPL 12,3", ":OUTP ON"}, false, false, "+0\n"},
        // In constant current the output voltage, not the setpoint, counts: 0.5 A x 10 ohm.
        {{":VOLT:PROT 6", ":VOLT:PROT:STAT ON", ":APPL 12,0.5", ":OUTP ON"}, false, false, "+0\n"},
        // Lowering the level below the running output trips at once.
        {{":CURR:PROT:STAT ON", ":APPL 5,3", ":OUTP ON", ":CURR:PROT 0.4"}, false, true, "+2\n"},
    };
    for (const auto& c : cases) {
        SimSession session;
        ASSERT_TRUE(session.ok()) << session.error;
        sendAll(session, c.setup);
        // Whether either protection tripped decides the expected output state and whether the
        // clearing steps below run.
        const bool tripped = c.ovpTrips || c.ocpTrips;
        // The label joins the first and third setup lines; every setup has four lines.
        const std::string label = c.setup[0] + " " + c.setup[2];
        EXPECT_EQ(session.ask(":OUTP?"), tripped ? "OFF\n" : "ON\n") << label;
        EXPECT_EQ(session.ask(":VOLT:PROT:TRIP?"), c.ovpTrips ? "ON\n" : "OFF\n") << label;
        EXPECT_EQ(session.ask(":CURR:PROT:TRIP?"), c.ocpTrips ? "ON\n" : "OFF\n") << label;
        EXPECT_EQ(session.ask(":STAT:OPER?"), c.operation) << label;
        if (tripped) {
            // A tripped output measures zero volts even though its setpoints are unchanged.
            EXPECT_EQ(session.ask(":MEAS?"), "0.000\n") << label;
            // The trip state holds until it is cleared; the output stays off.
            EXPECT_EQ(session.ask(":STAT:OPER?"), c.operation) << label;
            // Both clears are sent so whichever protection tripped is reset; the status returns to
            // +0 while the output stays off until it is switched on again.
            sendAll(session, {":VOLT:PROT:CLE", ":CURR:PROT:CLE"});
            EXPECT_EQ(session.ask(":STAT:OPER?"), "+0\n") << label;
            EXPECT_EQ(session.ask(":OUTP?"), "OFF\n") << label;
        }
    }
}

// A trip latches the output off: switching it on is refused with an execution error until
// the trip is cleared. Each protection trips, then its cause goes (the level is raised).
TEST(SimModel, TripLatchesTheOutputOffUntilCleared) {
    // Every case below runs once for each protection, so nine cases give eighteen fresh sessions.
    const struct {
        const char* name;
        std::vector<std::string> trip;
        std::string tripQuery;
        // What the cases' words stand for: this protection's clear in both forms, the other
        // protection's clear, and the line that brings the cause back.
        std::map<std::string, std::string> words;
    } protections[] = {
        {"OVP",
         {":VOLT:PROT 10", ":VOLT:PROT:STAT ON", ":APPL 12,3", ":OUTP ON", ":VOLT:PROT 20"},
         ":VOLT:PROT:TRIP?",
         {{"CLEAR", ":VOLT:PROT:CLE"},
          {"LONG CLEAR", ":VOLTage:PROTection:CLEar"},
          {"OTHER CLEAR", ":CURR:PROT:CLE"},
          {"CAUSE", ":VOLT:PROT 10"}}},
        {"OCP",
         {":CURR:PROT 1", ":CURR:PROT:STAT ON", ":APPL 12,3", ":OUTP ON", ":CURR:PROT 2"},
         ":CURR:PROT:TRIP?",
         {{"CLEAR", ":CURR:PROT:CLE"},
          {"LONG CLEAR", ":CURRent:PROTection:CLEar"},
          {"OTHER CLEAR", ":VOLT:PROT:CLE"},
          {"CAUSE", ":CURR:PROT 1"}}},
    };
    // The entry the error queue returns when it holds nothing.
    const char* const noError = "0,\"No error\"\n";
    const struct {
        const char* name;
        std::vector<std::string> lines;  // after the trip
        bool outputOn;
        bool stillTripped;
        const char* error;  // the first entry of the error queue
    } cases[] = {
        {"switching on is refused", {":OUTP ON"}, false, true, "-221,\"Settings conflict\"\n"},
        {"clear, then switching on works", {"CLEAR", ":OUTP ON"}, true, false, noError},
        {"the long form clears too", {"LONG CLEAR", ":OUTP ON"}, true, false, noError},
        {"clearing leaves the output off", {"CLEAR"}, false, false, noError},
        {"the other protection's clear leaves the trip",
         {"OTHER CLEAR", ":OUTP ON"},
         false,
         true,
         "-221,\"Settings conflict\"\n"},
        {"a cause still present trips again", {"CAUSE", "CLEAR", ":OUTP ON"}, false, true, noError},
        {"switching off is no error", {":OUTP OFF"}, false, true, noError},
        {"a recalled output stays off", {"*RCL 1"}, false, true, noError},  // saved on
        {"a reset clears", {"*RST", ":OUTP ON"}, true, false, noError},
    };
    for (const auto& p : protections) {
        for (const auto& c : cases) {
            SimSession session;
            ASSERT_TRUE(session.ok()) << session.error;
            // Slot 1 is saved with the output on before anything trips, so "*RCL 1" later asks for
            // the output on; switching off again lets the trip sequence start from an idle output.
            sendAll(session, {":OUTP ON", "*SAV 1", ":OUTP OFF"});
            // Each trip sequence ends by raising the level above the running output, so the cause
            // is gone and only the latch keeps the output off.
            sendAll(session, p.trip);
            for (const std::string& line : c.lines) {
                // A line found in the protection's word map is replaced by that protection's
                // command; any other line goes out as written, so one case list serves both
                // protections.
                const auto word = p.words.find(line);
                session.send(word != p.words.end() ? word->second : line);
            }
            const std::string label = std::string(p.name) + ": " + c.name;
            EXPECT_EQ(session.ask(":OUTP?"), c.outputOn ? "ON\n" : "OFF\n") << label;
            EXPECT_EQ(session.ask(p.tripQuery), c.stillTripped ? "ON\n" : "OFF\n") << label;
            // The measured voltage is nonzero exactly when the output is expected on.
            EXPECT_EQ(session.ask(":MEAS?") != "0.000\n", c.outputOn) << label;
            // Only the first error-queue entry is read: a refused switch-on leaves -221, while in
            // the cause case the switch-on is accepted and trips again, so the queue stays empty.
            EXPECT_EQ(session.ask(":SYST:ERR?"), c.error) << label;
        }
    }
}

// A clear with nothing tripped changes nothing, whichever protection it names.
TEST(SimModel, ClearingAnUntrippedProtectionIsHarmless) {
    // 8 V stays below the 10 V level, so each clear is sent while nothing has tripped.
    for (const char* clear : {":VOLT:PROT:CLE", ":CURR:PROT:CLE"}) {
        SimSession session;
        ASSERT_TRUE(session.ok()) << session.error;
        sendAll(session, {":VOLT:PROT 10", ":VOLT:PROT:STAT ON", ":APPL 8,1", ":OUTP ON", clear});
        EXPECT_EQ(session.ask(":OUTP?"), "ON\n") << clear;
        EXPECT_EQ(session.ask(":MEAS?"), "8.000\n") << clear;
        EXPECT_EQ(session.ask(":VOLT:PROT:TRIP?"), "OFF\n") << clear;
        // A zero error count shows the needless clear was not treated as an error.
        EXPECT_EQ(session.ask(":SYST:ERR:COUN?"), "0\n") << clear;
    }
}

// Slot 3 holds range, setpoints, both protection levels and states, and the output state; after
// recall the settings are compared as a whole, not only through the queries.
TEST(SimModel, MemorySlotsRoundTrip) {
    SimSession session;
    ASSERT_TRUE(session.ok()) << session.error;
    sendAll(session, {":VOLT:RANG HIGH", ":APPL 24,1.1", ":VOLT:PROT 30", ":CURR:PROT 1.4",
                      ":VOLT:PROT:STAT ON", ":CURR:PROT:STAT ON", ":OUTP ON", "*SAV 3"});
    // ":SYST:MEM?" reports the slot last saved or recalled: 3 here, then 7, then 3 again after the
    // recall.
    EXPECT_EQ(session.ask(":SYST:MEM?"), "3\n");
    const sim::Settings saved = session.instrument.state().settings;
    // The reset before saving slot 7 means slot 7 holds defaults apart from 2 V and 0.2 A,
    // including the low range checked at the end.
    sendAll(session, {"*RST", ":APPL 2,0.2", "*SAV 7"});
    EXPECT_EQ(session.ask(":SYST:MEM?"), "7\n");
    session.send("*RCL 3");
    EXPECT_EQ(session.ask(":SYST:MEM?"), "3\n");
    EXPECT_EQ(session.instrument.state().settings, saved);
    EXPECT_EQ(session.ask(":APPL?"), "24.000,1.100\n");
    EXPECT_EQ(session.ask(":VOLT:RANG?"), "HIGH\n");
    EXPECT_EQ(session.ask(":VOLT:PROT?"), "30.000\n");
    EXPECT_EQ(session.ask(":CURR:PROT:STAT?"), "ON\n");
    EXPECT_EQ(session.ask(":OUTP?"), "ON\n");
    session.send("*RCL 7");
    EXPECT_EQ(session.ask(":APPL?"), "2.000,0.200\n");
    EXPECT_EQ(session.ask(":VOLT:RANG?"), "LOW\n");
}

TEST(SimModel, ResetRestoresDefaultsAndRemoteStateIsVisible) {
    SimSession session;
    ASSERT_TRUE(session.ok()) << session.error;
    // The instrument starts in local; each remote-state change below is polled with waitUntil
    // rather than checked once.
    EXPECT_EQ(session.instrument.state().remote, sim::RemoteState::Local);
    sendAll(session, {":SYST:REM", ":APPL 9,2", ":VOLT:RANG HIGH", ":OUTP ON", ":VOLT:PROT 20"});
    EXPECT_TRUE(simtest::waitUntil(
        [&] { return session.instrument.state().remote == sim::RemoteState::Remote; }));
    session.send("*RST");
    EXPECT_EQ(session.ask(":APPL?"), "5.000,1.000\n");
    // Equality with a default-constructed Settings shows every field returned to default, not only
    // the ones queried.
    EXPECT_EQ(session.instrument.state().settings, sim::Settings{});
    session.send(":SYST:RWL");
    EXPECT_TRUE(simtest::waitUntil(
        [&] { return session.instrument.state().remote == sim::RemoteState::RemoteLocked; }));
    session.send(":SYST:LOC");
    EXPECT_TRUE(simtest::waitUntil(
        [&] { return session.instrument.state().remote == sim::RemoteState::Local; }));
}

// Noise is off by default (every test above reads exact values); when on, it stays within
// its bound and repeats for the same seed.
TEST(SimModel, MeasurementNoiseIsBoundedAndRepeatsForASeed) {
    // Each call builds a fresh session with noise 0.01 and the given seed; it returns an empty
    // list when the session fails to start, which the size assertion below then reports.
    const auto readings = [](std::uint32_t seed) {
        sim::SimOptions options = simtest::fastOptions();
        options.noise = 0.01;
        options.seed = seed;
        SimSession session(options);
        std::vector<std::string> values;
        if (!session.ok()) {
            return values;
        }
        session.send(":OUTP ON");
        for (int i = 0; i < 8; ++i) {
            values.push_back(session.ask(":MEAS?"));
        }
        return values;
    };
    // Seed 7 twice must give the same eight readings in order; seed 8 must differ in at least one.
    const std::vector<std::string> first = readings(7);
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(readings(7), first);
    EXPECT_NE(readings(8), first);
    bool varies = false;
    for (const std::string& value : first) {
        // Each reading is parsed back to a number and must stay near the default 5 V; the readings
        // must also not all be equal.
        const double volts = std::stod(value);
        EXPECT_NEAR(volts, 5.0, 0.0505) << value;
        varies = varies || value != first.front();
    }
    EXPECT_TRUE(varies);
}

}  // namespace
