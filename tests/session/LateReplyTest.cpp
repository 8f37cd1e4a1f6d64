// Replies that come after the timer already sent the next command, through the real scheduler
// and dispatcher on the virtual clock: no value ever lands in another quantity's read-out,
// lamp or history, and the panel reads the instrument again once it answers in time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scpi/Scpi.h"
#include "session/LinkHealth.h"
#include "session/MeasurementSamples.h"
#include "tests/session/DispatcherRig.h"

namespace {

class HistorySpy : public samples::SampleObserver {
  public:
    void OnSample(const samples::Sample& sample) override {
        taken.push_back({sample.quantity, sample.value});
    }
    void OnGap(samples::GapReason, samples::SampleTime) override {}
    void OnCycleComplete(samples::SampleTime) override { ++cycles; }

    std::vector<std::pair<samples::Quantity, double>> taken;
    int cycles = 0;
};

class LateReplyTest : public ::testing::Test, public DispatcherRig {
  protected:
    void SetUp() override {
        replyAttribution.Reset();
        iLedRectangle2.SetActive(false);
        controls.samples = &publisher;
        publisher.AddObserver(&history);
        linkHealth.SessionStarted();
        publisher.LinkStateChanged(LinkState::Live);
        LinkConfirmed = 1;
        SessionPhase = 2;
        PollIndex = 0;
        isvnsgmntnlg1.SetValue(1);
        isvnsgmntnlg2.SetValue(2);
        iSevenSegmentAnalog1.SetValue(3);
        ildrctngl1.SetActive(false);
    }
    // The timer ran out: the command in flight went unanswered.
    void timerRunsOut() {
        clock.advance(500);
        cmd_timerTimer(controls);
    }

    samples::SamplePublisher publisher;
    HistorySpy history;
};

using samples::Quantity;

TEST_F(LateReplyTest, ARunOfLateRepliesShowsNothingAndNamesTheLateInstrument) {
    tick();  // ":OUTP?"
    timerRunsOut();
    ASSERT_EQ(CurrentCommand.text, ":CURR:PROT:TRIP?");
    receive("ON\n");  // the output's state, late
    EXPECT_FALSE(ildrctngl1.Active());
    EXPECT_FALSE(iLedRectangle2.Active());               // not read as a trip
    EXPECT_EQ(CurrentCommand.text, ":CURR:PROT:TRIP?");  // nothing more was sent for it
    EXPECT_TRUE(timerArmed());
    EXPECT_EQ(linkHealth.State(), LinkState::Live);  // one late reply raises nothing

    timerRunsOut();  // ":VOLT:PROT:TRIP?"
    receive("OFF\n");
    timerRunsOut();  // ":MEAS?"
    receive("OFF\n");
    timerRunsOut();      // ":MEAS:CURR?"
    receive("5.000\n");  // the voltage, late
    timerRunsOut();      // ":MEAS:POW?"
    receive("0.500\n");  // the current, late
    EXPECT_EQ(linkHealth.State(), LinkState::Late);
    EXPECT_DOUBLE_EQ(isvnsgmntnlg1.Value(), 1);
    EXPECT_DOUBLE_EQ(isvnsgmntnlg2.Value(), 2);
    EXPECT_DOUBLE_EQ(iSevenSegmentAnalog1.Value(), 3);
    EXPECT_TRUE(history.taken.empty());
    EXPECT_EQ(history.cycles, 0);

    // In time again: the power query's own reply is read, and what follows too.
    receive("2.5\n");
    EXPECT_DOUBLE_EQ(iSevenSegmentAnalog1.Value(), 2.5f);
    EXPECT_EQ(linkHealth.State(), LinkState::Live);
    EXPECT_EQ(CurrentCommand.text, ":OUTP?");
    receive("ON\n");
    EXPECT_TRUE(ildrctngl1.Active());
    EXPECT_EQ(history.taken, (std::vector<std::pair<Quantity, double>>{{Quantity::Power, 2.5},
                                                                       {Quantity::OutputOn, 1}}));
}

// With the reply delayed just past the timer, every later reply would fall one command behind
// if it were read under the command sent last.
TEST_F(LateReplyTest, RepliesAroundTheTimersLimit) {
    for (const bool inTime : {true, false}) {
        SetUp();
        tick();  // ":OUTP?"
        if (inTime) {
            clock.advance(499);
            receive("ON\n");
            EXPECT_TRUE(ildrctngl1.Active());
            EXPECT_EQ(CurrentCommand.text, ":CURR:PROT:TRIP?");
        } else {
            timerRunsOut();  // the timer came first, by a millisecond or by many
            receive("ON\n");
            EXPECT_FALSE(ildrctngl1.Active());
            EXPECT_FALSE(iLedRectangle2.Active());
            EXPECT_EQ(CurrentCommand.text, ":CURR:PROT:TRIP?");
            receive("ON\n");  // the trip query's own reply
            EXPECT_TRUE(iLedRectangle2.Active());
            EXPECT_FALSE(ildrctngl1.Active());
            EXPECT_EQ(CurrentCommand.text, ":VOLT:PROT:TRIP?");
        }
    }
}

TEST_F(LateReplyTest, AQueryNeverAnsweredCostsReadingsThenThePanelReadsAgain) {
    tick();           // ":OUTP?", never answered
    timerRunsOut();   // ":CURR:PROT:TRIP?"
    receive("ON\n");  // its own reply, but it may be the output's: dropped
    EXPECT_FALSE(ildrctngl1.Active());
    EXPECT_FALSE(iLedRectangle2.Active());
    timerRunsOut();  // ":VOLT:PROT:TRIP?"
    receive("OFF\n");
    timerRunsOut();      // ":MEAS?"
    receive("5.000\n");  // a number answers no trip query: the output query went unanswered
    EXPECT_DOUBLE_EQ(isvnsgmntnlg1.Value(), 5);
    EXPECT_EQ(CurrentCommand.text, ":MEAS:CURR?");
    receive("0.500\n");
    EXPECT_DOUBLE_EQ(isvnsgmntnlg2.Value(), 0.5);
    EXPECT_FALSE(ildrctngl1.Active());
    EXPECT_FALSE(iLedRectangle2.Active());
    EXPECT_EQ(history.taken, (std::vector<std::pair<Quantity, double>>{{Quantity::Voltage, 5},
                                                                       {Quantity::Current, 0.5}}));
}

TEST_F(LateReplyTest, ASilentSpellThenRepliesInTime) {
    tick();
    for (int i = 0; i < 20; ++i) {
        timerRunsOut();
    }
    EXPECT_EQ(linkHealth.State(), LinkState::Silent);
    // Back, answering in time: within the horizon a reply may be taken for a late one, never
    // for another command's.
    std::vector<std::string> shown;
    for (int i = 0; i < 30; ++i) {
        const std::string query = CurrentCommand.text;
        const std::string reply = query == ":MEAS?"        ? "5.000\n"
                                  : query == ":MEAS:CURR?" ? "0.500\n"
                                  : query == ":MEAS:POW?"  ? "2.5\n"
                                  : query == ":OUTP?"      ? "ON\n"
                                                           : "OFF\n";
        clock.advance(50);
        receive(reply);
        if (CurrentCommand.text == query) {
            timerRunsOut();  // dropped: the command in flight keeps its timer
        }
    }
    EXPECT_EQ(linkHealth.State(), LinkState::Live);
    EXPECT_DOUBLE_EQ(isvnsgmntnlg1.Value(), 5);
    EXPECT_DOUBLE_EQ(isvnsgmntnlg2.Value(), 0.5);
    EXPECT_DOUBLE_EQ(iSevenSegmentAnalog1.Value(), 2.5f);
    EXPECT_TRUE(ildrctngl1.Active());
    EXPECT_FALSE(iLedRectangle1.Active());
    EXPECT_FALSE(iLedRectangle2.Active());
    for (const auto& [quantity, value] : history.taken) {
        switch (quantity) {
            case Quantity::Voltage:
                EXPECT_DOUBLE_EQ(value, 5);
                break;
            case Quantity::Current:
                EXPECT_DOUBLE_EQ(value, 0.5);
                break;
            case Quantity::Power:
                EXPECT_DOUBLE_EQ(value, 2.5);
                break;
            case Quantity::OutputOn:
                EXPECT_DOUBLE_EQ(value, 1);
                break;
            default:
                EXPECT_DOUBLE_EQ(value, 0);  // no trip
                break;
        }
    }
}

// Overload and not-a-number are the instrument's answer, shown as it sends them, but no
// measured value; a reply that does not parse leaves its read-out unlit with what it said,
// and the cycle still ends so the other measurements are kept.
TEST_F(LateReplyTest, ValuesThatAreNoMeasurementStayOutOfTheHistory) {
    PollIndex = 3;
    tick();  // ":MEAS?"
    receive("9.91E+37\n");
    EXPECT_GT(isvnsgmntnlg1.Value(), 1e9);  // too big to show: the read-out shows its arrows
    EXPECT_FALSE(isvnsgmntnlg1.PowerOff());
    receive("0,678\n");  // ":MEAS:CURR?" in a comma locale's spelling
    EXPECT_DOUBLE_EQ(isvnsgmntnlg2.Value(), 2);
    EXPECT_TRUE(isvnsgmntnlg2.PowerOff());
    EXPECT_NE(isvnsgmntnlg2.toolTip().indexOf("0,678"), -1);
    receive("2.5\n");  // ":MEAS:POW?" ends the cycle
    EXPECT_EQ(history.taken, (std::vector<std::pair<Quantity, double>>{{Quantity::Power, 2.5}}));
    EXPECT_EQ(history.cycles, 1);

    receive("OFF\n");
    receive("OFF\n");
    receive("OFF\n");
    receive("1e400\n");  // ":MEAS?" beyond any float
    EXPECT_TRUE(isvnsgmntnlg1.PowerOff());
    receive("0.678\n");  // the current reads again: its read-out is lit
    EXPECT_FALSE(isvnsgmntnlg2.PowerOff());
    EXPECT_TRUE(isvnsgmntnlg2.toolTip().isEmpty());
    EXPECT_DOUBLE_EQ(isvnsgmntnlg2.Value(), 0.678f);
}

}  // namespace
