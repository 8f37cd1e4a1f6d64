/*
 * Drives DispatchReply through the rig. Each test records a command as the one in flight, feeds
 * reply bytes, and checks which controls changed. It also checks whether the scheduler moved on
 * (awaitReply cleared, one 10 ms pause, timer armed again) and what the link health was told. A
 * table of replies runs as a parameterised suite. Separate tests cover ids outside the catalogue,
 * replies that are not one printable line, CR LF endings, split replies, the last synchronisation
 * reply, bounds raised after a clamped level, and how replies are classed as readable or
 * unreadable.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scpi/CommandId.h"
#include "scpi/Scpi.h"
#include "session/LinkHealth.h"
#include "tests/session/DispatcherRig.h"

namespace {

// The ActiveColor a trip lamp reports when tripped (red) and when not (navy); ExpectLamp checks
// both colour and state together.
const QColor kRed(255, 0, 0);
const QColor kNavy(0, 0, 128);

// Inherits the rig itself, so every test starts from freshly built widgets and a fresh scheduler.
class DispatcherTest : public ::testing::Test, public DispatcherRig {
  protected:
    // Known values before each reply, so a reply that must change nothing shows it.
    void SetUp() override {
        // Edit values 2 and 1 and read-out value 7 are the sentinels that rejected replies must
        // leave in place; a row expecting 2, 1 or 7 is one where nothing may be written.
        edt1.SetValue(2);
        edt2.SetValue(1);
        isvnsgmntnlg1.SetValue(7);
        // One trip lamp starts lit and red and the other unlit, so a reply that sets, clears or
        // leaves them can be told apart.
        iLedRectangle1.SetActive(true);
        iLedRectangle1.SetActiveColor(kRed);
        iLedRectangle2.SetActive(false);
        // The link counts as already confirmed; LastSyncReplyConfirmsTheLinkAfterItsTick clears
        // this to watch confirmation happen.
        LinkConfirmed = 1;
    }
    // Makes id the command in flight with empty text; the reply that follows is read according to
    // this id.
    void recordCommand(CommandId id) { CurrentCommand = S_SCPI_CMD{"", id, 0, 500, 1}; }
};

// One table row: the command in flight, the bytes that answer it, and a check run on the rig after
// they are received.
struct ReplyCase {
    const char* name;
    CommandId id;
    std::string reply;
    std::function<void(DispatcherRig&)> expect;
};

// Lets gtest print a failing row by its name instead of dumping the callback and bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

void ExpectLamp(const TiLedRectangle& lamp, bool active, const QColor& colour) {
    EXPECT_EQ(lamp.Active(), active);
    EXPECT_EQ(lamp.ActiveColor(), colour);
}

// Each row is one reply to one command id. The rows that expect SetUp's sentinel values are
// replies the dispatcher must not apply.
const ReplyCase kReplies[] = {
    {"Identity", 0x0401, "PSU,X1,0001,1.0\n",
     [](DispatcherRig& r) {
         // The status panel gets a fixed prefix plus the reply, and the About label gets the reply
         // alone; both keep the newline.
         EXPECT_EQ(r.stat1.PanelText(2), "Device Version:PSU,X1,0001,1.0\n");
         EXPECT_EQ(r.aboutDevice.text(), "PSU,X1,0001,1.0\n");
     }},
    {"ScpiVersion", 0x3B01, "1999.0\n",
     [](DispatcherRig& r) {
         EXPECT_EQ(r.stat1.PanelText(3), "SCPI Version 1999.0\n");
         EXPECT_EQ(r.aboutScpi.text(), "1999.0\n");
     }},
    {"SetPoints", 0x0C02, "1.234,0.567\n",
     [](DispatcherRig& r) {
         // The edits show the text with its three decimals as it came, not a reformatted number.
         EXPECT_EQ(r.edt1.Text(), "1.234");
         EXPECT_EQ(r.edt2.Text(), "0.567");
     }},
    {"SetPointsOneField", 0x0C02, "5.000\n",
     [](DispatcherRig& r) {
         // One field is not the two-field form the set-point reply needs, so both edits keep
         // SetUp's 2 and 1.
         EXPECT_DOUBLE_EQ(r.edt1.Value(), 2);
         EXPECT_DOUBLE_EQ(r.edt2.Value(), 1);
     }},
    {"SetPointsThreeFields", 0x0C02, "5.000,1.000,0.000\n",
     [](DispatcherRig& r) {
         // Three fields are rejected just as one field is; only exactly two fields are applied.
         EXPECT_DOUBLE_EQ(r.edt1.Value(), 2);
         EXPECT_DOUBLE_EQ(r.edt2.Value(), 1);
     }},
    {"SetPointsClampedByTheEdit", 0x0C02, "40,0.5\n",
     [](DispatcherRig& r) {
         // The voltage is not refused: the edit's design bound of 36 clamps 40, while 0.5 fits
         // under the current bound of 3.
         EXPECT_DOUBLE_EQ(r.edt1.Value(), 36);
         EXPECT_DOUBLE_EQ(r.edt2.Value(), 0.5);
     }},
    {"MeasuredVoltageKeepsLastDigit", 0x1701, "12.345\n",
     [](DispatcherRig& r) { EXPECT_DOUBLE_EQ(r.isvnsgmntnlg1.Value(), 12.345f); }},
    {"MeasuredVoltageGarbled", 0x1701, "12.3?5\n",
     [](DispatcherRig& r) { EXPECT_DOUBLE_EQ(r.isvnsgmntnlg1.Value(), 7); }},
    {"MeasuredCurrent", 0x1501, "0.512\n",
     [](DispatcherRig& r) { EXPECT_DOUBLE_EQ(r.isvnsgmntnlg2.Value(), 0.512f); }},
    {"MeasuredPower", 0x1601, "6.1\n",
     [](DispatcherRig& r) { EXPECT_DOUBLE_EQ(r.iSevenSegmentAnalog1.Value(), 6.1f); }},
    {"OutputOn", 0x1801, "ON\n",
     [](DispatcherRig& r) {
         // The output lamp and img2's state both follow ON: state 2 for ON, 0 for OFF.
         EXPECT_TRUE(r.ildrctngl1.Active());
         EXPECT_EQ(r.img2.ShowState(), 2);
     }},
    {"OutputOff", 0x1801, "OFF\n",
     [](DispatcherRig& r) {
         EXPECT_FALSE(r.ildrctngl1.Active());
         EXPECT_EQ(r.img2.ShowState(), 0);
     }},
    {"OcpEnabled", 0x1A01, "ON\n", [](DispatcherRig& r) { EXPECT_EQ(r.img3.ShowState(), 2); }},
    {"OvpEnabled", 0x2001, "ON\n", [](DispatcherRig& r) { EXPECT_EQ(r.img1.ShowState(), 2); }},
    {"OvpDisabled", 0x2001, "OFF\n", [](DispatcherRig& r) { EXPECT_EQ(r.img1.ShowState(), 0); }},
    {"OcpTripped", 0x1B01, "ON\n",
     [](DispatcherRig& r) { ExpectLamp(r.iLedRectangle2, true, kRed); }},
    {"OvpNotTripped", 0x2101, "OFF\n",
     [](DispatcherRig& r) { ExpectLamp(r.iLedRectangle1, false, kNavy); }},
    {"OcpLevel", 0x1C02, "2.5\n", [](DispatcherRig& r) { EXPECT_DOUBLE_EQ(r.edt4.Value(), 2.5); }},
    {"OcpMaximum", 0x1C03, "3.3\n",
     [](DispatcherRig& r) { EXPECT_DOUBLE_EQ(r.edt4.MaxValue(), 3.3f); }},
    {"OvpLevel", 0x2202, "31.5\n",
     [](DispatcherRig& r) { EXPECT_DOUBLE_EQ(r.edt3.Value(), 31.5); }},
    {"OvpMaximum", 0x2203, "39.6\n",
     [](DispatcherRig& r) { EXPECT_DOUBLE_EQ(r.edt3.MaxValue(), 39.6f); }},
    {"CurrentMaximumAndCaption", 0x1E03, "5\n",
     [](DispatcherRig& r) {
         // The title joins both edits' maxima: here the new current maximum 5 and the voltage
         // edit's design bound 36, giving 36.000 V with three decimals and 5.000000 A with six.
         EXPECT_DOUBLE_EQ(r.edt2.MaxValue(), 5);
         EXPECT_EQ(r.mainWindow.windowTitle(), "DC Power Supply      36.000V,5.000000A");
     }},
    {"VoltageMaximumAndCaption", 0x2503, "30.5\n",
     [](DispatcherRig& r) {
         // The same title built the other way round: the new voltage maximum 30.5 and the current
         // design bound 3 give 30.500V,3.000000A.
         EXPECT_DOUBLE_EQ(r.edt1.MaxValue(), 30.5);
         EXPECT_EQ(r.mainWindow.windowTitle(), "DC Power Supply      30.500V,3.000000A");
     }},
    {"VoltageMaximumGarbled", 0x2503, "x\n",
     [](DispatcherRig& r) {
         // A maximum that does not parse leaves the bound at 36 and never writes the title.
         EXPECT_DOUBLE_EQ(r.edt1.MaxValue(), 36);
         EXPECT_EQ(r.mainWindow.windowTitle(), "");
     }},
    {"RangeLowOffersHigh", 0x2301, "LOW\n",
     [](DispatcherRig& r) {
         // The button offers the other range: LOW sets image 9 and HIGH sets image 8, and either
         // one reveals the button the rig hid.
         EXPECT_EQ(r.stat1.PanelText(1), "Range: LOW\n");
         EXPECT_EQ(r.btn20.ImageIndex(), 9);
         EXPECT_FALSE(r.btn20.isHidden());
     }},
    {"RangeHighOffersLow", 0x2301, "HIGH\n",
     [](DispatcherRig& r) {
         EXPECT_EQ(r.stat1.PanelText(1), "Range: HIGH\n");
         EXPECT_EQ(r.btn20.ImageIndex(), 8);
         EXPECT_FALSE(r.btn20.isHidden());
     }},
    {"OperationStatusBothTripped", 0x2801, "+3\n",
     [](DispatcherRig& r) {
         // +3 lights both trip lamps red, overriding whatever SetUp left in them.
         ExpectLamp(r.iLedRectangle1, true, kRed);
         ExpectLamp(r.iLedRectangle2, true, kRed);
     }},
    {"OperationStatusOcpOnly", 0x2801, "+2\n",
     [](DispatcherRig& r) {
         // +2 lights only iLedRectangle2 and clears iLedRectangle1 from lit red to unlit navy.
         ExpectLamp(r.iLedRectangle1, false, kNavy);
         ExpectLamp(r.iLedRectangle2, true, kRed);
     }},
    {"OperationStatusWithoutSignLeavesLamps", 0x2801, "3\n",
     [](DispatcherRig& r) {
         // Without its sign the status is not in its form, so both lamps keep SetUp's states.
         ExpectLamp(r.iLedRectangle1, true, kRed);
         ExpectLamp(r.iLedRectangle2, false, kNavy);
     }},
    {"MemorySlot", 0x3801, "3\n", [](DispatcherRig& r) { EXPECT_EQ(r.slot.Value(), 3); }},
    {"MemorySlotGarbled", 0x3801, "3\r\n", [](DispatcherRig& r) { EXPECT_EQ(r.slot.Value(), 0); }},
    {"ClearStatusOnlyMovesOn", 0x0100, "5.000\n",
     [](DispatcherRig& r) { EXPECT_DOUBLE_EQ(r.isvnsgmntnlg1.Value(), 7); }},
    {"LevelSettingReadBackOnlyMovesOn", 0x2200, "31.5\n",
     [](DispatcherRig& r) { EXPECT_DOUBLE_EQ(r.edt3.Value(), 0); }},
};

class ReplyRows : public DispatcherTest, public ::testing::WithParamInterface<ReplyCase> {};

// Every row, whether it applies its reply or not, must end the wait, take exactly one 10 ms pause
// and leave the timer armed.
TEST_P(ReplyRows, UpdatesItsTargetsThenPausesAndTicks) {
    const ReplyCase& c = GetParam();
    recordCommand(c.id);
    receive(c.reply);
    c.expect(*this);
    EXPECT_EQ(CurrentCommand.awaitReply, 0);
    // Idle scheduler: the tick sends nothing, so the only pause is the dispatcher's.
    EXPECT_EQ(clock.sleeps(), std::vector<std::uint32_t>{10});
    EXPECT_TRUE(timerArmed());
}

// Each row is named after its name field, so names must be unique valid test identifiers.
INSTANTIATE_TEST_SUITE_P(Dispatcher, ReplyRows, ::testing::ValuesIn(kReplies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DispatcherTest, IdOutsideTheCatalogueIsIgnoredAndLeavesTheTimerDisarmed) {
    // Arming the timer first shows that an unknown id leaves it stopped rather than merely never
    // armed; awaitReply stays 1 and no pause is taken.
    ArmCmdTimer(controls);
    recordCommand(0x7777);
    receive("12.345\n");
    EXPECT_EQ(CurrentCommand.awaitReply, 1);
    EXPECT_DOUBLE_EQ(isvnsgmntnlg1.Value(), 7);
    EXPECT_TRUE(clock.sleeps().empty());
    EXPECT_FALSE(cmd_timer.isActive());
}

// A reply that is not one line of printable text is not the instrument's answer: whatever
// it would have set keeps what it showed, and the scheduler moves on as usual.
TEST_F(DispatcherTest, ReplyNotOneLineOfPrintableTextChangesNothing) {
    struct Case {
        const char* name;
        CommandId id;
        std::string reply;
    };
    const std::string longLine = std::string(300, 'a') + "\n";  // cut at 256: no line end left
    const Case cases[] = {
        {"garbled identification", cmd::IdnQuery, "\xF3\x8C\x01\xE7,\xB5\n"},
        {"byte above ASCII in the version", cmd::SystVersQuery, "1999\xB5\n"},
        {"identification cut at 256 bytes", cmd::IdnQuery, longLine},
        {"range answered twice", cmd::VoltRangQuery, "LOW\nLOW\n"},
        {"garbled range", cmd::VoltRangQuery, "\xF2\xD7\n"},
        {"range without its line end", cmd::VoltRangQuery, "LOW"},
        {"output neither ON nor OFF", cmd::OutpQuery, "ON \n"},
        {"output answered with a number", cmd::OutpQuery, "1\n"},
        {"trip answered twice", cmd::CurrProtTripQuery, "ON\nON\n"},
        {"voltage without its line end", cmd::MeasQuery, "12."},
        {"voltage from a foreign device", cmd::MeasQuery, "$GPGGA,123519,4807.038,N\n"},
    };
    // Each case resets panels, lamps, button, sleeps and attribution, so one case's effects cannot
    // hide or fake a change in the next.
    for (const Case& c : cases) {
        stat1.SetPanelText(1, "Range: HIGH\n");
        stat1.SetPanelText(2, "Device Version:PSU\n");
        stat1.SetPanelText(3, "SCPI Version 1999.0\n");
        ildrctngl1.SetActive(true);
        iLedRectangle2.SetActive(false);
        btn20.SetImageIndex(8);
        clock.clearSleeps();
        replyAttribution.Reset();
        recordCommand(c.id);
        receive(c.reply);
        EXPECT_EQ(stat1.PanelText(1), "Range: HIGH\n") << c.name;
        EXPECT_EQ(stat1.PanelText(2), "Device Version:PSU\n") << c.name;
        EXPECT_EQ(stat1.PanelText(3), "SCPI Version 1999.0\n") << c.name;
        // The About labels start empty in the fixture, so any write by any case would show here.
        EXPECT_EQ(aboutDevice.text(), "") << c.name;
        EXPECT_EQ(aboutScpi.text(), "") << c.name;
        EXPECT_EQ(btn20.ImageIndex(), 8) << c.name;
        EXPECT_TRUE(ildrctngl1.Active()) << c.name;
        ExpectLamp(iLedRectangle2, false, kNavy);
        EXPECT_DOUBLE_EQ(isvnsgmntnlg1.Value(), 7) << c.name;
        // Rejected or not, the dispatcher still takes its one 10 ms pause and moves the scheduler
        // on.
        EXPECT_EQ(clock.sleeps(), std::vector<std::uint32_t>{10}) << c.name;  // moved on
    }
}

// The instrument's line may end in CR LF; the line end is not part of what it says.
TEST_F(DispatcherTest, CarriageReturnBeforeTheLineEndIsPartOfTheLineEnd) {
    recordCommand(cmd::OutpQuery);
    receive("ON\r\n");
    EXPECT_TRUE(ildrctngl1.Active());
    recordCommand(cmd::VoltRangQuery);
    receive("LOW\r\n");
    EXPECT_EQ(btn20.ImageIndex(), 9);
    // Only the parsing treats CR LF as the line end; the panel keeps the CR in the text it shows.
    EXPECT_EQ(stat1.PanelText(1), "Range: LOW\r\n");  // shown as it came
}

// A reply split over two receive events: the first part has no line end and is not read; the
// rest, arriving under the next command, belongs to the reply it ends and is dropped, and the
// next command's own reply is read when it comes.
TEST_F(DispatcherTest, ReplySplitInTwoEventsIsNotReadAsTwoReplies) {
    // Phase 2 with poll index 3 makes the next tick send the voltage measurement query.
    SessionPhase = 2;
    PollIndex = 3;
    tick();  // ":MEAS?"
    receive("12.");
    EXPECT_DOUBLE_EQ(isvnsgmntnlg1.Value(), 7);
    EXPECT_EQ(CurrentCommand.text, ":MEAS:CURR?");  // its tick sent the next poll
    // This tail completes the voltage reply while the current query is in flight, so it is
    // dropped: the current read-out keeps 0 and no tick runs.
    receive("345\n");
    EXPECT_DOUBLE_EQ(isvnsgmntnlg2.Value(), 0);
    EXPECT_EQ(CurrentCommand.text, ":MEAS:CURR?");  // the rest moves nothing on
    // The current query keeps its armed timer, waiting for its own reply.
    EXPECT_TRUE(timerArmed());
    receive("0.250\n");
    EXPECT_DOUBLE_EQ(isvnsgmntnlg2.Value(), 0.25f);
    EXPECT_EQ(CurrentCommand.text, ":MEAS:POW?");
}

TEST_F(DispatcherTest, LastSyncReplyConfirmsTheLinkAfterItsTick) {
    // Unconfirmed, in phase 1, with the synchronisation index at 20, the tick sends the last
    // synchronisation query and moves to phase 2.
    LinkConfirmed = 0;
    SessionPhase = 1;
    SyncIndex = 20;
    tick();  // ":VOLT:PROT? MAX", the last synchronisation command
    ASSERT_EQ(CurrentCommand.id, 0x2203);
    ASSERT_EQ(SessionPhase, 2);

    receive("39.6\n");
    // This one reply produces exactly two connection events, "error" then "ok", and confirms the
    // link; the tick it ran already sent the first poll.
    EXPECT_EQ(connectionEvents, (std::vector<std::string>{"error", "ok"}));
    EXPECT_EQ(LinkConfirmed, 1);
    EXPECT_EQ(CurrentCommand.text, ":OUTP?");
    EXPECT_FALSE(cmd_timer.isActive());  // the failing tick disarmed it
    EXPECT_DOUBLE_EQ(edt3.MaxValue(), 39.6f);

    receive("OFF\n");  // polling goes on and re-arms the timer
    EXPECT_TRUE(timerArmed());

    // Asked again later (after a recall): only the bound changes.
    recordCommand(0x2203);
    receive("30\n");
    EXPECT_EQ(connectionEvents, (std::vector<std::string>{"error", "ok"}));
    EXPECT_DOUBLE_EQ(edt3.MaxValue(), 30);
}

// Synchronisation reads each level before its maximum: a level above the edit's design bound
// arrives clamped and is shown as reported once its maximum raises the bound.
TEST_F(DispatcherTest, RaisedBoundShowsTheLevelItClampedAsReported) {
    struct Step {
        CommandId id;      // a reply to this command, or with 0 the operator typing
        const char* text;  // the reply, or what the operator types
        TFlatSpinEditFloat* typedInto = nullptr;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const TFlatSpinEditFloat* edit;
        const char* shown;
    };
    // Worked through the first case: 39.6 arrives while edt3's bound is 36 and is clamped to 36.
    // The maximum reply 39.6 then raises the bound, and the edit shows 39.600 as reported. A new
    // maximum below 36 leaves the clamped text. Text the operator types in between wins over the
    // remembered level.
    const Case cases[] = {
        {"OVP level above 36",
         {{cmd::VoltProtQuery, "39.6\n"}, {cmd::VoltProtMaxQuery, "39.6\n"}},
         &edt3,
         "39.600"},
        {"OCP level above 3",
         {{cmd::CurrProtQuery, "3.3\n"}, {cmd::CurrProtMaxQuery, "3.3\n"}},
         &edt4,
         "3.300"},
        {"level still above the raised bound",
         {{cmd::VoltProtQuery, "39.6\n"}, {cmd::VoltProtMaxQuery, "38\n"}},
         &edt3,
         "38.000"},
        {"level inside the bound",
         {{cmd::VoltProtQuery, "20\n"}, {cmd::VoltProtMaxQuery, "39.6\n"}},
         &edt3,
         "20.000"},
        {"bound lowered: the text stays",
         {{cmd::VoltProtQuery, "39.6\n"}, {cmd::VoltProtMaxQuery, "30\n"}},
         &edt3,
         "36.000"},
        {"operator typed in between",
         {{cmd::CurrProtQuery, "3.3\n"}, {0, "2.5", &edt4}, {cmd::CurrProtMaxQuery, "3.3\n"}},
         &edt4,
         "2.5"},
        {"set voltage",
         {{cmd::ApplyQuery, "40.000,3.500\n"}, {cmd::VoltMaxQuery, "45\n"}},
         &edt1,
         "40.000"},
        {"set current",
         {{cmd::ApplyQuery, "40.000,3.500\n"}, {cmd::CurrMaxQuery, "4\n"}},
         &edt2,
         "3.500"},
    };
    // Every case starts from the rig's design bounds, 36 V and 3 A, whatever the case before
    // raised them to.
    for (const Case& c : cases) {
        for (auto [edit, max] :
             {std::pair{&edt1, 36.0}, {&edt2, 3.0}, {&edt3, 36.0}, {&edt4, 3.0}}) {
            edit->SetMaxValue(max);
        }
        for (const Step& step : c.steps) {
            // An operator step writes text straight into its edit and receives nothing.
            if (step.typedInto != nullptr) {
                step.typedInto->SetText(step.text);
                continue;
            }
            recordCommand(step.id);
            receive(step.text);
        }
        EXPECT_EQ(c.edit->Text(), c.shown) << c.name;
    }
    // The edit still clamps what is written into it.
    edt3.SetValue(50);
    EXPECT_EQ(edt3.Text(), "36.000");
}

// The same reply three times under one command: a reply not in the form its command expects,
// and bytes that are neither printable nor line ends, make the link unreadable.
TEST_F(DispatcherTest, TellsTheLinkHealthWhichRepliesCouldBeRead) {
    struct Case {
        CommandId id;
        std::string reply;
        LinkState expected;
    };
    // A reply counts as readable only in the form its own command expects; the same "3" is
    // readable as a slot number but not as a status register.
    const Case cases[] = {
        {cmd::MeasQuery, "12.345\n", LinkState::Live},
        {cmd::MeasQuery, "12.3?5\n", LinkState::Unreadable},
        {cmd::MeasPowQuery, "\n", LinkState::Unreadable},
        {cmd::CurrProtMaxQuery, "3.1\n", LinkState::Live},
        {cmd::ApplyQuery, "5.000,1.000\n", LinkState::Live},
        {cmd::ApplyQuery, "5.000\n", LinkState::Unreadable},
        {cmd::StatOperQuery, "+3\n", LinkState::Live},
        {cmd::StatOperQuery, "3\n", LinkState::Unreadable},
        {cmd::SystMemQuery, "x\n", LinkState::Unreadable},
        {cmd::OutpQuery, "OFF\n", LinkState::Live},
        {cmd::OutpQuery, "OF?F\n", LinkState::Unreadable},
        {cmd::VoltRangQuery, "LOW\nLOW\n", LinkState::Unreadable},
        {cmd::OutpQuery, "$GPRMC,123519,A,4807.038,N\n", LinkState::Unreadable},
        {cmd::IdnQuery, "PSU,X1,0001,1.0\n", LinkState::Live},
        {cmd::IdnQuery, "\xF3\x8C\x01", LinkState::Unreadable},
        {cmd::Cls, "\x80\n", LinkState::Unreadable},
    };
    // A new session and reset attribution keep counts from the previous case out of this one.
    for (const Case& c : cases) {
        linkHealth.SessionStarted();
        replyAttribution.Reset();
        // Three repetitions reach the Unreadable state both for unparsed replies, which take
        // three, and for foreign bytes, which take two (see LinkHealthTest).
        for (int i = 0; i < 3; ++i) {
            recordCommand(c.id);
            receive(c.reply);
        }
        EXPECT_EQ(linkHealth.State(), c.expected) << c.id << " " << testing::PrintToString(c.reply);
    }
}

}  // namespace
