/*
 * Implements the guard panel. The constructor builds the cycle watch, then the alarm and
 * regulation watches on it, and two actions that open the limits and alarms dialogs. Those dialogs
 * are created on first use and parented to the main window, not to this object. Every refusal or
 * alarm message goes through Tell, which reuses a single non-modal box. A raised alarm also adds a
 * history marker, a comment in the recording and a desktop notification, while ShowRaised keeps
 * one status-bar panel that names the raised alarms.
 */
#include "app/PanelGuards.h"

#include <QAction>
#include <QFontMetrics>
#include <QMessageBox>
#include <QStringList>

#include "app/PanelHistory.h"
#include "guards/AlarmWatch.h"
#include "guards/AlarmsDialog.h"
#include "guards/CycleWatch.h"
#include "guards/DesktopNotifier.h"
#include "guards/LimitsDialog.h"
#include "guards/RegulationWatch.h"
#include "history/HistoryModel.h"
#include "recording/RecordingController.h"
#include "session/Session.h"
#include "widgets/TStatusBar.h"

namespace {
// Room for the panel's frame and the text's inset on either side.
constexpr int kTextMargin = 12;
}  // namespace

// cycles_ is declared before alarms_ and regulation_, so it already exists when both are
// constructed on it.
PanelGuards::PanelGuards(Session& session, PanelHistory& history, TStatusBar& statusBar,
                         QWidget* window)
    : QObject(window),
      session_(session),
      history_(history),
      bar_(&statusBar),
      window_(window),
      cycles_(new guards::CycleWatch(session, this)),
      alarms_(new guards::AlarmWatch(session, *cycles_, this)),
      regulation_(new guards::RegulationWatch(session, *cycles_, this)),
      limitsAction_(new QAction(QStringLiteral("Limits..."), this)),
      alarmsAction_(new QAction(QStringLiteral("Alarms..."), this)) {
    limitsAction_->setObjectName(QStringLiteral("act_guard_limits"));
    limitsAction_->setToolTip(
        QStringLiteral("The highest voltage and current for the board on the bench"));
    alarmsAction_->setObjectName(QStringLiteral("act_guard_alarms"));
    alarmsAction_->setToolTip(QStringLiteral("Alarms on the measured voltage, current or power"));
    connect(limitsAction_, &QAction::triggered, this, [this] { Limits().ShowSettings(); });
    connect(alarmsAction_, &QAction::triggered, this, [this] { AlarmsWindow().ShowSettings(); });
    connect(alarms_, &guards::AlarmWatch::alarmRaised, this, &PanelGuards::AlarmRaised);
    connect(alarms_, &guards::AlarmWatch::alarmsChanged, this, &PanelGuards::ShowRaised);
    // When the link is lost with alarms armed, there is only a message and a desktop notification:
    // no history marker and no recording comment.
    connect(alarms_, &guards::AlarmWatch::armedLinkLost, this, [this](const QString& message) {
        Tell(QStringLiteral("Alarm"), message);
        guards::DesktopNotifier::Notify(QStringLiteral("Alarms cannot act"), message);
    });
    // This is a signal-to-signal connection, so RegulationWatch's changes reach the read-outs
    // unchanged.
    connect(regulation_, &guards::RegulationWatch::regulationChanged, this,
            &PanelGuards::regulationChanged);
}

PanelGuards::~PanelGuards() = default;

// Created on the first call and parented to window_, so the dialog outlives neither the window nor
// a later call.
guards::LimitsDialog& PanelGuards::Limits() {
    if (limits_ == nullptr) {
        limits_ = new guards::LimitsDialog(session_, window_);
    }
    return *limits_;
}

guards::AlarmsDialog& PanelGuards::AlarmsWindow() {
    if (alarmsDialog_ == nullptr) {
        alarmsDialog_ = new guards::AlarmsDialog(*alarms_, window_);
    }
    return *alarmsDialog_;
}

// The refusal is followed by a new line and "(limits for the board: ...)", built from the
// session's current limits.
void PanelGuards::ShowRefusal(const QString& refusal) {
    Tell(QStringLiteral("Setting refused"), refusal + QStringLiteral("\n(limits for the board: ") +
                                                LimitsText(session_.Limits()) + QLatin1Char(')'));
}

void PanelGuards::Tell(const QString& title, const QString& text) {
    // One message, reused: a second refusal or alarm replaces the first rather than piling up
    // boxes, and nothing waits for it to be closed.
    if (message_ == nullptr) {
        // The title given here only matters when the box is made. Later calls set the title and
        // text on the existing box.
        message_ = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, window_);
        message_->setObjectName(QStringLiteral("guardMessage"));
        message_->setModal(false);
    }
    message_->setWindowTitle(title);
    message_->setText(text);
    message_->show();
}

void PanelGuards::AlarmRaised(const QString& label, const QString& message) {
    Tell(QStringLiteral("Alarm"), message);
    // The marker reads "alarm " plus the label, e.g. "alarm I>0.4".
    history_.Model().AddMarker(QStringLiteral("alarm %1").arg(label).toStdString());
    history_.Recorder().AddComment(message);
    guards::DesktopNotifier::Notify(QStringLiteral("Alarm %1").arg(label), message);
}

void PanelGuards::ShowRaised() {
    QStringList raised;
    for (const guards::AlarmStatus& status : alarms_->Statuses()) {
        if (status.raised) {
            raised << status.label;
        }
    }
    // No raised alarms gives an empty text. A single one, e.g. "I>0.4", gives "ALARM I>0.4". Three
    // give "ALARMS: 3".
    const QString text = raised.isEmpty()     ? QString()
                         : raised.size() == 1 ? QStringLiteral("ALARM ") + raised.front()
                                              : QStringLiteral("ALARMS: %1").arg(raised.size());
    // No panel exists before the first raised alarm. Its width is fixed once, from the text "ALARM
    // P>00.000" plus kTextMargin.
    if (raisedPanel_ < 0) {
        if (text.isEmpty()) {
            return;
        }
        // Added once and then only emptied: the other features' panels keep their places.
        raisedPanel_ = bar_->AddPanel(
            bar_->fontMetrics().horizontalAdvance(QStringLiteral("ALARM P>00.000")) + kTextMargin);
    }
    // From here on, only the panel's text changes, including to empty when every alarm has
    // cleared.
    bar_->SetPanelText(raisedPanel_, text);
}
