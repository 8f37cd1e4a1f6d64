/*
 * Tests the Set button and the voltage and current presets on the controls fixture. Each action
 * reads the two edits, queues one entry "3073" with the arguments "voltage,current" in the user
 * queue, and returns a refusal text that is empty when the setting was queued. The cases cover the
 * short number text and clamping of a preset to the edit's maximum. They also cover a second Set
 * that overwrites the first at its place, typed text sent unchanged, the decimal-point key filter,
 * and refusals against the board's limits that c.limits points to.
 */
#include "controls/OperatorActions.h"
#include "session/DeviceLimits.h"
#include "tests/controls/ControlsFixture.h"

namespace {

using SetpointActionsTest = ControlsFixture;

TEST_F(SetpointActionsTest, SetQueuesBothSetpointsAsShortNumberText) {
    // 5 and 0.5 go out as "5,0.5": trailing zeros are dropped, unlike the edits' three-decimal
    // display.
    c.edt1->SetValue(5);
    c.edt2->SetValue(0.5);
    controls::act_cmd_vol_change(c);
    EXPECT_EQ(Queue(), QStringList{"3073"});
    EXPECT_EQ(Args(), QStringList{"5,0.5"});
}

TEST_F(SetpointActionsTest, EachPresetSetsItsEditAndQueuesItWithTheOtherEdit) {
    struct PresetCase {
        int index;
        const char* argument;
        const char* voltageText;
        const char* currentText;
    };
    const PresetCase cases[] = {
        {0, "1.2,0.5", "1.200", "0.500"}, {1, "3.3,0.5", "3.300", "0.500"},
        {2, "5,0.5", "5.000", "0.500"},   {3, "24,0.5", "24.000", "0.500"},
        {4, "10,0.2", "10.000", "0.200"}, {5, "10,0.5", "10.000", "0.500"},
        {6, "10,1", "10.000", "1.000"},   {7, "10,3", "10.000", "3.000"},
    };
    for (const PresetCase& preset : cases) {
        // Cleared each round so that Queue() and Args() hold only this preset's entry.
        UserQueue->clear();
        UserQueueArgs->clear();
        // Presets 0 to 3 set the voltage and start from 0, presets 4 to 7 set the current and
        // start from 10; the edit a preset leaves alone goes into the argument as it stands, e.g.
        // preset 4 gives "10,0.2".
        c.edt1->SetValue(preset.index < 4 ? 0 : 10);
        c.edt2->SetValue(0.5);
        controls::PresetClick(c, preset.index);
        EXPECT_EQ(Args(), QStringList{preset.argument}) << preset.index;
        EXPECT_EQ(c.edt1->Text().toStdString(), preset.voltageText) << preset.index;
        EXPECT_EQ(c.edt2->Text().toStdString(), preset.currentText) << preset.index;
    }
}

TEST_F(SetpointActionsTest, APresetAboveTheReportedMaximumQueuesTheMaximum) {
    // Preset 3 asks for 24 V but the edit's maximum of 18 is queued instead, with the current 1
    // taken from the other edit.
    c.edt1->SetMaxValue(18);
    c.edt2->SetValue(1);
    controls::PresetClick(c, 3);  // 24V
    EXPECT_EQ(Args(), QStringList{"18,1"});
}

TEST_F(SetpointActionsTest, SetTwiceLeavesOneEntryWithTheNewestValuesAtItsPlace) {
    UserQueue->append("6144");
    UserQueueArgs->append("ON");
    c.edt1->SetValue(1);
    controls::act_cmd_vol_change(c);
    // The preset queues the same id as Set, so it overwrites the first entry's arguments instead
    // of adding one.
    controls::PresetClick(c, 2);  // 5.0V
    UserQueue->append("8704");
    UserQueueArgs->append("30");
    c.edt2->SetValue(2);
    // Still at index 1, now "5,2": the voltage the preset left in its edit and the current just
    // set; "8704", queued after it, stays behind it.
    controls::act_cmd_vol_change(c);
    EXPECT_EQ(Queue(), (QStringList{"6144", "3073", "8704"}));
    EXPECT_EQ(Args(), (QStringList{"ON", "5,2", "30"}));
}

TEST_F(SetpointActionsTest, TypedTextIsQueuedAsTypedNeitherRoundedNorClamped) {
    c.edt1->SetText("12.3456");
    // The maximum of 10 clamps presets, not typed text: "12.3456" goes out exactly as typed.
    c.edt1->SetMaxValue(10);
    c.edt2->SetText("0.25");
    controls::act_cmd_vol_change(c);
    EXPECT_EQ(Args(), QStringList{"12.3456,0.25"});
}

TEST_F(SetpointActionsTest, TextThatIsNotANumberQueuesTheMinimum) {
    // Empty text is not a number, so the voltage goes out as the minimum, here "0".
    c.edt1->SetText("");
    c.edt2->SetText("1.5");
    controls::act_cmd_vol_change(c);
    EXPECT_EQ(Args(), QStringList{"0,1.5"});
}

TEST_F(SetpointActionsTest, ASecondPointWithinTheFirstFifteenCharactersIsRefused) {
    struct KeyCase {
        const char* text;
        char key;
        char expected;
    };
    const KeyCase cases[] = {
        {"12", '.', '.'},
        {"12.5", '.', 0},
        {"12.5", '7', '7'},
        {"123456789012345.6", '.', '.'},  // the only point lies beyond the fifteenth character
        {"12345678901234.56", '.', 0},    // the fifteenth character is the point
    };
    for (const KeyCase& k : cases) {
        c.edt1->SetText(k.text);
        char key = k.key;
        // The key is passed by reference: a refused key comes back as 0, an accepted one
        // unchanged.
        controls::EditKeyPress(c.edt1, key);
        EXPECT_EQ(key, k.expected) << k.text << " + " << k.key;
    }
    EXPECT_TRUE(UserQueue->isEmpty());  // typing never queues
}

// The board's limits against the operator's Set and presets: a setpoint above them queues
// nothing, the edits keep what they show, and the refusal names the value and the limit;
// within them (or with no limit) the setting is queued as always.
TEST_F(SetpointActionsTest, SetAndPresetsAgainstTheBoardsLimits) {
    struct Case {
        const char* name;
        DeviceLimits limits;
        int preset;               // -1: the Set button
        double voltage, current;  // the edits before
        const char* queued;       // nullptr: refused
        const char* refusal;
    };
    const Case cases[] = {
        {"no limits", {}, 3, 1, 0.5, "24,0.5", ""},
        {"Set within", {5.0, 1.0}, -1, 5, 1, "5,1", ""},
        {"Set above the voltage",
         {5.0, 1.0},
         -1,
         24,
         0.5,
         nullptr,
         "refused: 24 V is above the board's limit of 5 V"},
        {"Set above the current",
         {std::nullopt, 1.0},
         -1,
         24,
         1.5,
         nullptr,
         "refused: 1.5 A is above the board's limit of 1 A"},
        {"preset above the voltage",
         {5.0, std::nullopt},
         3,
         2.4,
         0.5,
         nullptr,
         "refused: 24 V is above the board's limit of 5 V"},
        {"preset above the current",
         {std::nullopt, 1.0},
         7,
         5,
         0.5,
         nullptr,
         "refused: 3 A is above the board's limit of 1 A"},
        {"preset within", {5.0, 1.0}, 2, 1, 0.5, "5,0.5", ""},
        // The current edit already beyond the limit: the preset's setting would send it.
        {"preset with the other edit above",
         {std::nullopt, 1.0},
         2,
         1,
         2,
         nullptr,
         "refused: 2 A is above the board's limit of 1 A"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        UserQueue->clear();
        UserQueueArgs->clear();
        // Each case's limits are an element of cases, so the pointer stays valid for the whole
        // round.
        c.limits = &test.limits;
        c.edt1->SetValue(test.voltage);
        c.edt2->SetValue(test.current);
        // Taken as text after SetValue so a refusal can be checked to leave both edits showing
        // what they did before.
        const QString voltageBefore = c.edt1->Text();
        const QString currentBefore = c.edt2->Text();
        // Both actions return the refusal text; an empty text means the setting was queued.
        const QString refusal = test.preset < 0 ? controls::act_cmd_vol_change(c)
                                                : controls::PresetClick(c, test.preset);
        EXPECT_EQ(refusal.toStdString(), test.refusal);
        if (test.queued == nullptr) {
            EXPECT_TRUE(UserQueue->isEmpty()) << UserQueue->join(' ').toStdString();
            // E.g. preset 3 against a 5 V limit leaves the voltage edit showing its earlier 2.4,
            // not 24.
            EXPECT_EQ(c.edt1->Text(), voltageBefore);
            EXPECT_EQ(c.edt2->Text(), currentBefore);
        } else {
            EXPECT_EQ(Args(), QStringList{test.queued});
        }
    }
}

}  // namespace
