#include "app/PanelSequencer.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <variant>

#include "app/PanelHistory.h"
#include "app/Unit1.h"
#include "app/WindowBeside.h"
#include "history/HistoryModel.h"
#include "recording/RecordingController.h"
#include "sequence/SequenceRun.h"
#include "sequence/SequenceWindow.h"
#include "session/Session.h"

namespace {

// The longest a closing window waits for the run's end state to be sent and confirmed.
constexpr int kEndStateWaitMs = 5000;

void Complain(const QString& text) {
    std::fprintf(stderr, "psu-panel: %s\n", text.toLocal8Bit().constData());
}

}  // namespace

PanelSequencer::PanelSequencer(TForm1& window)
    : QObject(&window),
      main_(window),
      run_(new sequence::SequenceRun(window.DeviceSession(), this)),
      show_(new QAction(QStringLiteral("Sequence..."), this)),
      window_(std::make_unique<sequence::SequenceWindow>(*run_)) {
    // The program ends when its main window closes, whether this window is open or not.
    window_->setAttribute(Qt::WA_QuitOnClose, false);
    recording::RecordingController& recorder = main_.History().Recorder();
    connect(run_, &sequence::SequenceRun::started, this,
            [&recorder] { recorder.AddComment(QStringLiteral("sequence started")); });
    history::HistoryModel& history = main_.History().Model();
    connect(run_, &sequence::SequenceRun::stepStarted, this, [&recorder, &history](int step, int) {
        recorder.SetStep(step);
        history.AddMarker("Step " + std::to_string(step));
    });
    connect(run_, &sequence::SequenceRun::ended, this,
            [&recorder](sequence::RunOutcome outcome, const QString& reason) {
                recorder.SetStep(std::nullopt);
                recorder.AddComment(
                    QStringLiteral("sequence %1: %2").arg(sequence::OutcomeText(outcome), reason));
            });
    show_->setToolTip(QStringLiteral("Run a list of voltage and current steps"));
    connect(show_, &QAction::triggered, this, &PanelSequencer::ShowWindow);
    WatchHandSettings();
}

PanelSequencer::~PanelSequencer() = default;

void PanelSequencer::WatchHandSettings() {
    // The operator's own settings, as the actions and buttons run them; the sequencer's
    // requests never pass through these.
    const auto holdOn = [this](QAction* action, const QString& what) {
        connect(action, &QAction::triggered, this, [this, what] { run_->ManualSetting(what); });
    };
    holdOn(main_.act_cmd_vol_change, QStringLiteral("Set"));
    holdOn(main_.act_cmd_outp, QStringLiteral("the output switch"));
    holdOn(main_.act_cmd_recall_do, QStringLiteral("a memory recall"));
    holdOn(main_.act_cmd_rang_low, QStringLiteral("the range button"));
    holdOn(main_.act_cmd_rang_high, QStringLiteral("the range button"));
    for (QToolButton* preset : {main_.btn3, main_.btn4, main_.btn5, main_.btn6, main_.btn7,
                                main_.btn8, main_.btn9, main_.btn10}) {
        connect(preset, &QToolButton::clicked, this, [this, preset] {
            run_->ManualSetting(QStringLiteral("the preset %1").arg(preset->text()));
        });
    }
}

void PanelSequencer::ShowWindow() {
    Place(false);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void PanelSequencer::ShowWindowAtStartUp() {
    Place(true);
    ShowWindow();
}

void PanelSequencer::Place(bool moveMainWindow) {
    if (!placed_) {
        placed_ = true;
        // Beside the main window, as the trend window opens; at start-up the two are
        // arranged together.
        PlaceWindowBeside(main_, *window_, moveMainWindow);
    }
}

bool PanelSequencer::Open(const QString& path, QString* error) {
    return window_->OpenFile(path, error);
}

void PanelSequencer::RunWhenConfirmed(bool exitAfterRun) {
    // Once: the panel's first confirmed link starts the run; a later reconnect does not.
    auto* connection = new QMetaObject::Connection;
    *connection = connect(
        &main_.DeviceSession(), &Session::linkConfirmed, this, [this, connection, exitAfterRun] {
            disconnect(*connection);
            delete connection;
            // After the reply that confirmed the link has been handled
            // and the session takes requests.
            QTimer::singleShot(0, this, [this, exitAfterRun] { StartUnattended(exitAfterRun); });
        });
}

void PanelSequencer::StartUnattended(bool exitAfterRun) {
    const auto plan = window_->TablePlan();
    QString refusal;
    if (const auto* failure = std::get_if<QString>(&plan)) {
        refusal = *failure;
    } else {
        if (exitAfterRun) {
            connect(run_, &sequence::SequenceRun::ended, this,
                    [this](sequence::RunOutcome outcome, const QString& reason) {
                        const QString text = QStringLiteral("sequence %1: %2")
                                                 .arg(sequence::OutcomeText(outcome), reason);
                        if (outcome != sequence::RunOutcome::Completed) {
                            Complain(text);
                        }
                        const int status = sequence::ExitStatusFor(outcome);
                        // Out of the runner's call; then the window closes as by hand:
                        // the disconnect, the end of the program.
                        QTimer::singleShot(0, this, [this, status] {
                            // The recording ends with the row that says why the run ended.
                            main_.History().Recorder().Stop();
                            main_.close();
                            QCoreApplication::exit(status);
                        });
                    });
        }
        const sequence::CheckResult check = run_->Check(std::get<sequence::Plan>(plan));
        for (const QString& warning : check.warnings) {
            Complain(QStringLiteral("warning: %1").arg(warning));
        }
        if (run_->Start(std::get<sequence::Plan>(plan), exitAfterRun, &refusal)) {
            return;
        }
    }
    Complain(QStringLiteral("sequence not started: %1").arg(refusal));
    main_.History().Recorder().AddComment(QStringLiteral("sequence not started: %1").arg(refusal));
    if (exitAfterRun) {
        QTimer::singleShot(0, this, [this] {
            main_.close();
            QCoreApplication::exit(sequence::kExitNotStarted);
        });
    }
}

bool PanelSequencer::ConfirmClose() {
    if (!run_->Active()) {
        return true;
    }
    // A run already applying its end state is not asked about; the close waits for it.
    if (run_->CurrentProgress().phase != sequence::RunPhase::Ending) {
        const QMessageBox::StandardButton answer = QMessageBox::question(
            &main_, QStringLiteral("Sequence running"),
            QStringLiteral("A sequence is running. Abort it and close? Its end state is sent "
                           "before the panel disconnects."));
        if (answer != QMessageBox::Yes) {
            return false;
        }
    }
    QEventLoop wait;
    connect(run_, &sequence::SequenceRun::ended, &wait, &QEventLoop::quit);
    QTimer::singleShot(kEndStateWaitMs, &wait, &QEventLoop::quit);
    run_->Abort();
    if (run_->Active()) {
        wait.exec();
    }
    return true;
}
