/*
 * Exceptions thrown from event handlers must be reported through the fixture's shownErrors while
 * the event loop keeps running. Each test schedules throwing lambdas with QTimer::singleShot and
 * spins a real event loop with RunLoopFor before checking the collected messages. A std::exception
 * yields its message, any other thrown type yields an empty string, and an ECommsError hint is
 * appended on its own line. Connecting to an absent port must leave the session phase and buttons
 * as they were. An error thrown during startup must still let Run return 0.
 */
#include <QAction>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "app/Unit1.h"
#include "serial/TComm.h"
#include "session/SessionState.h"
#include "tests/app/AppFixture.h"
#include "widgets/TToolImageButton.h"

namespace {

using ErrorHandlingTest = AppFixture;

// Runs the event loop until quitAfterMs has passed on a real timer.
void RunLoopFor(int quitAfterMs) {
    QEventLoop loop;
    // The loop is the timer's context, so the quit is dropped if the loop is destroyed before the
    // timer fires.
    QTimer::singleShot(quitAfterMs, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST_F(ErrorHandlingTest, AnErrorEscapingAHandlerIsShownAndTheLoopGoesOn) {
    bool laterHandlerRan = false;
    bool restOfHandlerRan = false;
    QTimer::singleShot(0, [&] {
        throw std::runtime_error("something broke");
        restOfHandlerRan = true;  // never reached: the handler stops at the error
    });
    // The 60 ms run leaves room after this 20 ms handler, so it proves dispatch continued past the
    // earlier throw.
    QTimer::singleShot(20, [&] { laterHandlerRan = true; });
    RunLoopFor(60);
    EXPECT_EQ(shownErrors, QStringList{"something broke"});
    EXPECT_FALSE(restOfHandlerRan);
    EXPECT_TRUE(laterHandlerRan);
}

TEST_F(ErrorHandlingTest, AnErrorOfAnyOtherKindIsShownWithAnEmptyMessage) {
    QTimer::singleShot(0, [] { throw 42; });
    RunLoopFor(30);
    EXPECT_EQ(shownErrors, QStringList{QString()});
}

TEST_F(ErrorHandlingTest, ASerialPortErrorsHintIsShownOnItsOwnLineBelowTheMessage) {
    QTimer::singleShot(0, [] { throw ECommsError("Error opening serial port", "do this"); });
    // Both errors are shown in order, and the one without a hint carries no trailing newline.
    QTimer::singleShot(5, [] { throw ECommsError("Cannot setup comm buffer"); });
    RunLoopFor(40);
    EXPECT_EQ(shownErrors,
              (QStringList{"Error opening serial port\ndo this", "Cannot setup comm buffer"}));
}

TEST_F(ErrorHandlingTest, ConnectToAnAbsentPortShowsTheMessageWithPortAndReasonAndChangesNothing) {
    Form1->show();
    // The expected message names /dev/COM7, so this test depends on that device not existing on
    // the machine.
    ASSERT_EQ(Form1->cm1->CommName(), "COM7");  // absent on this system
    QTest::mouseClick(Form1->btn16, Qt::LeftButton);
    // Below the message: the port and what may be wrong with it.
    EXPECT_EQ(shownErrors, QStringList{"Error opening serial port\n/dev/COM7: no such device: is "
                                       "the adapter plugged in?"});
    EXPECT_EQ(SessionPhase, 0);
    EXPECT_TRUE(Form1->btn16->isEnabled());
    EXPECT_TRUE(Form1->btn13->isEnabled());
    EXPECT_FALSE(Form1->cm1->IsOpen());
}

TEST_F(ErrorHandlingTest, AnErrorDuringStartUpIsShownAndTheProgramEndsNormally) {
    // The forms are destroyed first so that Run builds everything from the throwing start-up
    // function.
    app()->DestroyForms();
    const int result = app()->Run([] { throw std::runtime_error("cannot create the windows"); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(shownErrors, QStringList{"cannot create the windows"});
}

}  // namespace
