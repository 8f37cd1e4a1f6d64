/*
 * Turns the session's link health into what the operator sees. Link state changes re-run Refresh,
 * which puts a warning and a red cross in panel 0 and unlights the read-outs while a confirmed
 * link is not live. When the link recovers, Refresh restores the connected text. A lost line
 * starts a once-a-second watch for the same port's device node. The watch empties the session's
 * queue, counting what it dropped, and reconnects through the window's hook. Connection actions
 * call SessionStarting, LinkShownConfirmed, SessionEnded and ConnectFailed in that role.
 * confirmed_ and warningShown_ decide which of these apply. The status bar's tool tips are
 * intercepted to explain the panel.
 */
#include "app/LinkSupervision.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHelpEvent>
#include <QToolTip>

#include "platform/Clock.h"
#include "platform/SerialDevice.h"
#include "serial/TComm.h"
#include "session/PictureIndices.h"
#include "session/Session.h"
#include "session/SessionState.h"
#include "widgets/StatusPanels.h"
#include "widgets/TStatusBar.h"
#include "widgets/TiSevenSegmentAnalog.h"

namespace {

// "1 setting", "3 settings".
QString SettingsCount(int settings) {
    // Only exactly one takes the singular; 0 gives "0 settings".
    return QStringLiteral("%1 %2").arg(settings).arg(settings == 1 ? QStringLiteral("setting")
                                                                   : QStringLiteral("settings"));
}

QString LostText(int settingsDropped) {
    // The count is left out when nothing was dropped.
    if (settingsDropped == 0) {
        return QStringLiteral("Connection lost");
    }
    return QStringLiteral("Connection lost: %1 not sent").arg(SettingsCount(settingsDropped));
}

}  // namespace

LinkSupervision::LinkSupervision(const SessionControls& controls, Session& session,
                                 WindowHooks hooks, QObject* parent)
    : QObject(parent),
      controls_(controls),
      session_(session),
      hooks_(std::move(hooks)),
      lighting_(controls) {
    // The signal's arguments are ignored; Refresh reads the state from Health() itself.
    connect(&session_, &Session::linkStateChanged, this, [this] { Refresh(); });
    connect(&session_, &Session::lineLost, this, &LinkSupervision::ShowLoss);
    // A coarse once-a-second check: an idle panel waiting for its port costs nothing.
    watch_.setInterval(kPortCheckMs);
    watch_.setTimerType(Qt::CoarseTimer);
    connect(&watch_, &QTimer::timeout, this, &LinkSupervision::CheckForPort);
    // Without a status bar no tool tip is filtered; ShowWarning and ToolTipText still dereference
    // stat1.
    if (controls_.stat1 != nullptr) {
        controls_.stat1->installEventFilter(this);
    }
}

const LinkHealth& LinkSupervision::Health() const {
    return session_.Health();
}

// Runs once the port is open. It cancels any port watch and forgets the texts of the earlier
// session so its tool tips do not carry over.
void LinkSupervision::SessionStarting() {
    EndWatch();
    confirmed_ = false;
    connectFailureText_.clear();
    reconnectText_.clear();
    lighting_.Reset();
}

void LinkSupervision::LinkShownConfirmed() {
    confirmed_ = true;
    connectFailureText_.clear();
    // A link already live needs no warning. Any other state is shown through Refresh, now that
    // confirmed_ allows it.
    if (Health().State() == LinkState::Live) {
        warningShown_ = false;
        SetReadoutsLit(true);
    } else {
        Refresh();  // unreadable from the start, as on a line at the wrong rate
    }
}

void LinkSupervision::SessionEnded() {
    EndWatch();
    confirmed_ = false;
    warningShown_ = false;
    connectFailureText_.clear();
    reconnectText_.clear();
    SetReadoutsLit(true);
}

void LinkSupervision::ConnectFailed() {
    // A loss says so itself; a connect the operator left running says nothing until it ends.
    if (confirmed_ || Health().State() == LinkState::Lost || SessionPhase != kSessionPolling) {
        return;
    }
    const QString line = LineDescription();
    // The health state picks the reason: late replies, unreadable replies, or, for any other
    // state, no reply at all.
    switch (Health().State()) {
        case LinkState::Late:
            connectFailureText_ =
                QStringLiteral(
                    "The instrument on %1 answers too late to be read: each reply "
                    "came after the next command went out")
                    .arg(line);
            break;
        case LinkState::Unreadable:
            connectFailureText_ = QStringLiteral(
                                      "Replies from the instrument on %1 cannot be read: check the "
                                      "line settings")
                                      .arg(line);
            break;
        default:
            connectFailureText_ = QStringLiteral(
                                      "No reply from the instrument on %1: check the "
                                      "port, the cable and the line settings")
                                      .arg(line);
            break;
    }
}

QString LinkSupervision::LineDescription() const {
    const TComm& comm = *controls_.cm1;
    // ByteSize is taken as an index from five bits, so index 3 gives 8. Parity indexes "NOEMS", so
    // index 0 gives 'N'. A line reads, for example, "PORT at 9600 8N1".
    const int dataBits = 5 + static_cast<int>(comm.ByteSize());
    const char parity = "NOEMS"[static_cast<int>(comm.Parity())];
    const QString stopBits = comm.StopBits() == TStopBits::_1     ? QStringLiteral("1")
                             : comm.StopBits() == TStopBits::_1_5 ? QStringLiteral("1.5")
                                                                  : QStringLiteral("2");
    return QStringLiteral("%1 at %2 %3%4%5")
        .arg(QString::fromStdString(comm.CommName()))
        .arg(comm.BaudRate())
        .arg(dataBits)
        .arg(QLatin1Char(parity))
        .arg(stopBits);
}

void LinkSupervision::ShowLoss(int settingsNotSent) {
    // Dropped settings are counted afresh for each loss. The port name is recorded so the watch
    // notices if the operator picks another.
    settingsDroppedInLoss_ = 0;
    reconnectText_.clear();
    confirmed_ = false;
    watchedPort_ = controls_.cm1->CommName();
    ShowWarning(LostText(settingsNotSent));
    watch_.start();
}

QString LinkSupervision::ToolTipText() const {
    // Without a warning, a connect failure's reason takes precedence over the reconnect note.
    if (!warningShown_) {
        return !connectFailureText_.isEmpty() ? connectFailureText_ : reconnectText_;
    }
    const QString warning = controls_.stat1->PanelText(widgets::kLinkPanel);
    const std::optional<std::uint32_t> sinceMs = Health().MsSinceLastGoodReply();
    if (!sinceMs) {
        return warning + QStringLiteral("\nNo reply since connecting");
    }
    const QDateTime at =
        QDateTime::fromMSecsSinceEpoch(platform::WallClockMs() - static_cast<qint64>(*sinceMs));
    return warning + QStringLiteral("\nLast reply %1, %2 s ago")
                         .arg(at.toString(QStringLiteral("HH:mm:ss")))
                         .arg(*sinceMs / 1000);
}

bool LinkSupervision::eventFilter(QObject* watched, QEvent* event) {
    if (watched == controls_.stat1 && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = ToolTipText();
        if (!text.isEmpty() &&
            controls_.stat1->PanelRect(widgets::kLinkPanel).contains(help->pos())) {
            QToolTip::showText(help->globalPos(), text, controls_.stat1);
        } else {
            QToolTip::hideText();
        }
        // Every tool-tip event on the status bar is consumed, so only panel 0 ever shows a tip;
        // elsewhere any open tip is hidden.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void LinkSupervision::Refresh() {
    switch (Health().State()) {
        case LinkState::Silent:
            // Warnings appear only after act_connect_ok; before that, ConnectFailed and
            // LinkShownConfirmed handle the state.
            if (confirmed_) {
                ShowWarning(QStringLiteral("No reply from instrument"));
            }
            break;
        case LinkState::Unreadable:
            if (confirmed_) {
                ShowWarning(QStringLiteral("Replies unreadable: check the line settings"));
            }
            break;
        case LinkState::Late:
            if (confirmed_) {
                ShowWarning(QStringLiteral("Instrument answers late"));
            }
            break;
        case LinkState::Live:
            // The connected text is restored only if a warning replaced it, so a repeated Live
            // signal does nothing.
            if (confirmed_ && warningShown_) {
                warningShown_ = false;
                hooks_.showConnected();
                SetReadoutsLit(true);
            }
            break;
        case LinkState::Lost:          // shown by LineLost with its count
        case LinkState::Disconnected:  // the connection actions show these
            break;
    }
}

void LinkSupervision::ShowWarning(const QString& text) {
    controls_.stat1->SetPanelText(widgets::kLinkPanel, text);
    controls_.stat1->SetTag(pictures::kStatusRedCross);
    SetReadoutsLit(false);
    warningShown_ = true;
}

void LinkSupervision::SetReadoutsLit(bool lit) {
    lighting_.SetLinkLive(lit);
}

// Runs every kPortCheckMs while the watch is active.
void LinkSupervision::CheckForPort() {
    // Not behind the operator's back while a dialog is open (the port dialog among them).
    if (QApplication::activeModalWidget() != nullptr) {
        return;
    }
    if (controls_.cm1->CommName() != watchedPort_) {
        EndWatch();  // the operator chose another port
        return;
    }
    const std::string path = platform::SerialDevice::PathForName(watchedPort_);
    // While the node is absent the watch keeps running and the queue is left alone.
    if (!QFileInfo::exists(QString::fromStdString(path))) {
        return;
    }
    // Nothing asked for while the line was gone is sent once it is back: the operator may
    // have clicked at a panel that showed no live instrument.
    settingsDroppedInLoss_ += session_.DropQueue();
    // A device node that is back but not yet usable is tried again at the next check.
    if (hooks_.tryConnectQuietly()) {
        EndWatch();
        reconnectText_ = settingsDroppedInLoss_ == 0
                             ? QString()
                             : QStringLiteral(
                                   "Reconnected by itself at %1; %2 asked for while the line was "
                                   "lost not sent")
                                   .arg(QDateTime::fromMSecsSinceEpoch(platform::WallClockMs())
                                            .toString(QStringLiteral("HH:mm:ss")),
                                        SettingsCount(settingsDroppedInLoss_));
    }
}

void LinkSupervision::EndWatch() {
    // Clearing the port name also makes a later check compare against an empty name.
    watch_.stop();
    watchedPort_.clear();
}
