// Gallery: the trend window after a made-up twenty-minute bench session (output switched on,
// setpoint and load changes, an OCP trip, a lost link), to look at it. With --hover the
// pointer rests on the plot so the cursor read-out shows; with --export PREFIX the window
// also writes PREFIX.png and PREFIX.csv as its Export buttons do.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "history/HistoryModel.h"
#include "tests/support/SyntheticTrendSession.h"
#include "trend/TrendChart.h"
#include "trend/TrendWindow.h"

namespace {

using samples::Quantity;
constexpr std::int64_t kMinute = 60'000;

void PlaySession(test_support::SyntheticTrendSession& session) {
    session.State(Quantity::OutputOn, 0);
    session.State(Quantity::OvpTripped, 0);
    session.State(Quantity::OcpTripped, 0);
    session.State(Quantity::VoltageSetpoint, 12);
    session.State(Quantity::CurrentSetpoint, 1);
    session.Hold(0, 0, kMinute);
    session.State(Quantity::OutputOn, 1);
    session.Hold(12, 0.45, 4 * kMinute);
    session.State(Quantity::VoltageSetpoint, 15);
    session.Hold(15, 0.56, 3 * kMinute);
    session.Hold(15, 0.93, 2 * kMinute);   // the load steps up
    session.Hold(13.8, 1.0, kMinute / 2);  // in current limit
    session.State(Quantity::OcpTripped, 1);
    session.State(Quantity::OutputOn, 0);
    session.Hold(0, 0, kMinute);
    session.State(Quantity::OcpTripped, 0);
    session.State(Quantity::VoltageSetpoint, 12);
    session.State(Quantity::OutputOn, 1);
    session.Hold(12, 0.45, 3 * kMinute);
    session.Outage(LinkState::Lost, 90'000);
    session.Hold(12, 0.45, 3 * kMinute);
    session.State(Quantity::VoltageSetpoint, 5);
    session.Hold(5, 0.19, 2 * kMinute);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool hover = app.arguments().contains(QStringLiteral("--hover"));
    platform::VirtualClock clock(0, platform::VirtualClock::kDefaultWallStartMs + 9 * 3600'000);
    platform::ScopedClockOverride useClock(clock);
    samples::SamplePublisher publisher;
    history::HistoryModel history(publisher);
    trend::TrendWindow window(history);
    publisher.LinkStateChanged(LinkState::Live);
    test_support::SyntheticTrendSession session(publisher, clock);
    PlaySession(session);

    window.move(8, 8);
    window.show();
    window.Chart().SetSpan(trend::TrendSpan::All);
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Power")) {
            button->setChecked(true);  // as the operator would: the chart follows the button
        }
    }
    const qsizetype exportAt = app.arguments().indexOf(QStringLiteral("--export"));
    if (exportAt > 0 && exportAt + 1 < app.arguments().size()) {
        const QString prefix = app.arguments().at(exportAt + 1);
        window.SetInstrument(QStringLiteral("PSU-PANEL,SIMULATED DC SUPPLY,SIM0001,1.0"));
        QTimer::singleShot(800, &window, [&window, prefix] {
            window.ExportPng(prefix + QStringLiteral(".png"));
            window.ExportCsv(prefix + QStringLiteral(".csv"));
        });
    }
    if (hover) {
        QTimer::singleShot(800, &window, [&window] {
            trend::TrendChart& chart = window.Chart();
            const QRectF plot = chart.chart()->plotArea();
            const QPointF at(plot.left() + plot.width() * 0.42, plot.top() + plot.height() * 0.6);
            QTest::mouseMove(chart.viewport(), chart.mapFromScene(at));
        });
    }
    return app.exec();
}
