// The automation port in the main window: closed by default, with nothing on the status bar;
// opened from the status bar's menu, its panel shows the clients and the lock holder.
#include <QAction>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTcpSocket>

#include "platform/Clock.h"
#include "remote/RemoteHub.h"
#include "remote/RemotePort.h"
#include "tests/app/PanelFixture.h"
#include "tests/remote/SocketClient.h"
#include "widgets/TStatusBar.h"

#include <QFontMetrics>

namespace {

using remote_test::Ask;

class RemotePortTest : public PanelFixture {};

TEST_F(RemotePortTest, TheAutomationPortIsClosedUntilTheStatusBarMenuOpensIt) {
    remote::RemotePort& port = Form1->Remote();
    const int designPanels = Form1->stat1->PanelCount();
    EXPECT_FALSE(port.Listening());
    EXPECT_EQ(port.PanelIndex(), -1);
    ASSERT_TRUE(Form1->stat1->actions().contains(port.SwitchAction()));

    // The menu's switch opens the conventional port, on the loopback; here it may be taken.
    port.SwitchAction()->trigger();
    if (!port.Listening()) {
        GTEST_SKIP() << "port 5025 is in use on this machine";
    }
    EXPECT_EQ(port.Port(), remote::RemotePort::kConventionalPort);
    ASSERT_EQ(Form1->stat1->PanelCount(), designPanels + 1);
    EXPECT_EQ(Form1->stat1->PanelText(port.PanelIndex()), "SCPI :5025, 0 clients");

    auto first = remote_test::ConnectTo(port.Port());
    auto second = remote_test::ConnectTo(port.Port());
    EXPECT_EQ(Ask(*first, ":SYST:LOCK:REQ?\n"), "1\n");
    ASSERT_TRUE(WaitFor([&] { return port.Hub().ClientCount() == 2; }));
    const QString holder = QString(":%1").arg(first->localPort());
    EXPECT_EQ(Form1->stat1->PanelText(port.PanelIndex()), "SCPI 2, lock " + holder);
    EXPECT_TRUE(port.ToolTipText().contains(
        QString("127.0.0.1:%1 (holds the lock)").arg(first->localPort())));
    // Within the window, and wide enough for its text.
    const QRect panel = Form1->stat1->PanelRect(port.PanelIndex());
    EXPECT_LE(panel.right(), Form1->stat1->width());
    EXPECT_LE(
        Form1->stat1->fontMetrics().horizontalAdvance(Form1->stat1->PanelText(port.PanelIndex())),
        panel.width());

    port.SwitchAction()->trigger();
    EXPECT_FALSE(port.Listening());
    EXPECT_FALSE(port.SwitchAction()->isChecked());
    EXPECT_EQ(Form1->stat1->PanelCount(), designPanels);
    EXPECT_TRUE(remote_test::WaitUntilClosed(*first));
}

// On the virtual clock: the lock holder falls silent for its watchdog's time, and the panel
// says on screen that it switched the output off.
TEST_F(RemotePortTest, AnExpiredWatchdogIsShownOnTheStatusBarAndInAMessage) {
    platform::VirtualClock clock(1000);
    platform::ScopedClockOverride useClock(clock);
    remote::RemotePort& port = Form1->Remote();
    QString error;
    ASSERT_TRUE(port.Listen({}, {}, &error)) << error.toStdString();
    auto client = remote_test::ConnectTo(port.Port());
    EXPECT_EQ(Ask(*client, ":SYST:LOCK:REQ?;:SYST:WDOG 1;:SYST:WDOG?\n"), "1;1\n");
    QSignalSpy expired(&port.Hub(), &remote::RemoteHub::watchdogExpired);
    clock.advance(1000);
    ASSERT_TRUE(expired.wait(5000));
    EXPECT_EQ(Form1->stat1->PanelText(port.PanelIndex()), "SCPI watchdog: output off");
    bool messageShown = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) {
            messageShown = box->text().contains("switched off");
            box->close();
        }
    }
    EXPECT_TRUE(messageShown);
    EXPECT_EQ(Ask(*client, ":SYST:LOCK:OWN?\n"), "\"NONE\"\n");
}

}  // namespace
