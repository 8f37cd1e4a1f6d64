// The guards in the whole program against the simulated instrument in real time: an alarm
// that switches the output off when a load step raises the current, leaving its marker in
// the history, its comment row in the recording and its metric, with the regulation mode
// shown where the panel shows it; the board's limits refusing the
// operator's Set with a message, nothing sent.
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/PanelGuards.h"
#include "app/PanelHistory.h"
#include "app/PanelMetrics.h"
#include "app/PanelReadout.h"
#include "guards/AlarmWatch.h"
#include "history/HistoryModel.h"
#include "metrics/MetricsCollector.h"
#include "readout/BigReadoutWindow.h"
#include "recording/RecordingController.h"
#include "session/Session.h"
#include "tests/app/PanelFixture.h"
#include "trend/TrendWindow.h"
#include "widgets/TFlatSpinEditFloat.h"
#include "widgets/TStateImage.h"
#include "widgets/TStatusBar.h"

namespace {

using GuardsEndToEndTest = PanelFixture;

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Whether a status-bar panel shows text.
bool StatusShows(const QString& text) {
    for (int i = 0; i < Form1->stat1->PanelCount(); ++i) {
        if (Form1->stat1->PanelText(i) == text) {
            return true;
        }
    }
    return false;
}

bool HasMarker(const QString& note) {
    for (const history::Marker& marker : Form1->History().Model().Markers().Markers()) {
        if (marker.note == note.toStdString()) {
            return true;
        }
    }
    return false;
}

TEST_F(GuardsEndToEndTest, AnAlarmRaisedByALoadStepSwitchesTheOutputOffAndLeavesItsTraces) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("run.csv");
    QString error;
    ASSERT_TRUE(Form1->History().StartRecording(path, &error)) << error.toStdString();
    // The metrics endpoint's alarm series follow the alarms (child of the main window).
    const PanelMetrics* metrics = new PanelMetrics(*Form1);
    const auto alarmExported = [metrics] {
        const auto alarms = metrics->Collector().Snapshot().alarms;
        return alarms.size() == 1 && alarms[0].label == "I>0.4" && alarms[0].raised;
    };
    guards::AlarmWatch& alarms = Form1->Guards().Alarms();
    alarms.SetRules({*guards::ParseAlarmRule("I>0.4:off", nullptr)});
    instrument->setLoadOhms(100);  // 5 V into 100 ohm: 50 mA

    ConnectAndWaitForTheLink();
    QTest::mouseClick(Form1->img2, Qt::LeftButton);  // output on
    ASSERT_TRUE(WaitFor([this] { return Settings().output; }));
    // A few cycles below the threshold raise nothing.
    ASSERT_TRUE(WaitFor([&] { return ReadText(path).count(QStringLiteral(",1,0,0,5,1,")) >= 2; }));
    EXPECT_FALSE(alarms.Statuses()[0].raised);
    EXPECT_FALSE(alarmExported());
    // 5 V into 100 ohm regulates the voltage: the trend window and the big read-out say so.
    ASSERT_TRUE(WaitFor([] { return Form1->History().Trend().RegulationShown() == "CV"; }));
    EXPECT_EQ(Form1->Readout().Window().RegulationShown(), "CV");
    const int panels = Form1->stat1->PanelCount();

    instrument->setLoadOhms(10);  // the step: 0.5 A
    ASSERT_TRUE(WaitFor([this] { return !Settings().output; })) << "the output stayed on";
    EXPECT_TRUE(alarms.Statuses()[0].raised);
    EXPECT_TRUE(alarmExported());
    EXPECT_TRUE(HasMarker(QStringLiteral("alarm I>0.4")));
    EXPECT_TRUE(StatusShows(QStringLiteral("ALARM I>0.4")));
    ASSERT_NE(Form1->Guards().Message(), nullptr);
    EXPECT_TRUE(Form1->Guards().Message()->text().startsWith("Alarm I>0.4: 0.500 A"))
        << Form1->Guards().Message()->text().toStdString();
    // Raised until acknowledged, though the output is off and the current gone.
    ASSERT_TRUE(WaitFor([&] { return ReadText(path).count(QStringLiteral(",0,0,0,5,1,")) >= 2; }));
    EXPECT_TRUE(alarms.Statuses()[0].raised);
    EXPECT_EQ(Form1->Readout().Window().RegulationShown(), "") << "the output is off";
    alarms.AcknowledgeAll();
    EXPECT_FALSE(alarms.Statuses()[0].raised);
    EXPECT_FALSE(alarmExported());
    EXPECT_FALSE(StatusShows(QStringLiteral("ALARM I>0.4")));
    EXPECT_EQ(Form1->stat1->PanelCount(), panels + 1);  // kept, empty: no panel moves

    Form1->History().Recorder().Stop();
    const QString text = ReadText(path);
    EXPECT_TRUE(text.contains(QRegularExpression(
        QStringLiteral("\\n# \\S+ Alarm I>0\\.4: 0\\.500 A on two cycles in a row; output "
                       "switched off\\n"))))
        << text.toStdString();
    // The rows before the step regulated the voltage into 100 ohm.
    EXPECT_TRUE(text.contains(QStringLiteral(",1,0,0,5,1,,CV\n"))) << text.toStdString();
}

TEST_F(GuardsEndToEndTest, TheBoardsLimitsRefuseTheOperatorsSetWithAMessage) {
    ConnectAndWaitForTheLink();
    Form1->DeviceSession().SetLimits({6.0, std::nullopt});
    Form1->edt1->SetValue(12);
    QTest::mouseClick(Form1->SpeedButton1, Qt::LeftButton);
    ASSERT_NE(Form1->Guards().Message(), nullptr);
    EXPECT_TRUE(Form1->Guards().Message()->isVisible());
    EXPECT_EQ(Form1->Guards().Message()->text().toStdString(),
              "refused: 12 V is above the board's limit of 6 V\n"
              "(limits for the board: 6 V, no current limit)");
    EXPECT_EQ(Form1->edt1->Value(), 12);  // the edit keeps what it shows
    EXPECT_TRUE(UserQueue->isEmpty());
    // Within the limit the same button sets the instrument.
    Form1->edt1->SetValue(5.5);
    QTest::mouseClick(Form1->SpeedButton1, Qt::LeftButton);
    EXPECT_TRUE(WaitFor([this] { return Settings().voltage == 5.5; }));
}

}  // namespace
