// history-tour: the whole panel against the simulated instrument for about a hundred seconds
// of a real session, driven through its own controls (output on into the load, setpoint
// changes, a load step, an over-current trip cleared from its lamp and a restart), with the
// trend window open, so the chart can be looked at and photographed:
// history-tour [--power] [--span-all]
#include <QAction>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <vector>

#include "app/PanelHistory.h"
#include "app/Startup.h"
#include "app/TApplication.h"
#include "app/Unit1.h"
#include "sim/SimulatedInstrument.h"
#include "trend/TrendChart.h"
#include "trend/TrendWindow.h"
#include "widgets/TFlatSpinEditFloat.h"
#include "widgets/TStateImage.h"
#include "widgets/TiLedRectangle.h"

namespace {

struct Step {
    int atSeconds;
    std::function<void()> action;
};

void SetVoltage(double volts) {
    Form1->edt1->SetValue(volts);
    Form1->SpeedButton1->click();
}

}  // namespace

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    sim::SimOptions options;
    options.noise = 0.002;  // a little measurement noise, as a real instrument shows
    sim::SimulatedInstrument instrument{options};
    std::string error;
    if (!instrument.start(&error)) {
        std::fprintf(stderr, "cannot start the simulated instrument: %s\n", error.c_str());
        return 2;
    }
    const QString port = QString::fromStdString(instrument.slavePath());
    CreateWindows(app, port, port);
    Form1->move(0, 0);
    Form1->show();
    trend::TrendWindow& trend = Form1->History().Trend();
    if (app.arguments().contains("--power")) {
        trend.Chart().SetPowerVisible(true);
    }
    trend.Chart().SetSpan(app.arguments().contains("--span-all") ? trend::TrendSpan::All
                                                                 : trend::TrendSpan::TenMinutes);
    Form1->History().ShowTrend();
    // Where the picture in the documentation is taken, over the main window's lower part.
    trend.move(0, 200);
    trend.resize(1024, 560);
    QTimer::singleShot(0, Form1->act_connect, &QAction::trigger);

    const std::vector<Step> steps = {
        {12, [] { QTest::mouseClick(Form1->img2, Qt::LeftButton); }},
        {30, [] { SetVoltage(8); }},
        {45, [&] { instrument.setLoadOhms(5); }},
        {60,
         [] {
             Form1->edt4->SetValue(0.9);
             Form1->SpeedButton4->click();
             QTest::mouseClick(Form1->img3, Qt::LeftButton);
         }},
        {75,
         [] {
             Form1->edt4->SetValue(3.3);
             Form1->SpeedButton4->click();
             SetVoltage(4);
         }},
        // The trip holds the output off until it is cleared.
        {78, [] { QTest::mouseClick(Form1->iLedRectangle2, Qt::LeftButton); }},
        {80, [] { QTest::mouseClick(Form1->img2, Qt::LeftButton); }},
    };
    for (const Step& step : steps) {
        QTimer::singleShot(step.atSeconds * 1000, &app, step.action);
    }
    const int code = app.exec();
    instrument.stop();
    return code;
}
