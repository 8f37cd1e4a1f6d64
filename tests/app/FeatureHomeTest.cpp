// The home of the panel's own features in the running panel: every entry of the trend
// window's feature column does what it names, and the command line opens the views asked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "app/PanelGuards.h"
#include "app/PanelHistory.h"
#include "app/PanelOptions.h"
#include "app/PanelReadout.h"
#include "app/PanelSequencer.h"
#include "guards/AlarmsDialog.h"
#include "guards/LimitsDialog.h"
#include "readout/BigReadoutWindow.h"
#include "remote/RemotePort.h"
#include "sequence/SequenceWindow.h"
#include "tests/app/PanelFixture.h"
#include "trend/FeatureHome.h"
#include "trend/TrendWindow.h"

namespace {

class FeatureHomeTest : public PanelFixture {
  protected:
    static bool BigReadoutShown() {
        return Form1->Readout().Made() && Form1->Readout().Window().isVisible();
    }
    // Clicks button and returns the title of the modal dialog it opened, which is then
    // cancelled; empty when none opened.
    static QString DialogOpenedBy(QToolButton& button) {
        QString title;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                title = dialog->windowTitle();
                dialog->reject();
            }
        });
        watch.start();
        // Runs until the dialog is cancelled; the watch ends a dialog that never came soon.
        QTimer::singleShot(5000, &watch, &QTimer::stop);
        button.click();
        return title;
    }
};

TEST_F(FeatureHomeTest, EachEntryDoesWhatItNames) {
    // The port's switch opens where the port was last: a free port, never a busy 5025.
    QString error;
    ASSERT_TRUE(Form1->Remote().Listen({}, {}, &error)) << error.toStdString();
    Form1->Remote().Stop();

    Form1->History().ShowTrend();
    trend::TrendWindow& trend = Form1->History().Trend();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&trend));

    struct Entry {
        QString text;
        QString dialog;              // the title of the dialog it opens, or
        std::function<bool()> done;  // what holds once it ran
    };
    const Entry entries[] = {
        {"Record...", "Record measurements", nullptr},
        {"Export PNG...", "Export chart as PNG", nullptr},
        {"Export CSV...", "Export the history as CSV", nullptr},
        {"Sequence...", "", [] { return Form1->Sequencer().Window().isVisible(); }},
        {"SCPI port", "", [] { return Form1->Remote().Listening(); }},
        {"Limits...", "", [] { return Form1->Guards().Limits().isVisible(); }},
        {"Alarms...", "", [] { return Form1->Guards().AlarmsWindow().isVisible(); }},
        {"Big read-out", "", &FeatureHomeTest::BigReadoutShown},
    };
    const QList<QToolButton*> buttons = trend.Home().findChildren<QToolButton*>();
    EXPECT_EQ(buttons.size(), static_cast<qsizetype>(std::size(entries)))
        << "an entry without its case here";
    for (const Entry& entry : entries) {
        QToolButton* button = nullptr;
        for (QToolButton* candidate : buttons) {
            if (candidate->text() == entry.text && candidate->isVisible()) {
                button = candidate;
            }
        }
        ASSERT_NE(button, nullptr) << entry.text.toStdString();
        if (!entry.dialog.isEmpty()) {
            EXPECT_EQ(DialogOpenedBy(*button), entry.dialog) << entry.text.toStdString();
            continue;
        }
        EXPECT_FALSE(entry.done()) << entry.text.toStdString() << " before its click";
        button->click();
        EXPECT_TRUE(WaitFor(entry.done, 5000)) << entry.text.toStdString();
    }
    Form1->Remote().Stop();
}

TEST_F(FeatureHomeTest, TheCommandLineOpensTheBigReadout) {
    ShowViewsAsked(ParsePanelOptions({"psu-panel", "--trend"}));
    ASSERT_TRUE(WaitFor([] { return Form1->History().TrendOpen(); }, 5000));
    EXPECT_FALSE(Form1->Readout().Made()) << "made without --big";

    ShowViewsAsked(ParsePanelOptions({"psu-panel", "--big"}));
    EXPECT_TRUE(WaitFor(&FeatureHomeTest::BigReadoutShown, 5000));
}

}  // namespace
