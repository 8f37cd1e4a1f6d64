// The main window's wiring: what the session and the operator actions are handed, which
// handler each action and control runs, and the links to the other windows.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include "app/About.h"
#include "app/LinkSupervision.h"
#include "app/PanelGuards.h"
#include "app/PanelHistory.h"
#include "app/PanelReadout.h"
#include "app/PanelSequencer.h"
#include "app/TApplication.h"
#include "app/Unit1.h"
#include "controls/OperatorActions.h"
#include "controls/TripLampClicks.h"
#include "controls/Unit6.h"
#include "guards/AlarmWatch.h"
#include "remote/RemotePort.h"
#include "sequence/SequenceRun.h"
#include "serial/Com_config.h"
#include "serial/TComm.h"
#include "session/MeasurementSamples.h"
#include "session/RegulationMode.h"
#include "session/Session.h"
#include "widgets/TFlatSpinEditFloat.h"
#include "widgets/TStateImage.h"
#include "widgets/TStatusBar.h"
#include "widgets/TToolImageButton.h"
#include "widgets/TiLedRectangle.h"

// Wires the main window in three steps. FillControls copies the window's widgets and actions into
// controls_, the bundle the session and the controls:: functions work on, and builds the session
// and the panel helpers on it. BindHandlers then routes each action, button, serial-port callback
// and status-bar draw to its handler. ConnectWindows hands parts to the other windows and keeps
// pointers to them. FillControls must come before BindHandlers, whose handlers dereference
// session_, history_, guards_ and remote_. Inside FillControls, the widget fields are filled
// before the session is made from controls_.
void TForm1::FillControls() {
    controls_.cm1 = cm1;
    controls_.cmd_timer = cmd_timer;
    controls_.act_cmd_timer = act_cmd_timer;
    controls_.act_connect_ok = act_connect_ok;
    controls_.act_connect_error = act_connect_error;
    controls_.mainWindow = this;
    controls_.isvnsgmntnlg1 = isvnsgmntnlg1;
    controls_.isvnsgmntnlg2 = isvnsgmntnlg2;
    controls_.iSevenSegmentAnalog1 = iSevenSegmentAnalog1;
    controls_.iLedRectangle1 = iLedRectangle1;
    controls_.iLedRectangle2 = iLedRectangle2;
    controls_.ildrctngl1 = ildrctngl1;
    controls_.img1 = img1;
    controls_.img2 = img2;
    controls_.img3 = img3;
    controls_.edt1 = edt1;
    controls_.edt2 = edt2;
    controls_.edt3 = edt3;
    controls_.edt4 = edt4;
    controls_.btn20 = btn20;
    controls_.stat1 = stat1;

    session_ = new Session(controls_, this);
    // The link supervision is given two callbacks: a connection attempt that stays quiet and the
    // display of a confirmed link.
    linkSupervision_ = new LinkSupervision(
        controls_, *session_,
        {[this] { return TryConnectQuietly(); }, [this] { ShowLinkConfirmed(); }}, this);
    // The indicator lighting belongs to the link supervision, so its address can only be stored
    // once that object exists.
    controls_.indicatorLighting = &linkSupervision_->Lighting();
    // The history observes the session's sample publisher. The guards are handed the history, so
    // it has to be made before them.
    history_ = new PanelHistory(session_->Samples(), *stat1, this);
    remote_ = new remote::RemotePort(*session_, *stat1, this);
    guards_ = new PanelGuards(*session_, *history_, *stat1, this);
}

// Dereferences session_, so FillControls must have run first.
samples::SamplePublisher& TForm1::Samples() const {
    return session_->Samples();
}

// Each action's handler is moved into the lambda, so every connection owns its own copy. The
// handler is never called directly, only through TApplication::RunHandler.
void TForm1::OnAction(QAction* action, std::function<void()> handler) {
    connect(action, &QAction::triggered, this,
            [handler = std::move(handler)] { TApplication::RunHandler(handler); });
}

// Needs FillControls first. It also makes sequencer_ and readout_, so anything that uses them must
// come after this call.
void TForm1::BindHandlers() {
    OnAction(act_connect, [this] { act_connectExecute(); });
    OnAction(act_disconnect, [this] { act_disconnectExecute(); });
    OnAction(act_connect_ok, [this] { act_connect_okExecute(); });
    OnAction(act_connect_error, [this] { act_connect_errorExecute(); });
    // The link is confirmed once the whole state was read, "*IDN?" with it: the trend window
    // is handed the instrument's identification for its exported picture.
    connect(act_connect_ok, &QAction::triggered, this, [this] {
        // about_ stays null until ConnectWindows supplies an about window. The identification is
        // read from its Label3 when the link is confirmed, in a second connection on
        // act_connect_ok that does not go through RunHandler.
        if (about_ != nullptr) {
            history_->SetInstrument(about_->Label3->text());
        }
    });
    // The command timer's action drives the session's Tick. The timer's own timeout is handled
    // separately below.
    OnAction(act_cmd_timer, [this] { session_->Tick(); });
    // The timer's tick, unlike a reply's, tells the link's health a reply is missing.
    connect(cmd_timer, &QTimer::timeout, this, [this] { session_->TimerExpired(); });

    // These toolbar buttons only trigger their actions, so a click and the action's shortcut reach
    // the same handler.
    connect(btn16, &QToolButton::clicked, act_connect, &QAction::trigger);
    connect(btn1, &QToolButton::clicked, act_disconnect, &QAction::trigger);
    connect(btn12, &QToolButton::clicked, act_cmd_recall, &QAction::trigger);
    connect(btn2, &QToolButton::clicked, act_cmd_save, &QAction::trigger);
    connect(btn13, &QToolButton::clicked, this, &TForm1::btn13Click);
    connect(btn20, &QToolButton::clicked, this, &TForm1::btn20Click);
    connect(btn17, &QToolButton::clicked, this, &TForm1::btn17Click);
    // ToolButton1 closes the main window.
    connect(ToolButton1, &QToolButton::clicked, this, &QWidget::close);
    connect(trendButton, &QToolButton::clicked, history_, &PanelHistory::ShowTrend);
    BindOperatorControls();
    // After the operator's controls: a hand setting is queued first, then holds a run.
    sequencer_ = new PanelSequencer(*this);
    readout_ = new PanelReadout(*session_, this);

    // The trend window is the home of the panel's own features: one line per entry.
    history_->AddFeature(trend::FeatureSection::Automation, sequencer_->ShowAction());
    // Only the SCPI port entry passes a label of its own; the other features pass none.
    history_->AddFeature(trend::FeatureSection::Automation, remote_->SwitchAction(),
                         QStringLiteral("SCPI port"));
    history_->AddFeature(trend::FeatureSection::Guards, guards_->LimitsAction());
    history_->AddFeature(trend::FeatureSection::Guards, guards_->AlarmsAction());
    history_->AddFeature(trend::FeatureSection::Display, readout_->ShowAction());
    // Whether the supply regulates voltage or current, beside the counters and in the big
    // read-out.
    connect(guards_, &PanelGuards::regulationChanged, this, [this](RegulationMode mode) {
        history_->ShowRegulation(RegulationText(mode));
        readout_->ShowRegulation(RegulationText(mode));
    });

    // An alarm's output-off holds a run, so its next step does not switch the output on.
    connect(&guards_->Alarms(), &guards::AlarmWatch::outputSwitchedOff, &sequencer_->Run(),
            &sequence::SequenceRun::AlarmSwitchedOff);

    // The serial component takes plain callback members rather than signals, so assigning one here
    // replaces any callback set before.
    cm1->OnReceiveData = [this](TComm* sender, const char* buffer, std::uint16_t length) {
        cm1ReceiveData(sender, buffer, length);
    };
    // Once closed_ is set, a hangup is not reported to the session as a lost line.
    cm1->OnRequestHangup = [this](TComm*) {
        if (!closed_) {
            session_->LineLost();
        }
    };
    // The status bar's panel drawing is routed to the window's stat1DrawPanel.
    stat1->OnDrawPanel = [this](TStatusBar* bar, QPainter& canvas, int panel, const QRect& rect) {
        stat1DrawPanel(bar, canvas, panel, rect);
    };
}

// Binds each operator action to its controls:: function on the shared controls_, then the buttons,
// images and spin edits that trigger those actions. It is called from BindHandlers before the
// sequencer is made.
void TForm1::BindOperatorControls() {
    // A setting beyond the board's limits is not queued; the message says why.
    OnAction(act_cmd_vol_change, [this] {
        // An empty refusal means the setting was accepted. Otherwise the guards show the text
        // together with the board's limits.
        if (const QString refusal = controls::act_cmd_vol_change(controls_); !refusal.isEmpty()) {
            guards_->ShowRefusal(refusal);
        }
    });
    OnAction(act_cmd_ovp_en, [this] { controls::act_cmd_ovp_en(controls_); });
    OnAction(act_cmd_ocp_en, [this] { controls::act_cmd_ocp_en(controls_); });
    OnAction(act_cmd_ovp_v, [this] { controls::act_cmd_ovp_v(controls_); });
    OnAction(act_cmd_ocp_i, [this] { controls::act_cmd_ocp_i(controls_); });
    OnAction(act_cmd_outp, [this] { controls::act_cmd_outp(controls_); });
    // The range actions take no controls bundle.
    OnAction(act_cmd_rang_low, [] { controls::act_cmd_rang_low(); });
    OnAction(act_cmd_rang_high, [] { controls::act_cmd_rang_high(); });
    // The four memory-slot actions need the slot dialog. Until ConnectWindows supplies one, they
    // do nothing.
    OnAction(act_cmd_recall, [this] {
        if (slotDialog_ != nullptr) {
            controls::act_cmd_recall(*slotDialog_);
        }
    });
    OnAction(act_cmd_save, [this] {
        if (slotDialog_ != nullptr) {
            controls::act_cmd_save(*slotDialog_);
        }
    });
    OnAction(act_cmd_recall_do, [this] {
        if (slotDialog_ != nullptr) {
            controls::act_cmd_recall_do(controls_, *slotDialog_);
        }
    });
    OnAction(act_cmd_save_do, [this] {
        if (slotDialog_ != nullptr) {
            controls::act_cmd_save_do(*slotDialog_);
        }
    });
    OnAction(act_cmd_ovp_clear, [] { controls::act_cmd_ovp_clear(); });
    OnAction(act_cmd_ocp_clear, [] { controls::act_cmd_ocp_clear(); });

    connect(SpeedButton1, &QToolButton::clicked, act_cmd_vol_change, &QAction::trigger);
    connect(SpeedButton3, &QToolButton::clicked, act_cmd_ovp_v, &QAction::trigger);
    connect(SpeedButton4, &QToolButton::clicked, act_cmd_ocp_i, &QAction::trigger);
    // The eight preset buttons map to indexes 0 to 7. i is captured by value, so each button
    // passes its own index; btn5, for example, passes 2.
    QToolButton* presets[8] = {btn3, btn4, btn5, btn6, btn7, btn8, btn9, btn10};
    for (int i = 0; i < 8; ++i) {
        connect(presets[i], &QToolButton::clicked, this, [this, i] {
            if (const QString refusal = controls::PresetClick(controls_, i); !refusal.isEmpty()) {
                guards_->ShowRefusal(refusal);
            }
        });
    }
    // All four spin edits share one key-press filter.
    for (TFlatSpinEditFloat* edit : {edt1, edt2, edt3, edt4}) {
        edit->OnKeyPress = [](TFlatSpinEditFloat* sender, char& key) {
            controls::EditKeyPress(sender, key);
        };
    }
    // Clicking img1 or img3 runs the same action as the matching protection-enable command. img2
    // has its own handler.
    img1->OnMouseDown = [this](TStateImage*, Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
        act_cmd_ovp_en->trigger();
    };
    img3->OnMouseDown = [this](TStateImage*, Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
        act_cmd_ocp_en->trigger();
    };
    img2->OnMouseDown = [this](TStateImage*, Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
        img2MouseDown();
    };
    // A trip is cleared from its lit lamp whenever the protection settings are usable; each
    // watcher is a child of its lamp.
    new controls::TripLampClicks(iLedRectangle1, grp2, act_cmd_ovp_clear);
    new controls::TripLampClicks(iLedRectangle2, grp2, act_cmd_ocp_clear);
}

// Any of the windows may be null. The matching controls_ fields are then set to null too, and the
// slot actions above do nothing.
void TForm1::ConnectWindows(TForm2* about, TForm3* portDialog, TForm5* progress,
                            TForm6* slotDialog) {
    about_ = about;
    portDialog_ = portDialog;
    slotDialog_ = slotDialog;
    // The progress window is stored as given, with no null check.
    controls_.Form5 = progress;
    controls_.Form2_Label3 = about != nullptr ? about->Label3 : nullptr;
    controls_.Form2_Label4 = about != nullptr ? about->Label4 : nullptr;
    controls_.Form6_iIntegerOutput1 = slotDialog != nullptr ? slotDialog->iIntegerOutput1 : nullptr;
    if (portDialog != nullptr) {
        portDialog->SetComm(cm1);
    }
    if (slotDialog != nullptr) {
        // The slot dialog receives this window, the toolbar, both group boxes and the two *_do
        // actions, so it can reach them.
        slotDialog->SetMainWindowParts(this, tlb1, grp2, grp3, act_cmd_recall_do, act_cmd_save_do);
    }
}
