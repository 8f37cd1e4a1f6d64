// The port's language: headers in short and long form and any case, compound messages with
// their header path, the answers from the panel's snapshot in the instrument's forms, and
// the errors of everything refused, with nothing sent for it.
#include <gtest/gtest.h>

#include "tests/remote/RemoteRig.h"

namespace {

using remote_test::RemoteRig;

struct LineCase {
    const char* line;
    const char* answer;  // what the client reads back, line end included
    const char* error;   // ":SYST:ERR?" afterwards
};

TEST(RemoteLanguage, AnswersQueriesFromTheSnapshotInTheInstrumentsForms) {
    const LineCase cases[] = {
        {"*IDN?\n", "PSU,SIM,0001,1.0\n", "0,\"No error\"\n"},
        {"*idn?\r\n", "PSU,SIM,0001,1.0\n", "0,\"No error\"\n"},
        {":MEAS?\n", "4.998\n", "0,\"No error\"\n"},
        {"MEASure:VOLTage?\n", "4.998\n", "0,\"No error\"\n"},
        {"meas:curr?\n", "0.500\n", "0,\"No error\"\n"},
        {":MEAS:POW?\n", "2.499\n", "0,\"No error\"\n"},
        {":APPL?\n", "5.000,1.000\n", "0,\"No error\"\n"},
        {":OUTP?\n", "ON\n", "0,\"No error\"\n"},
        {":OUTPut?\n", "ON\n", "0,\"No error\"\n"},
        {":VOLT? MAX\n", "30.000\n", "0,\"No error\"\n"},
        {":CURR? max\n", "5.000\n", "0,\"No error\"\n"},
        {":VOLT?\n", "5.000\n", "0,\"No error\"\n"},
        {":VOLT:PROT?\n", "31.000\n", "0,\"No error\"\n"},
        {":VOLT:PROT? MAX\n", "33.000\n", "0,\"No error\"\n"},
        {":CURR:PROT:STAT?\n", "OFF\n", "0,\"No error\"\n"},
        {":VOLT:PROT:TRIP?\n", "OFF\n", "0,\"No error\"\n"},
        {":VOLT:RANG?\n", "HIGH\n", "0,\"No error\"\n"},
        {":SYST:VERS?\n", "1999.0\n", "0,\"No error\"\n"},
        {":SYST:MEM?\n", "2\n", "0,\"No error\"\n"},
        {":SYST:LINK?\n", "LIVE\n", "0,\"No error\"\n"},
        // A compound message: one line back, the answers in order.
        {"*IDN?;:MEAS:CURR?\n", "PSU,SIM,0001,1.0;0.500\n", "0,\"No error\"\n"},
        // Without a leading colon a header continues the path of the one before it.
        {":VOLT:PROT:STAT?;TRIP?\n", "ON;OFF\n", "0,\"No error\"\n"},
        {":VOLT:PROT?;RANG?\n", "31.000;HIGH\n", "0,\"No error\"\n"},
        // ... and a script that writes every header from the root is understood too.
        {":MEAS:VOLT?;MEAS:CURR?\n", "4.998;0.500\n", "0,\"No error\"\n"},
        {"   \n", "", "0,\"No error\"\n"},
        // Refused with the standard errors.
        {":FOO?\n", "", "-113,\"Undefined header;:FOO?\"\n"},
        {":MEAS:VOLTAGEX?\n", "", "-113,\"Undefined header;:MEAS:VOLTAGEX?\"\n"},
        {":OUTP? 1\n", "", "-108,\"Parameter not allowed\"\n"},
        {":VOLT? LOTS\n", "", "-224,\"Illegal parameter value\"\n"},
    };
    for (const LineCase& c : cases) {
        RemoteRig rig;
        const auto client = rig.Connect();
        EXPECT_EQ(rig.Send(client, c.line), c.answer) << c.line;
        EXPECT_EQ(rig.NextError(client), c.error) << c.line;
        EXPECT_TRUE(rig.instrument.submitted.empty()) << c.line;
    }
}

struct SettingCase {
    const char* line;
    std::vector<std::pair<CommandId, QString>> first;  // the first request, or none
    const char* error;
};

// Sends the case's line: nothing comes back, the error queue holds its error, and its first
// request went out, or none.
void ExpectSetting(RemoteRig& rig, const SettingCase& c) {
    const auto client = rig.Connect();
    EXPECT_EQ(rig.Send(client, c.line), "") << c.line;
    EXPECT_EQ(rig.NextError(client), c.error) << c.line;
    if (c.first.empty()) {
        EXPECT_TRUE(rig.instrument.submitted.empty()) << c.line;
    } else {
        ASSERT_EQ(rig.instrument.submitted.size(), 1U) << c.line;  // one at a time
        EXPECT_EQ(rig.instrument.submitted[0], c.first[0]) << c.line;
    }
}

TEST(RemoteLanguage, SendsSettingsWithTheirReadBackOrRefusesThemWithNothingSent) {
    const SettingCase cases[] = {
        {":APPL 5,1\n", {{cmd::Apply, "5,1"}}, "0,\"No error\"\n"},
        {"appl 2.5\n", {{cmd::Apply, "2.5,1"}}, "0,\"No error\"\n"},
        {":APPLY MAX,MIN\n", {{cmd::Apply, "30,0"}}, "0,\"No error\"\n"},
        {":VOLT 12\n", {{cmd::Apply, "12,1"}}, "0,\"No error\"\n"},
        {":CURR 0.25\n", {{cmd::Apply, "5,0.25"}}, "0,\"No error\"\n"},
        {":OUTP OFF\n", {{cmd::Outp, "OFF"}}, "0,\"No error\"\n"},
        {":outp 1\n", {{cmd::Outp, "ON"}}, "0,\"No error\"\n"},
        {":VOLT:PROT 10\n", {{cmd::VoltProt, "10"}}, "0,\"No error\"\n"},
        {":CURR:PROT:STAT ON\n", {{cmd::CurrProtStat, "ON"}}, "0,\"No error\"\n"},
        {":VOLT:PROT:CLE\n", {{cmd::VoltProtClear, ""}}, "0,\"No error\"\n"},
        {":VOLT:RANG low\n", {{cmd::VoltRang, "LOW"}}, "0,\"No error\"\n"},
        {"*SAV 3\n", {{cmd::Save, "3"}}, "0,\"No error\"\n"},
        {"*RCL 9\n", {{cmd::Recall, "9"}}, "0,\"No error\"\n"},
        // Out of the reported range: refused, never clamped.
        {":APPL 50,1\n", {}, "-222,\"Data out of range;50 outside 0 to 30.000\"\n"},
        {":APPL 5,-1\n", {}, "-222,\"Data out of range;-1 outside 0 to 5.000\"\n"},
        {":VOLT:PROT 40\n", {}, "-222,\"Data out of range;40 outside 0 to 33.000\"\n"},
        {"*RCL 10\n", {}, "-222,\"Data out of range;slots are 0 to 9\"\n"},
        {":APPL abc,1\n", {}, "-104,\"Data type error\"\n"},
        {":APPL 1.2.3\n", {}, "-120,\"Numeric data error\"\n"},
        {":OUTP MAYBE\n", {}, "-224,\"Illegal parameter value;ON or OFF expected\"\n"},
        {":APPL\n", {}, "-109,\"Missing parameter\"\n"},
        // The panel owns remote mode, the reset and the calibration.
        {"*RST\n", {}, "-203,\"Command protected;the panel keeps this to itself\"\n"},
        {":SYST:LOC\n", {}, "-203,\"Command protected;the panel keeps this to itself\"\n"},
        {":SYSTem:REMote\n", {}, "-203,\"Command protected;the panel keeps this to itself\"\n"},
        {":CAL:VOLT 1\n", {}, "-203,\"Command protected;the panel keeps this to itself\"\n"},
    };
    for (const SettingCase& c : cases) {
        RemoteRig rig;
        ExpectSetting(rig, c);
    }
}

// The board's limits refuse a setting above them with -222 and send nothing; what a line
// does not set is not its doing (a setpoint already above stays untouched by ":CURR").
TEST(RemoteLanguage, RefusesASettingAboveTheBoardsLimits) {
    const SettingCase cases[] = {
        {":APPL 5,1\n", {{cmd::Apply, "5,1"}}, "0,\"No error\"\n"},
        {":APPL 24,1\n", {}, "-222,\"Data out of range;24 V is above the board's limit of 5 V\"\n"},
        {":VOLT 5.5\n", {}, "-222,\"Data out of range;5.5 V is above the board's limit of 5 V\"\n"},
        {":CURR 1.5\n", {}, "-222,\"Data out of range;1.5 A is above the board's limit of 1 A\"\n"},
        {":VOLT MAX\n", {}, "-222,\"Data out of range;30 V is above the board's limit of 5 V\"\n"},
        {":CURR 0.5\n", {{cmd::Apply, "5,0.5"}}, "0,\"No error\"\n"},
        // Protection levels are not settings a limit covers.
        {":VOLT:PROT 10\n", {{cmd::VoltProt, "10"}}, "0,\"No error\"\n"},
    };
    for (const SettingCase& c : cases) {
        RemoteRig rig;
        rig.instrument.limits = {5.0, 1.0};
        ExpectSetting(rig, c);
    }
}

// ":OUTP:MODE?" judges the regulation from the snapshot's fresh measurements.
TEST(RemoteLanguage, AnswersTheRegulationMode) {
    struct Case {
        const char* name;
        double volts, amps;
        bool outputOn;
        LinkState link;
        const char* answer;
        const char* error;
    };
    const Case cases[] = {
        {"at the voltage setpoint", 4.998, 0.5, true, LinkState::Live, "CV\n", "0,\"No error\"\n"},
        {"at the current setpoint", 1.0, 1.0, true, LinkState::Live, "CC\n", "0,\"No error\"\n"},
        {"output off", 0, 0, false, LinkState::Live, "NONE\n", "0,\"No error\"\n"},
        {"link silent", 4.998, 0.5, true, LinkState::Silent, "NONE\n",
         "-230,\"Data corrupt or stale;the link is not live\"\n"},
    };
    for (const Case& c : cases) {
        RemoteRig rig;
        rig.instrument.state.voltage = MeasuredValue{c.volts, {}};
        rig.instrument.state.current = MeasuredValue{c.amps, {}};
        rig.instrument.state.outputOn = c.outputOn;
        rig.SetLink(c.link);
        const auto client = rig.Connect();
        EXPECT_EQ(rig.Send(client, ":OUTP:MODE?\n"), c.answer) << c.name;
        EXPECT_EQ(rig.NextError(client), c.error) << c.name;
    }
}

TEST(RemoteLanguage, ReadsBackWhatTheDispatcherDoesNotForAProtectionLevel) {
    RemoteRig rig;
    const auto client = rig.Connect();
    rig.Send(client, ":VOLT:PROT 10;:OUTP ON\n");
    ASSERT_EQ(rig.instrument.submitted.size(), 1U);
    rig.Finish(RequestOutcome::Answered, "10.000\n");
    ASSERT_EQ(rig.instrument.submitted.size(), 2U);
    EXPECT_EQ(rig.instrument.submitted[1].first, cmd::VoltProtQuery);
    rig.Finish(RequestOutcome::Answered, "10.000\n");
    ASSERT_EQ(rig.instrument.submitted.size(), 3U);
    EXPECT_EQ(rig.instrument.submitted[2], std::make_pair(cmd::Outp, QString("ON")));
}

TEST(RemoteLanguage, ErrorQueueKeepsOrderClearsAndSaysNoErrorWhenEmpty) {
    RemoteRig rig;
    const auto client = rig.Connect();
    rig.Send(client, ":FOO;*RST\n");
    EXPECT_EQ(rig.Send(client, ":SYST:ERR:COUN?\n"), "2\n");
    EXPECT_EQ(rig.NextError(client), "-113,\"Undefined header;:FOO\"\n");
    EXPECT_EQ(rig.NextError(client), "-203,\"Command protected;the panel keeps this to itself\"\n");
    EXPECT_EQ(rig.NextError(client), "0,\"No error\"\n");
    rig.Send(client, ":FOO\n*CLS\n");
    EXPECT_EQ(rig.NextError(client), "0,\"No error\"\n");
}

TEST(RemoteLanguage, AskTheInstrumentForWhatThePanelDoesNotKeepInOrder) {
    RemoteRig rig;
    const auto client = rig.Connect();
    // The answer waits for the instrument; the query behind it waits its turn.
    EXPECT_EQ(rig.Send(client, ":HOTK?;:OUTP?\n*IDN?\n"), "");
    ASSERT_EQ(rig.instrument.submitted.size(), 1U);
    EXPECT_EQ(rig.instrument.submitted[0].first, 0x1401);
    rig.written[client].clear();
    rig.Finish(RequestOutcome::Answered, "OFF\r\n");
    EXPECT_EQ(rig.written[client], "OFF;ON\nPSU,SIM,0001,1.0\n");
}

}  // namespace
