// The port dialog against a fake list of ports, the list of ports it offers, and the
// panel's own dialog keeping a port given on the command line.
#include <QtTest/qtestspontaneevent.h>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QShowEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include "app/Unit1.h"
#include "platform/SerialPortList.h"
#include "serial/Com_config.h"
#include "serial/TComm.h"
#include "widgets/TToolImageButton.h"

#include "tests/app/AppFixture.h"
#include "tests/support/PtyPair.h"

namespace {

// ListPorts is replaced by a lambda that copies the ports member, so a test can change the offered
// list even while the dialog is up. COM7 starts out as a listed port. dialog is declared after
// comm, so it is destroyed before the component it points at.
class PortDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dialog.ListPorts = [this](QStringList& list) { list = ports; };
        dialog.SetComm(&comm);
        comm.SetCommName("COM7");
    }
    // Opens the dialog as the main window does, runs check while it is up, then answers.
    void OpenAndAnswer(const std::function<void()>& whileOpen, QPushButton* answer) {
        // The zero-delay timer runs only once ShowModalOver's modal loop is running, and
        // ShowModalOver returns after the click closes the dialog. The lambdas captured by
        // reference therefore run while this frame is alive.
        QTimer::singleShot(0, [&] {
            whileOpen();
            QTest::mouseClick(answer, Qt::LeftButton);
        });
        dialog.ShowModalOver(nullptr);
    }

    QStringList ports{"COM1", "COM7"};
    TComm comm;
    TForm3 dialog;
};

// The dialog opens showing the component's values: 9600, no parity, 8 data bits and 1 stop bit.
// Parity and stop bits are then changed, and "No" must leave the component untouched.
TEST_F(PortDialogTest, OpensOnTheComponentsSettingsAndNoLeavesThemAlone) {
    OpenAndAnswer(
        [&] {
            EXPECT_EQ(dialog.cbb1->currentText(), "COM7");
            EXPECT_EQ(dialog.cbb2->currentText(), "9600");
            EXPECT_EQ(dialog.cbb3->currentText(), "None");
            EXPECT_EQ(dialog.cbb4->currentText(), "8");
            EXPECT_EQ(dialog.cbb5->currentText(), "1");
            dialog.cbb3->setCurrentIndex(1);
            dialog.cbb5->setCurrentIndex(2);
        },
        dialog.btn1);
    EXPECT_EQ(comm.CommName(), "COM7");
    EXPECT_EQ(comm.Parity(), TParity::None);
    EXPECT_EQ(comm.StopBits(), TStopBits::_1);
    // "No" put the lists back on the component's values.
    EXPECT_EQ(dialog.cbb3->currentIndex(), 0);
}

// A show event that comes from the window system, such as a restore after minimising, must neither
// build the port list again nor reset the operator's unconfirmed choices. It must not apply them
// to the component either.
TEST_F(PortDialogTest, RestoringTheOpenDialogKeepsTheOperatorsChoices) {
    OpenAndAnswer(
        [&] {
            dialog.cbb1->setCurrentIndex(0);  // COM1, not yet confirmed
            dialog.cbb2->setCurrentIndex(12);
            ports = QStringList{"COM3"};  // a list built again would differ
            // Minimised and restored: the window system shows it again by itself.
            // (Delivered straight to the handler: sending an event marks it as the program's.)
            QShowEvent restored;
            QSpontaneKeyEvent::setSpontaneous(&restored);
            // QWidget::event is protected, but QObject::event is public. The cast reaches it, and
            // virtual dispatch still ends in the dialog's handler.
            static_cast<QObject&>(dialog).event(&restored);
            EXPECT_EQ(dialog.cbb1->count(), 2);
            EXPECT_EQ(dialog.cbb1->currentText(), "COM1");
            EXPECT_EQ(dialog.cbb2->currentIndex(), 12);
            EXPECT_EQ(comm.CommName(), "COM7");
            EXPECT_EQ(comm.BaudRate(), 9600u);
        },
        dialog.btn1);
    EXPECT_EQ(comm.CommName(), "COM7");
}

// 115200 is entry 12 of the rate list. "Yes" applies entry 0 or its neighbours of each list: COM1,
// 110 baud, parity entry 1 (Odd), data bits entry 2 (7, since the list starts at 5) and stop bits
// entry 2 (2, after 1 and 1.5).
TEST_F(PortDialogTest, YesAppliesTheChosenSettings) {
    comm.SetBaudRate(115200);
    OpenAndAnswer(
        [&] {
            EXPECT_EQ(dialog.cbb2->currentIndex(), 12);
            dialog.cbb1->setCurrentIndex(0);
            dialog.cbb2->setCurrentIndex(0);
            dialog.cbb3->setCurrentIndex(1);
            dialog.cbb4->setCurrentIndex(2);
            dialog.cbb5->setCurrentIndex(2);
        },
        dialog.btn2);
    EXPECT_EQ(comm.CommName(), "COM1");
    EXPECT_EQ(comm.BaudRate(), 110u);
    EXPECT_EQ(comm.Parity(), TParity::Odd);
    EXPECT_EQ(comm.ByteSize(), TByteSize::_7);
    EXPECT_EQ(comm.StopBits(), TStopBits::_2);
}

// COM9 is not offered, so the component's name becomes the first listed port as soon as the dialog
// opens, before any answer. "No" does not bring it back.
TEST_F(PortDialogTest, AnUnlistedPortIsReplacedByTheFirstAsSoonAsTheDialogOpens) {
    comm.SetCommName("COM9");
    std::string nameWhileOpen;
    OpenAndAnswer([&] { nameWhileOpen = comm.CommName(); }, dialog.btn1);
    EXPECT_EQ(nameWhileOpen, "COM1");
    EXPECT_EQ(comm.CommName(), "COM1");
}

// The pty's path is kept with either answer because its device exists, even though ListPorts never
// reports it. The by-id path points at nothing and is replaced by COM1.
TEST_F(PortDialogTest, APortTheSystemDoesNotReportIsKeptWhileItsDeviceIsThere) {
    PtyPair pty;  // a device no system list reports
    ASSERT_TRUE(pty.IsOpen());
    const struct {
        std::string port;
        QPushButton* answer;
        std::string expected;
    } cases[] = {
        {pty.SlaveName(), dialog.btn1, pty.SlaveName()},
        {pty.SlaveName(), dialog.btn2, pty.SlaveName()},
        // A stable name whose adapter is gone is not there: the first port replaces it.
        {"/dev/serial/by-id/usb-pulled-if00-port0", dialog.btn1, "COM1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port + (c.answer == dialog.btn1 ? " No" : " Yes"));
        comm.SetCommName(c.port);
        std::string nameWhileOpen;
        QString shown;
        OpenAndAnswer(
            [&] {
                nameWhileOpen = comm.CommName();
                shown = dialog.cbb1->currentText();
            },
            c.answer);
        EXPECT_EQ(nameWhileOpen, c.expected);
        EXPECT_EQ(shown.toStdString(), c.expected);
        EXPECT_EQ(comm.CommName(), c.expected);
    }
    // Listed once, after the ports the system reports.
    comm.SetCommName(pty.SlaveName());
    // After COM1 and COM7, the pty shows up as the third and last entry, and only once.
    OpenAndAnswer([] {}, dialog.btn1);
    ASSERT_EQ(dialog.cbb1->count(), 3);
    EXPECT_EQ(dialog.cbb1->itemText(2).toStdString(), pty.SlaveName());
}

// Port names are matched case-sensitively, so "com7" counts as unlisted and is replaced by COM1.
TEST_F(PortDialogTest, NamesDifferingOnlyInCaseDoNotMatch) {
    comm.SetCommName("com7");
    OpenAndAnswer([] {}, dialog.btn1);
    EXPECT_EQ(comm.CommName(), "COM1");
}

// With nothing listed, no entry is current. "Yes" empties the name but still leaves the baud rate
// alone. StartComm on an empty name throws ECommsError, and the test checks its exact text.
TEST_F(PortDialogTest, WithNoPortsTheNameIsEmptiedAndConnectFails) {
    ports.clear();
    comm.SetBaudRate(4800);
    OpenAndAnswer([&] { EXPECT_EQ(dialog.cbb1->currentIndex(), -1); }, dialog.btn2);
    EXPECT_EQ(comm.CommName(), "");
    EXPECT_EQ(comm.BaudRate(), 4800u);
    try {
        comm.StartComm();
        ADD_FAILURE() << "opened a port with no name";
    } catch (const ECommsError& error) {
        EXPECT_STREQ(error.what(), "Error opening serial port");
    }
}

// The rate list holds fifteen entries in this order, and the parity list holds five. btn2 is "Yes"
// and btn1 is "No", which the other tests rely on when they pick the answer.
TEST_F(PortDialogTest, TheListsHoldTheOfferedEntries) {
    const QStringList rates = {"110",   "300",   "600",    "1200",   "2400",
                               "4800",  "9600",  "14400",  "19200",  "38400",
                               "56000", "57600", "115200", "128000", "256000"};
    QStringList shown;
    for (int i = 0; i < dialog.cbb2->count(); ++i) {
        shown << dialog.cbb2->itemText(i);
    }
    EXPECT_EQ(shown, rates);
    EXPECT_EQ(dialog.cbb3->count(), 5);
    EXPECT_EQ(dialog.cbb4->itemText(0), "5");
    EXPECT_EQ(dialog.cbb5->itemText(1), "1.5");
    EXPECT_EQ(dialog.btn2->text(), "Yes");
    EXPECT_EQ(dialog.btn1->text(), "No");
    EXPECT_EQ(dialog.windowTitle(), "RS232 Config");
}

// StableNamesIn returns the full paths of links whose targets exist. They come sorted by name, so
// A1 comes before B2 although it was created second. The dangling link is left out, and a missing
// directory gives an empty list.
TEST(SerialPortListTest, StableNamesAreFullPathsOfTheAdaptersThatArePresent) {
    PtyPair adapter;
    QTemporaryDir byId;
    ASSERT_TRUE(adapter.IsOpen());
    ASSERT_TRUE(byId.isValid());
    const QString device = QString::fromStdString(adapter.SlaveName());
    ASSERT_TRUE(QFile::link(device, byId.filePath("usb-Maker_Adapter_B2-if00-port0")));
    ASSERT_TRUE(QFile::link(device, byId.filePath("usb-Maker_Adapter_A1-if00-port0")));
    ASSERT_TRUE(QFile::link("/dev/no-such-adapter", byId.filePath("usb-Pulled-if00-port0")));

    EXPECT_EQ(StableNamesIn(byId.path()),
              (QStringList{byId.filePath("usb-Maker_Adapter_A1-if00-port0"),
                           byId.filePath("usb-Maker_Adapter_B2-if00-port0")}));
    EXPECT_TRUE(StableNamesIn(byId.filePath("absent")).isEmpty());
}

// AddPortInUse appends the port in use only if it is not already listed and the device exists. A
// bare name is looked up under /dev, so "null" is kept. An empty or absent name adds nothing.
TEST(SerialPortListTest, ThePortInUseIsAddedOnceAndOnlyWhenItExists) {
    PtyPair pty;
    ASSERT_TRUE(pty.IsOpen());
    const QString ptyName = QString::fromStdString(pty.SlaveName());
    const struct {
        QString portInUse;
        QStringList expected;
    } cases[] = {
        {ptyName, {"ttyS0", ptyName}},
        {"ttyS0", {"ttyS0"}},          // listed already
        {"null", {"ttyS0", "null"}},   // a bare name is a device under /dev
        {"ttyNoSuchPort", {"ttyS0"}},  // absent
        {"", {"ttyS0"}},
    };
    for (const auto& c : cases) {
        QStringList ports{"ttyS0"};
        AddPortInUse(ports, c.portInUse);
        EXPECT_EQ(ports, c.expected) << c.portInUse.toStdString();
    }
}

// The panel's own dialog, from the toolbar: a port given with --port survives it.
class PanelPortDialogTest : public AppFixture {
  protected:
    // The windows AppFixture made are destroyed and made again, with the pty as the first port
    // argument and an empty second one.
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(pty.IsOpen());
        app()->DestroyForms();
        CreateWindows(*app(), QString::fromStdString(pty.SlaveName()), QString());
        Form1->show();
    }
    PtyPair pty;
};

// The queued lambda reads and answers Form3, which the click on btn13 is expected to open modally.
// For both "No" and "Yes", the dialog must show the pty and cm1 must still name it afterwards.
TEST_F(PanelPortDialogTest, APortGivenOnTheCommandLineSurvivesTheDialogAndIsTheOneOpened) {
    for (const char* answer : {"No", "Yes"}) {
        SCOPED_TRACE(answer);
        QString shown;
        QTimer::singleShot(0, [&] {
            shown = Form3->cbb1->currentText();
            QTest::mouseClick(answer == std::string("No") ? Form3->btn1 : Form3->btn2,
                              Qt::LeftButton);
        });
        QTest::mouseClick(Form1->btn13, Qt::LeftButton);
        EXPECT_EQ(shown.toStdString(), pty.SlaveName());
        EXPECT_EQ(Form1->cm1->CommName(), pty.SlaveName());
    }
    // Opening and closing the port shows that the kept name is a device the component can really
    // open.
    Form1->cm1->StartComm();
    EXPECT_TRUE(Form1->cm1->IsOpen());
    Form1->cm1->StopComm();
}

}  // namespace
