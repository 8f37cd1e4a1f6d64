// Not a test: the big read-out over a session fed a few replies, at a size given on the
// command line, to look at it (docs/big-readout*.png come from it).
//   readout-gallery [--size WxH | --smallest] [--not-live] [--never-connected]
#include <QApplication>
#include <QStringList>

#include "readout/BigReadoutWindow.h"
#include "scpi/CommandId.h"
#include "scpi/Scpi.h"
#include "session/Session.h"
#include "tests/session/DispatcherRig.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    DispatcherRig rig;
    Session session(rig.controls);
    readout::BigReadoutWindow window(session);
    const auto answer = [&rig](CommandId id, std::string_view reply) {
        CurrentCommand = S_SCPI_CMD{"", id, 0, 500, 1};
        rig.receive(reply);
    };
    if (!arguments.contains(QStringLiteral("--never-connected"))) {
        LinkConfirmed = 1;
        session.Health().SessionStarted();
        answer(cmd::MeasQuery, "4.998\n");
        answer(cmd::MeasCurrQuery, "0.500\n");
        answer(cmd::MeasPowQuery, "2.5\n");
        answer(cmd::OutpQuery, "ON\n");
        window.ShowRegulation(QStringLiteral("CV"));
        // No more ticks: on a rig without an instrument they would soon find the link silent.
        rig.cmd_timer.stop();
        if (arguments.contains(QStringLiteral("--not-live"))) {
            for (int i = 0; i < 3; ++i) {
                answer(cmd::MeasQuery, "4.9?8\n");
            }
        }
    }
    const qsizetype sizeAt = arguments.indexOf(QStringLiteral("--size"));
    if (sizeAt > 0 && sizeAt + 1 < arguments.size()) {
        const QStringList wh = arguments.at(sizeAt + 1).split(QLatin1Char('x'));
        window.resize(wh.value(0).toInt(), wh.value(1).toInt());
    } else if (arguments.contains(QStringLiteral("--smallest"))) {
        window.resize(window.minimumSize());
    }
    window.move(0, 0);
    window.show();
    return app.exec();
}
