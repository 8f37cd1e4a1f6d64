/*
 * Checks the panel's start-up and shutdown without an instrument: the five windows created hidden
 * and in order, the preset buttons' captions against what they set, the global form pointers
 * cleared when the windows are destroyed, the one-time session reset on the first show, timer
 * ticks that send nothing before a connection, and the disconnect on close, including a receive
 * event that arrives after it. The tests drive the panel through its global forms and session
 * globals (SessionPhase, SyncIndex, the lists, queues and CurrentCommand). They set these to other
 * values first wherever a reset is under test. They read the fixture clock's recorded sleeps to
 * see the pacing of what was sent.
 */
#include <QAction>
#include <QGroupBox>
#include <QTimer>
#include <QToolButton>

#include "app/About.h"
#include "app/Unit1.h"
#include "controls/Unit6.h"
#include "scpi/Scpi.h"
#include "serial/Com_config.h"
#include "serial/TComm.h"
#include "session/SessionState.h"
#include "session/Unit5.h"
#include "tests/app/AppFixture.h"
#include "widgets/TFlatSpinEditFloat.h"
#include "widgets/TStatusBar.h"
#include "widgets/TToolImageButton.h"

namespace {

using StartupTest = AppFixture;

TEST_F(StartupTest, CreatesTheFiveWindowsInOrderHiddenWithTheMainWindowFirst) {
    const std::vector<QWidget*> forms = app()->Forms();
    ASSERT_EQ(forms.size(), 5u);
    EXPECT_EQ(forms[0], Form1);
    EXPECT_EQ(forms[1], Form2);
    EXPECT_EQ(forms[2], Form3);
    EXPECT_EQ(forms[3], Form5);
    EXPECT_EQ(forms[4], Form6);
    EXPECT_EQ(app()->MainForm(), Form1);
    for (QWidget* form : forms) {
        EXPECT_TRUE(form->isHidden()) << form->objectName().toStdString();
    }
    EXPECT_EQ(Form1->windowTitle(), "DC Power Supply");
    EXPECT_EQ(Form2->windowTitle(), "about");
    EXPECT_EQ(Form3->windowTitle(), "RS232 Config");
    EXPECT_EQ(Form6->windowTitle(), "Save File Selection");
    EXPECT_EQ(Form1->size(), QSize(665, 400));
    // The measurement and setpoint groups have 16-pixel fonts; "Output" keeps the window's.
    EXPECT_EQ(Form1->font().pixelSize(), 11);
    EXPECT_EQ(Form1->grp1->font().pixelSize(), 16);
    EXPECT_EQ(Form1->grp2->font().pixelSize(), 16);
    EXPECT_EQ(Form1->grp3->font().pixelSize(), 11);
    // The lists exist from the main window's creation on; the timer runs from the start.
    EXPECT_TRUE(SessionListsExist());
    EXPECT_TRUE(Form1->cmd_timer->isActive());
    EXPECT_EQ(Form1->cmd_timer->interval(), 500);
    EXPECT_EQ(Form1->cm1->CommName(), "COM7");
}

// What the operator reads on each preset button is what a click on it sets.
TEST_F(StartupTest, EachPresetButtonSetsTheValueItsCaptionShows) {
    // Each case pairs a button with the edit it sets and the three-decimal text it should leave
    // there: "24V" shows as 24.000.
    const struct {
        QToolButton* button;
        const char* name;
        const char* caption;
        TFlatSpinEditFloat* edit;
        const char* shown;
    } cases[] = {
        {Form1->btn3, "btn3", "1.2V", Form1->edt1, "1.200"},
        {Form1->btn4, "btn4", "3.3V", Form1->edt1, "3.300"},
        {Form1->btn5, "btn5", "5.0V", Form1->edt1, "5.000"},
        {Form1->btn6, "btn6", "24V", Form1->edt1, "24.000"},
        {Form1->btn7, "btn7", "0.2A", Form1->edt2, "0.200"},
        {Form1->btn8, "btn8", "0.5A", Form1->edt2, "0.500"},
        {Form1->btn9, "btn9", "1A", Form1->edt2, "1.000"},
        {Form1->btn10, "btn10", "3A", Form1->edt2, "3.000"},
    };
    Form1->grp2->setEnabled(true);  // as once the link is confirmed
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.button->objectName().toStdString(), c.name);
        EXPECT_EQ(c.button->text().toStdString(), c.caption);
        // The click updates the edit at once, without an event loop.
        c.button->click();
        EXPECT_EQ(c.edit->Text().toStdString(), c.shown);
    }
}

TEST_F(StartupTest, DestroyingTheWindowsClearsTheirGlobalReferences) {
    app()->DestroyForms();
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(Form2, nullptr);
    EXPECT_EQ(Form3, nullptr);
    EXPECT_EQ(Form5, nullptr);
    EXPECT_EQ(Form6, nullptr);
}

TEST_F(StartupTest, FirstShowResetsTheSession) {
    // The globals are set to non-initial values first, so the reset on the first show is visible.
    SessionPhase = 2;
    SyncIndex = 5;
    PollIndex = 3;
    LinkConfirmed = 1;
    UserQueue->append("3073");
    UserQueueArgs->append("1,2");

    Form1->show();

    EXPECT_TRUE(Form1->btn16->isEnabled());
    EXPECT_FALSE(Form1->btn1->isEnabled());
    EXPECT_FALSE(Form1->btn12->isEnabled());
    EXPECT_FALSE(Form1->btn2->isEnabled());
    EXPECT_TRUE(Form1->btn13->isEnabled());
    EXPECT_TRUE(Form1->btn17->isEnabled());
    EXPECT_TRUE(Form1->btn20->isHidden());
    EXPECT_FALSE(Form1->grp2->isEnabled());
    EXPECT_FALSE(Form1->grp3->isEnabled());
    EXPECT_EQ(SessionPhase, 0);
    EXPECT_EQ(SyncIndex, 0);
    EXPECT_EQ(PollIndex, 0);
    EXPECT_EQ(LinkConfirmed, 0);
    EXPECT_EQ(SyncList->size(), 21);
    EXPECT_EQ(SyncList->front(), "14592");  // :SYST:REM first
    EXPECT_EQ(PollList->size(), 6);
    EXPECT_TRUE(UserQueue->isEmpty());
    EXPECT_TRUE(UserQueueArgs->isEmpty());
    EXPECT_EQ(Form1->stat1->PanelText(0), "Please Connect Device");
    EXPECT_EQ(Form1->stat1->Tag(), 0);

    // The reset happens once: a later showing leaves the session alone.
    SessionPhase = 2;
    Form1->hide();
    Form1->show();
    EXPECT_EQ(SessionPhase, 2);
}

TEST_F(StartupTest, TicksBeforeTheFirstConnectSendNothingAndKeepTheTimerRunning) {
    Form1->show();
    // Zeroed, so any command the ticks picked would show as a nonzero id or non-empty text.
    CurrentCommand = S_SCPI_CMD{};
    for (int i = 0; i < 3; ++i) {
        // Triggering the action runs the tick at once, without waiting 500 ms for the timer.
        Form1->act_cmd_timer->trigger();
    }
    EXPECT_EQ(CurrentCommand.id, 0);
    EXPECT_TRUE(CurrentCommand.text.empty());
    // No recorded sleep means no command was paced, so none was sent.
    EXPECT_TRUE(clock.sleeps().empty());
    EXPECT_TRUE(Form1->cmd_timer->isActive());
    EXPECT_EQ(Form1->cmd_timer->interval(), 500);
}

TEST_F(StartupTest, ClosingTheMainWindowDisconnectsAndFreesTheLists) {
    Form1->show();
    // The panel is put into a connected-looking state, so the close has something to reset.
    Form1->stat1->SetPanelText(0, "RS232 Open Sucess!");
    Form1->stat1->SetTag(1);
    LinkConfirmed = 1;

    Form1->close();

    EXPECT_FALSE(SessionListsExist());
    EXPECT_FALSE(Form1->cmd_timer->isActive());
    EXPECT_FALSE(Form1->cm1->IsOpen());
    EXPECT_EQ(Form1->stat1->PanelText(0), "Please Connect Device");
    EXPECT_EQ(Form1->stat1->Tag(), 0);
    EXPECT_EQ(LinkConfirmed, 0);
    // 200 ms before ":SYST:LOC" (which still paces although the port is closed), 10 after.
    const std::vector<std::uint32_t> sleeps = clock.sleeps();
    // At least three sleeps: the first is the 200 ms before :SYST:LOC and the last is the 10 ms
    // after it.
    ASSERT_GE(sleeps.size(), 3u);
    EXPECT_EQ(sleeps.front(), 200u);
    EXPECT_EQ(sleeps.back(), 10u);
    EXPECT_EQ(CurrentCommand.text, ":SYST:LOC");
    EXPECT_TRUE(shownErrors.isEmpty());
}

TEST_F(StartupTest, AReceiveEventAfterCloseReachesNeitherSchedulerNorDispatcher) {
    Form1->show();
    Form1->close();
    // A pending :MEAS? awaiting its reply, as it would be mid-exchange.
    CurrentCommand.id = 0x1701;  // :MEAS?
    CurrentCommand.awaitReply = 1;
    const std::size_t sleepsBefore = clock.sleeps().size();
    const char reply[] = "12.345\n";
    ASSERT_TRUE(static_cast<bool>(Form1->cm1->OnReceiveData));
    // The receive handler is called directly, as the port would call it; 7 is the length of
    // "12.345\n".
    Form1->cm1->OnReceiveData(Form1->cm1, reply, 7);
    // The dispatcher would have cleared the flag and the scheduler would have slept.
    EXPECT_EQ(CurrentCommand.awaitReply, 1);
    // No new sleep means the scheduler did not run for this reply.
    EXPECT_EQ(clock.sleeps().size(), sleepsBefore);
    EXPECT_FALSE(Form1->cmd_timer->isActive());
}

}  // namespace
