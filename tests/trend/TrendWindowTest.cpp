// The window fed through a real publisher: what the chart draws (a break at a gap, the
// newest sample in view while following, at most two points a pixel column), how the wheel
// and a double-click change following, markers on screen, the counters panel, the Record
// button, and the history kept while the window is hidden.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QValueAxis>
#include <QWheelEvent>

#include "tests/support/SyntheticTrendSession.h"
#include "trend/TrendChart.h"
#include "trend/TrendWindow.h"

namespace trend {
namespace {

using samples::Quantity;

class TrendWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        publisher.LinkStateChanged(LinkState::Live);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    TrendChart& chart() { return window.Chart(); }
    QPoint PlotCentre() { return chart().mapFromScene(chart().chart()->plotArea().center()); }
    std::int64_t WallOfNewest() { return window.Store().WallAt(*window.Store().LastTime()); }

    platform::VirtualClock clock;
    platform::ScopedClockOverride useClock{clock};
    samples::SamplePublisher publisher;
    TrendWindow window{publisher};
    test_support::SyntheticTrendSession session{publisher, clock};
};

TEST_F(TrendWindowTest, AGapLeavesABreakInEveryDrawnLine) {
    session.Hold(12, 0.5, 60'000);
    const std::int64_t gapWall = clock.wallMs();
    session.Outage(LinkState::Lost, 30'000);
    const std::int64_t backWall = clock.wallMs();
    session.Hold(12, 0.5, 60'000);
    chart().SetSpan(TrendSpan::TenMinutes);

    for (Series series : {Series::Voltage, Series::Current}) {
        const auto traces = chart().DrawnTraces(series);
        ASSERT_EQ(traces.size(), 2) << static_cast<int>(series);
        EXPECT_LT(traces[0].last().x(), static_cast<double>(gapWall));
        EXPECT_GE(traces[1].first().x(), static_cast<double>(backWall));
        for (const auto& trace : traces) {
            for (qsizetype i = 1; i < trace.size(); ++i) {
                EXPECT_FALSE(trace[i - 1].x() < gapWall && trace[i].x() > gapWall);
            }
        }
    }
    EXPECT_TRUE(chart().DrawnTraces(Series::Power).isEmpty()) << "power is off until asked";
    chart().SetPowerVisible(true);
    EXPECT_EQ(chart().DrawnTraces(Series::Power).size(), 2);
}

TEST_F(TrendWindowTest, AGapThatLeftTheScreenLeavesNoLineBehind) {
    // Reconnect after reconnect: each gap on screen breaks every line once more.
    chart().SetPowerVisible(true);
    for (int reconnect = 0; reconnect < 20; ++reconnect) {
        session.Hold(12, 0.5, 8'000);
        session.Outage(LinkState::Lost, 3'000);
    }
    session.Hold(12, 0.5, 8'000);
    const auto linesDrawn = [this] {
        qsizetype lines = 0;
        for (Series series : {Series::Voltage, Series::Current, Series::Power}) {
            lines += chart().DrawnTraces(series).size();
        }
        return lines;
    };
    chart().SetSpan(TrendSpan::OneMinute);
    EXPECT_GT(linesDrawn(), 3 * 4);
    EXPECT_EQ(chart().chart()->series().size(), linesDrawn()) << "lines kept beyond those drawn";

    // Once the last gap has left the screen, one line a quantity is all there is.
    session.Hold(12, 0.5, 70'000);
    chart().Refresh();
    EXPECT_EQ(linesDrawn(), 3);
    EXPECT_EQ(chart().chart()->series().size(), 3);
    // The whole history still draws every gap.
    chart().SetSpan(TrendSpan::All);
    EXPECT_EQ(chart().DrawnTraces(Series::Voltage).size(), 21);
}

TEST_F(TrendWindowTest, FollowsTheNewestSampleWithAtMostTwoPointsAColumn) {
    // A day at the polling rate in the span "all", filled while hidden to save the redraws.
    window.hide();
    session.Hold(12, 0.5, 24LL * 3600 * 1000);
    window.show();
    chart().SetSpan(TrendSpan::All);
    const auto traces = chart().DrawnTraces(Series::Voltage);
    ASSERT_EQ(traces.size(), 1);
    const double columns = chart().chart()->plotArea().width();
    EXPECT_LE(traces[0].size(), 2 * columns + 2);
    EXPECT_GT(traces[0].size(), columns / 2);
    // The last column's stroke stands in the middle of the column holding the newest sample.
    const TimeRange range = chart().VisibleRange();
    EXPECT_NEAR(traces[0].last().x(), static_cast<double>(WallOfNewest()),
                static_cast<double>(range.toMs - range.fromMs) / columns);

    chart().SetSpan(TrendSpan::OneMinute);
    session.Hold(12, 0.5, 5'000);
    // The window redraws once the event loop runs, after the dispatcher has returned.
    QCoreApplication::processEvents();
    EXPECT_EQ(chart().VisibleRange().toMs, *window.Store().LastTime());
    EXPECT_EQ(chart().VisibleRange().toMs - chart().VisibleRange().fromMs, 60'000);
    EXPECT_NEAR(chart().DrawnTraces(Series::Current)[0].last().x(),
                static_cast<double>(WallOfNewest() - 40), 0.5);
}

TEST_F(TrendWindowTest, WheelZoomStopsFollowingAndDoubleClickRestoresIt) {
    session.Hold(12, 0.5, 300'000);
    chart().SetSpan(TrendSpan::TenMinutes);
    QPushButton* followButton = nullptr;
    for (auto* button : window.findChildren<QPushButton*>()) {
        if (button->text() == "Follow") {
            followButton = button;
        }
    }
    ASSERT_TRUE(followButton != nullptr);
    EXPECT_TRUE(followButton->isChecked());

    const QPoint centre = PlotCentre();
    QWheelEvent wheel(centre, chart().viewport()->mapToGlobal(centre), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart().viewport(), &wheel);
    EXPECT_FALSE(chart().Following());
    EXPECT_FALSE(followButton->isChecked());
    const TimeRange zoomed = chart().VisibleRange();
    EXPECT_NEAR(static_cast<double>(zoomed.toMs - zoomed.fromMs), 600'000 / 1.25, 1);
    EXPECT_FALSE(chart().Span().has_value());

    session.Hold(12, 0.5, 20'000);
    EXPECT_EQ(chart().VisibleRange().toMs, zoomed.toMs) << "the view stays where it was zoomed";

    QTest::mouseDClick(chart().viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(chart().Following());
    EXPECT_TRUE(followButton->isChecked());
    EXPECT_EQ(chart().VisibleRange().toMs, *window.Store().LastTime());
}

TEST_F(TrendWindowTest, DragPansBackInTime) {
    session.Hold(12, 0.5, 300'000);
    chart().SetSpan(TrendSpan::OneMinute);
    const TimeRange before = chart().VisibleRange();
    const QPoint centre = PlotCentre();
    QTest::mousePress(chart().viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QMouseEvent move(QEvent::MouseMove, centre + QPoint(100, 0),
                     chart().viewport()->mapToGlobal(centre + QPoint(100, 0)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chart().viewport(), &move);
    QTest::mouseRelease(chart().viewport(), Qt::LeftButton, Qt::NoModifier,
                        centre + QPoint(100, 0));
    EXPECT_FALSE(chart().Following());
    const double msPerPx = 60'000 / chart().chart()->plotArea().width();
    EXPECT_NEAR(static_cast<double>(before.toMs - chart().VisibleRange().toMs), 100 * msPerPx,
                msPerPx);
}

TEST_F(TrendWindowTest, ATripIsDrawnAsARedLineAtItsTime) {
    session.State(Quantity::OutputOn, 1);
    session.State(Quantity::OcpTripped, 0);
    session.Hold(12, 0.9, 30'000);
    session.State(Quantity::OcpTripped, 1);
    const std::int64_t tripWall = clock.wallMs();
    session.State(Quantity::OutputOn, 0);
    session.Hold(0, 0, 20'000);
    chart().SetSpan(TrendSpan::OneMinute);

    const QImage image = chart().grab().toImage();
    const QRectF plot = chart().chart()->plotArea();
    QLineSeries* anyTrace = nullptr;
    for (QAbstractSeries* series : chart().chart()->series()) {
        anyTrace = qobject_cast<QLineSeries*>(series);
        break;
    }
    ASSERT_TRUE(anyTrace != nullptr);
    const double x =
        chart().chart()->mapToPosition(QPointF(static_cast<double>(tripWall), 0), anyTrace).x();
    const QPoint atTrip = chart().mapFromScene(QPointF(x, plot.center().y()));
    const QPoint beside = chart().mapFromScene(QPointF(x - 40, plot.center().y() + 20));
    const QColor onLine = image.pixelColor(atTrip);
    EXPECT_GT(onLine.red(), 200);
    EXPECT_LT(onLine.green(), 80);
    EXPECT_LT(image.pixelColor(beside).red(), 100);
}

TEST_F(TrendWindowTest, CountersPanelShowsTotalsAndResets) {
    // 2 A for one hour is 2 Ah; with 10 V, 20 Wh. Hidden meanwhile, to save the redraws.
    window.hide();
    for (int i = 0; i <= 3600; ++i) {
        publisher.Publish(Quantity::Voltage, 10);
        publisher.Publish(Quantity::Current, 2);
        publisher.Publish(Quantity::Power, 20);
        publisher.CycleComplete();
        if (i < 3600) {
            clock.advance(1000);
        }
    }
    window.show();
    auto* charge = window.findChild<QLabel*>("chargeValue");
    auto* energy = window.findChild<QLabel*>("energyValue");
    auto* elapsed = window.findChild<QLabel*>("elapsedValue");
    ASSERT_TRUE(charge && energy && elapsed);
    EXPECT_EQ(charge->text(), "2.0000 Ah");
    EXPECT_EQ(energy->text(), "20.000 Wh");
    EXPECT_EQ(elapsed->text(), "1:00:00");
    chart().SetSpan(TrendSpan::OneMinute);
    EXPECT_EQ(window.findChild<QLabel*>("Imean")->text(), "2.000");

    for (auto* button : window.findChildren<QPushButton*>()) {
        if (button->text() == "Reset") {
            button->click();
        }
    }
    EXPECT_EQ(charge->text(), "0.0000 Ah");
    EXPECT_EQ(elapsed->text(), "0:00:00");
}

TEST_F(TrendWindowTest, RecordButtonAsksAndShowsTheRecording) {
    QPushButton* record = nullptr;
    for (auto* button : window.findChildren<QPushButton*>()) {
        if (button->text() == "Record...") {
            record = button;
        }
    }
    ASSERT_TRUE(record != nullptr);
    int asked = 0;
    QObject::connect(&window, &TrendWindow::recordClicked, [&] { ++asked; });
    record->click();
    EXPECT_EQ(asked, 1);
    window.showRecording(true, "/tmp/run.csv");
    EXPECT_EQ(record->text(), "Stop recording");
    bool shown = false;
    for (auto* label : window.findChildren<QLabel*>()) {
        shown = shown || (label->isVisible() && label->text().contains("/tmp/run.csv"));
    }
    EXPECT_TRUE(shown);
    window.showRecording(false, "/tmp/run.csv");
    EXPECT_EQ(record->text(), "Record...");
}

TEST_F(TrendWindowTest, KeepsTheHistoryWhileClosedAndDrawsItWhenShownAgain) {
    session.Hold(12, 0.5, 10'000);
    window.close();
    session.Hold(5, 0.2, 10'000);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto traces = chart().DrawnTraces(Series::Voltage);
    ASSERT_EQ(traces.size(), 1);
    EXPECT_NEAR(traces[0].first().y(), 12, 0.01);
    EXPECT_NEAR(traces[0].last().y(), 5, 0.01);
    EXPECT_EQ(traces[0].last().x(), static_cast<double>(WallOfNewest() - 80));
}

TEST_F(TrendWindowTest, ExportedPictureIsTheChart) {
    session.Hold(12, 0.5, 10'000);
    const QString path = QDir::temp().filePath("trend_window_test.png");
    ASSERT_TRUE(window.ExportPng(path));
    const QImage image(path);
    EXPECT_EQ(image.size(), chart().size() * chart().devicePixelRatio());
    QFile::remove(path);
}

}  // namespace
}  // namespace trend
