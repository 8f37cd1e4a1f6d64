// The trend window in the panel: none until it is first opened, let go when it is closed,
// and made again where the closed one was, showing what it showed.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "app/PanelHistory.h"
#include "history/HistoryModel.h"
#include "recording/RecordingController.h"
#include "session/MeasurementSamples.h"
#include "trend/TrendChart.h"
#include "trend/TrendWindow.h"
#include "widgets/TStatusBar.h"

namespace {

TEST(PanelHistoryTest, TheTrendWindowIsMadeWhenOpenedAndMadeAgainAfterItWasClosed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    samples::SamplePublisher publisher;
    QWidget mainWindow;
    auto* statusBar = new TStatusBar(&mainWindow);
    auto* history = new PanelHistory(publisher, *statusBar, &mainWindow);
    mainWindow.show();
    history->SetInstrument("PSU-PANEL,SIMULATED,0,1.0\n");
    const QString file = dir.filePath("run.csv");
    ASSERT_TRUE(history->StartRecording(file, nullptr));
    history->Model().AddMarker("Step 1");
    QAction feature("Big read-out");
    history->AddFeature(trend::FeatureSection::Display, &feature);
    history->ShowRegulation("CC");
    EXPECT_FALSE(history->TrendOpen()) << "made before it was asked for";

    history->ShowTrend();
    ASSERT_TRUE(history->TrendOpen());
    QPointer<trend::TrendWindow> first = &history->Trend();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    first->ShowViewChoice({trend::TrendSpan::OneHour, true});
    first->resize(900, 500);
    first->move(first->pos() + QPoint(30, 20));
    const QPoint place = first->pos();
    first->close();
    EXPECT_FALSE(history->TrendOpen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); })) << "the closed window was kept";

    history->ShowTrend();
    trend::TrendWindow& second = history->Trend();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    EXPECT_EQ(second.pos(), place);
    EXPECT_EQ(second.size(), QSize(900, 500));
    EXPECT_EQ(second.Chart().Span(), trend::TrendSpan::OneHour);
    EXPECT_TRUE(second.Chart().PowerVisible());
    EXPECT_TRUE(second.ExportTitle().startsWith("PSU-PANEL,SIMULATED,0,1.0    "))
        << second.ExportTitle().toStdString();
    bool recordingShown = false;
    for (const QLabel* label : second.findChildren<QLabel*>()) {
        recordingShown = recordingShown || label->text() == "Recording to " + file;
    }
    EXPECT_TRUE(recordingShown);
    const auto markers = second.Chart().MarkerLabels();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].text.toStdString(), "Step 1");
    EXPECT_NE(second.Home().ButtonFor(&feature), nullptr) << "the feature's entry is gone";
    EXPECT_EQ(second.RegulationShown(), "CC");
    history->Recorder().Stop();
}

}  // namespace
