// The window showing a history fed through a real publisher: what the chart draws (a break
// at a gap, the newest sample in view while following, at most two points a pixel column),
// how the wheel and a double-click change following, markers on screen, the counters panel,
// the Record button, the history shown again once the window is shown again or made anew.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "history/HistoryModel.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/SyntheticTrendSession.h"
#include "trend/TrendChart.h"
#include "trend/TrendWindow.h"

namespace trend {
namespace {

using history::Series;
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
    std::int64_t WallOfNewest() { return model.Store().WallAt(*model.Store().LastTime()); }

    platform::VirtualClock clock;
    platform::ScopedClockOverride useClock{clock};
    samples::SamplePublisher publisher;
    history::HistoryModel model{publisher};
    TrendWindow window{model};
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
        // The last reading holds until the link went down, and no further.
        EXPECT_EQ(traces[0].last().x(), static_cast<double>(gapWall));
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
    EXPECT_EQ(chart().VisibleRange().toMs, *model.Store().LastTime());
    EXPECT_EQ(chart().VisibleRange().toMs - chart().VisibleRange().fromMs, 60'000);
    // The current, read before the power, holds up to the newest sample.
    EXPECT_EQ(chart().DrawnTraces(Series::Current)[0].last().x(),
              static_cast<double>(WallOfNewest()));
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
    EXPECT_EQ(chart().VisibleRange().toMs, *model.Store().LastTime());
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
    // The next measurement comes with the next polling cycle.
    clock.advance(500);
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
    // The line is a pixel and a half wide, and the dashed line of the output switched off at
    // the same moment crosses it: some of the pixels along it are the trip's red.
    int red = 0;
    for (int dy = -10; dy <= 10; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QColor pixel = image.pixelColor(atTrip + QPoint(dx, dy));
            red += pixel.red() > 200 && pixel.green() < 80 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 5);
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
    EXPECT_EQ(model.Counters().ChargeAh(), 0) << "the window reset counters of its own";
}

TEST_F(TrendWindowTest, RecordButtonAsksAndShowsTheRecording) {
    QToolButton* record = nullptr;
    for (auto* button : window.Home().findChildren<QToolButton*>()) {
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

// Another feature's entry is one call: its button under its section's heading, named and
// triggering as its action; the regulation shows beside the counters as given.
TEST_F(TrendWindowTest, TakesAFeaturesEntryInOneCallAndShowsTheRegulation) {
    auto headingShown = [this](const QString& text) {
        for (auto* label : window.Home().findChildren<QLabel*>()) {
            if (label->text() == text) {
                return !label->isHidden();
            }
        }
        return false;
    };
    EXPECT_FALSE(headingShown("Guards")) << "a heading without entries";
    QAction limits("Limits...");
    int triggered = 0;
    QObject::connect(&limits, &QAction::triggered, [&] { ++triggered; });
    window.AddFeature(trend::FeatureSection::Guards, &limits);
    QToolButton* button = window.Home().ButtonFor(&limits);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(headingShown("Guards"));
    EXPECT_EQ(button->text(), "Limits...");
    button->click();
    EXPECT_EQ(triggered, 1);
    limits.setText("Limits: 5 V, 1 A...");
    EXPECT_EQ(button->text(), "Limits: 5 V, 1 A...");

    for (const char* text : {"CV", "CC", ""}) {
        window.ShowRegulation(QString::fromLatin1(text));
        EXPECT_EQ(window.RegulationShown(), QString::fromLatin1(text));
    }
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
    EXPECT_EQ(traces[0].last().x(), static_cast<double>(WallOfNewest()));
}

TEST_F(TrendWindowTest, ExportedPictureIsTheChartUnderATitle) {
    ScopedTimeZone utc("UTC");
    session.Hold(12, 0.5, 10'000);
    // As the application hands it over: the reply with its line feed.
    window.SetInstrument("PSU-PANEL,SIMULATED,0,1.0\n");
    EXPECT_EQ(window.ExportTitle().toStdString(), "PSU-PANEL,SIMULATED,0,1.0    2026-01-01");

    const QString path = QDir::temp().filePath("trend_window_test.png");
    ASSERT_TRUE(window.ExportPng(path));
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
    QFile::remove(path);
    const QImage plot = chart().grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.width(), plot.width());
    const int titleHeight = image.height() - plot.height();
    ASSERT_GT(titleHeight, 10);
    EXPECT_EQ(image.copy(0, titleHeight, plot.width(), plot.height()), plot);
    // The title strip holds light text on the chart's dark background.
    int lit = 0;
    for (int y = 0; y < titleHeight; ++y) {
        for (int x = 0; x < image.width() / 2; ++x) {
            lit += qGray(image.pixel(x, y)) > 150 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 100);
}

TEST_F(TrendWindowTest, AReadingHoldsUntilTheNextOneAndStepsThere) {
    // The output goes on between two cycles: the voltage read after it is the first to show
    // it, and the line must not rise before the marker.
    session.State(Quantity::OutputOn, 0);
    for (int i = 0; i < 5; ++i) {
        session.Cycle(0, 0);
    }
    session.State(Quantity::OutputOn, 1);
    const std::int64_t switchedWall = clock.wallMs();
    for (int i = 0; i < 5; ++i) {
        session.Cycle(5, 0.5);
    }
    chart().SetSpan(TrendSpan::OneMinute);

    for (Series series : {Series::Voltage, Series::Current}) {
        const auto traces = chart().DrawnTraces(series);
        ASSERT_EQ(traces.size(), 1);
        const QList<QPointF>& line = traces[0];
        for (qsizetype i = 1; i < line.size(); ++i) {
            // Each piece of the line is level (a value held) or upright (a new reading).
            EXPECT_TRUE(line[i - 1].x() == line[i].x() || line[i - 1].y() == line[i].y())
                << static_cast<int>(series) << " segment " << i;
            if (line[i].x() < static_cast<double>(switchedWall)) {
                EXPECT_LT(line[i].y(), 0.01) << "rises before the output went on";
            }
        }
    }
}

TEST_F(TrendWindowTest, AReadingMissingFromACycleBreaksItsLineThere) {
    session.Hold(12, 0.5, 10'000);
    // ":MEAS?" answered with the overload code; current and power read.
    publisher.Publish(Quantity::Voltage, 9.9e37f);
    publisher.Publish(Quantity::Current, 0.5);
    publisher.Publish(Quantity::Power, 6);
    publisher.CycleComplete();
    const std::int64_t missingWall = clock.wallMs();
    clock.advance(1000);
    const std::int64_t backWall = clock.wallMs();
    session.Hold(12, 0.5, 10'000);
    chart().SetSpan(TrendSpan::OneMinute);

    const auto voltage = chart().DrawnTraces(Series::Voltage);
    ASSERT_EQ(voltage.size(), 2);
    // The last reading holds until the cycle that could not measure it ended.
    EXPECT_EQ(voltage[0].last().x(), static_cast<double>(missingWall));
    EXPECT_EQ(voltage[1].first().x(), static_cast<double>(backWall));
    for (const auto& trace : voltage) {
        for (const QPointF& point : trace) {
            EXPECT_LT(point.y(), 13) << "the overload code drawn as a value";
        }
    }
    EXPECT_EQ(chart().DrawnTraces(Series::Current).size(), 1);
}

TEST_F(TrendWindowTest, VoltageAndCurrentLyingOnEachOtherBothShow) {
    // A resistive load: 5 V and 0.5 A put both lines on the same height.
    for (int i = 0; i < 30; ++i) {
        publisher.Publish(Quantity::Voltage, 5);
        publisher.Publish(Quantity::Current, 0.5);
        publisher.Publish(Quantity::Power, 2.5);
        publisher.CycleComplete();
        clock.advance(1000);
    }
    chart().SetSpan(TrendSpan::OneMinute);
    QLineSeries* voltage = nullptr;
    QLineSeries* current = nullptr;
    for (QAbstractSeries* series : chart().chart()->series()) {
        auto* line = qobject_cast<QLineSeries*>(series);
        if (line != nullptr && line->name() == "Voltage" && voltage == nullptr) {
            voltage = line;
        } else if (line != nullptr && line->name() == "Current" && current == nullptr) {
            current = line;
        }
    }
    ASSERT_TRUE(voltage != nullptr && current != nullptr);
    const QRectF plot = chart().chart()->plotArea();
    const double wall =
        static_cast<double>(model.Store().WallAt(*model.Store().LastTime())) - 10'000;
    const QPointF voltageAt = chart().chart()->mapToPosition({wall, 5}, voltage);
    const QPointF currentAt = chart().chart()->mapToPosition({wall, 0.5}, current);
    ASSERT_NEAR(voltageAt.y(), currentAt.y(), 0.5) << "the two lines do not coincide here";

    const QImage image = chart().grab().toImage();
    const QPoint column = chart().mapFromScene(voltageAt);
    bool green = false;
    bool blue = false;
    for (int y = column.y() - 6; y <= column.y() + 6; ++y) {
        const QColor pixel = image.pixelColor(column.x(), y);
        green = green || (pixel.green() > 120 && pixel.blue() < 80);
        blue = blue || (pixel.blue() > 200 && pixel.green() < 200);
    }
    EXPECT_TRUE(green) << "the voltage line is hidden";
    EXPECT_TRUE(blue) << "the current line is hidden";
    EXPECT_TRUE(plot.contains(voltageAt));
}

TEST_F(TrendWindowTest, MarkerLabelsAtTheRightEdgeStayWhole) {
    session.State(Quantity::OutputOn, 0);
    session.Hold(0, 0, 30'000);
    // The newest moment, here the link's loss, is the chart's right edge while it follows.
    session.State(Quantity::OutputOn, 1);
    session.Cycle(5, 0.5);
    session.Cycle(5, 0.5);
    publisher.LinkStateChanged(LinkState::Silent);
    chart().SetSpan(TrendSpan::OneMinute);

    const QRectF plot = chart().chart()->plotArea();
    const auto labels = chart().MarkerLabels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text.toStdString(), "Output on");
    EXPECT_EQ(labels[1].text.toStdString(), "No link: no reply from instrument");
    const QImage image = chart().grab().toImage();
    for (const PlacedMarkerLabel& label : labels) {
        SCOPED_TRACE(label.text.toStdString());
        EXPECT_GE(label.x, plot.left());
        EXPECT_LE(label.x + label.width, plot.right());
        // The label is painted where it was placed: light text on its dark box.
        int lit = 0;
        const QPoint left = chart().mapFromScene(QPointF(label.x + 2, plot.top() + 4));
        for (int x = left.x(); x < left.x() + static_cast<int>(label.width) - 4; ++x) {
            for (int y = left.y(); y < left.y() + 8; ++y) {
                lit += qGray(image.pixel(x, y)) > 150 ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 10);
    }
}

// The history outlives its windows: one opened after the samples came, or made again after
// one was destroyed, shows the whole history with the markers added while none was open.
class TrendWindowLifetimeTest : public ::testing::Test {
  protected:
    void SetUp() override { publisher.LinkStateChanged(LinkState::Live); }
    // Cycles a second apart at 2 A and 20 W.
    void Cycles(int count, double volts) {
        for (int i = 0; i < count; ++i) {
            publisher.Publish(Quantity::Voltage, volts);
            publisher.Publish(Quantity::Current, 2);
            publisher.Publish(Quantity::Power, 20);
            publisher.CycleComplete();
            clock.advance(1000);
        }
    }
    void Open() {
        window = std::make_unique<TrendWindow>(model);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->Chart().SetSpan(TrendSpan::All);
    }
    void ExpectShown(double firstVolts, double lastVolts, const char* charge, const char* elapsed,
                     std::vector<std::string> markers) {
        TrendChart& chart = window->Chart();
        EXPECT_EQ(chart.VisibleRange().fromMs, 0);
        const auto traces = chart.DrawnTraces(Series::Voltage);
        ASSERT_EQ(traces.size(), 1);
        EXPECT_NEAR(traces[0].first().y(), firstVolts, 1e-6);
        EXPECT_NEAR(traces[0].last().y(), lastVolts, 1e-6);
        EXPECT_EQ(window->findChild<QLabel*>("chargeValue")->text().toStdString(), charge);
        EXPECT_EQ(window->findChild<QLabel*>("elapsedValue")->text().toStdString(), elapsed);
        std::vector<std::string> labels;
        for (const PlacedMarkerLabel& label : chart.MarkerLabels()) {
            labels.push_back(label.text.toStdString());
        }
        std::sort(labels.begin(), labels.end());
        std::sort(markers.begin(), markers.end());
        EXPECT_EQ(labels, markers);
    }

    platform::VirtualClock clock;
    platform::ScopedClockOverride useClock{clock};
    samples::SamplePublisher publisher;
    history::HistoryModel model{publisher};
    std::unique_ptr<TrendWindow> window;
};

TEST_F(TrendWindowLifetimeTest, TheHistoryOutlivesItsWindows) {
    // Half an hour with no window at all, the output switched on and a step marked meanwhile.
    publisher.Publish(Quantity::OutputOn, 0);
    Cycles(100, 10);
    publisher.Publish(Quantity::OutputOn, 1);
    Cycles(900, 10);
    model.AddMarker("Step 1");
    Cycles(801, 10);
    Open();
    {
        SCOPED_TRACE("opened after the samples came");
        ExpectShown(10, 10, "1.0000 Ah", "0:30:00", {"Output on", "Step 1"});
    }

    // Another half hour, the window destroyed half way and the next step marked without it.
    Cycles(450, 12);
    window.reset();
    Cycles(450, 12);
    model.AddMarker("Step 2");
    Cycles(900, 12);
    // After the newest sample: the chart follows up to it.
    model.AddMarker("Step 3");
    Open();
    SCOPED_TRACE("made again after one was destroyed");
    ExpectShown(10, 12, "2.0000 Ah", "1:00:00", {"Output on", "Step 1", "Step 2", "Step 3"});
    EXPECT_EQ(window->Chart().VisibleRange().toMs, model.Markers().Markers().back().steadyMs);
}

}  // namespace
}  // namespace trend
