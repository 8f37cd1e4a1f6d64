// psu-panel: the control panel's entry point.
#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <memory>

#include "ProgramInfo.h"
#include "app/HeadlessLog.h"
#include "app/PanelGuards.h"
#include "app/PanelHistory.h"
#include "app/PanelMetrics.h"
#include "app/PanelOptions.h"
#include "app/PanelSequencer.h"
#include "app/Startup.h"
#include "app/TApplication.h"
#include "app/Unit1.h"
#include "guards/AlarmWatch.h"
#include "recording/RecordingController.h"
#include "remote/RemotePort.h"
#include "session/Session.h"
#include "sim/SimulatedInstrument.h"

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) would end the panel mid-row with SIGXFSZ when a recording
    // reaches it. Ignored, the write fails with EFBIG instead, and the recording stops as on
    // a full disk: the file cut back to its last whole row, a message, the panel going on.
    std::signal(SIGXFSZ, SIG_IGN);

    // Read the command line before the application object exists: --help needs no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    const PanelOptions options = ParsePanelOptions(arguments);
    if (options.help) {
        std::fputs(PanelUsage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("psu-panel %s\n", kProgramVersion);
        return 0;
    }
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "psu-panel: %s\n\n%s", options.error.toLocal8Bit().constData(),
                     PanelUsage().toLocal8Bit().constData());
        return 2;
    }

    TApplication app(argc, argv);
    std::unique_ptr<sim::SimulatedInstrument> simulator;
    return app.Run([&] {
        QString port = options.port;
        QString simulatedPort;
        if (options.simulate) {
            simulator = std::make_unique<sim::SimulatedInstrument>(sim::SimOptions{});
            std::string error;
            if (!simulator->start(&error)) {
                throw std::runtime_error("Cannot start the simulated instrument: " + error);
            }
            simulatedPort = QString::fromStdString(simulator->slavePath());
            if (port.isEmpty()) {
                port = simulatedPort;
            }
        }
        CreateWindows(app, port, simulatedPort);
        // Before anything can be sent: the limits and alarms hold from the first setting on.
        Form1->DeviceSession().SetLimits({options.maxVoltage, options.maxCurrent});
        if (!options.alarms.empty()) {
            Form1->Guards().Alarms().SetRules(options.alarms);
        }
        if (ShowsNoWindow(QGuiApplication::platformName())) {
            LogToStandardError(app, *Form1);
        }
        if (options.listen) {
            QString error;
            if (!Form1->Remote().Listen(*options.listen, options.allow, &error)) {
                std::fprintf(stderr, "psu-panel: cannot open the SCPI port: %s\n",
                             error.toLocal8Bit().constData());
                QTimer::singleShot(0, &app, [] { QCoreApplication::exit(1); });
                return;
            }
        }
        if (options.metrics) {
            auto* endpoint = new PanelMetrics(*Form1);  // child of the main window
            QString error;
            if (!endpoint->Start(*options.metrics, options.allow, &error)) {
                std::fprintf(stderr, "psu-panel: cannot open the metrics endpoint: %s\n",
                             error.toLocal8Bit().constData());
                QTimer::singleShot(0, &app, [] { QCoreApplication::exit(1); });
                return;
            }
        }
        if (!options.recordFile.isEmpty()) {
            QString error;
            if (!Form1->History().StartRecording(options.recordFile, &error)) {
                // Asked for on the command line, as by a script: say why and fail at once.
                std::fprintf(stderr, "psu-panel: %s\n", error.toLocal8Bit().constData());
                QTimer::singleShot(0, &app, [] { QCoreApplication::exit(1); });
                return;
            }
            // The script that started the recording learns that it stopped, and why.
            QObject::connect(
                &Form1->History().Recorder(), &recording::RecordingController::recordingFailed,
                [](const QString& message) {
                    std::fprintf(stderr, "psu-panel: %s\n", message.toLocal8Bit().constData());
                });
        }
        if (!options.sequenceFile.isEmpty()) {
            QString error;
            if (!Form1->Sequencer().Open(options.sequenceFile, &error)) {
                // Nothing of a file that cannot be read is used, and a script learns why.
                std::fprintf(stderr, "psu-panel: %s\n", error.toLocal8Bit().constData());
                QTimer::singleShot(0, &app, [] { QCoreApplication::exit(2); });
                return;
            }
            QTimer::singleShot(0, &Form1->Sequencer(), &PanelSequencer::ShowWindowAtStartUp);
            if (options.run) {
                Form1->Sequencer().RunWhenConfirmed(options.exitAfterRun);
            }
        }
        ShowViewsAsked(options);
        if (options.connect) {
            // After the first showing has reset the session, as a click would come.
            QTimer::singleShot(0, Form1->act_connect, &QAction::trigger);
        }
    });
}
