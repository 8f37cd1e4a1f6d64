/*
 * Ties the session to the hub and the server, and shows the port in the status bar. Session
 * signals are forwarded to the hub, and the hub's and server's signals refresh the panel. A
 * checkable context-menu action opens and closes the port, reusing the last address and allow
 * list. The panel exists only while the server listens, and its tool tip is supplied by an event
 * filter on the bar. A watchdog expiry is logged, noted on the panel and shown in a non-modal box.
 */
#include "remote/RemotePort.h"

#include <QAction>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QHostAddress>
#include <QMessageBox>
#include <QToolTip>
#include <algorithm>
#include <cstdio>

#include "remote/RemoteHub.h"
#include "remote/RemoteServer.h"
#include "session/Session.h"
#include "widgets/TStatusBar.h"

namespace remote {

namespace {
// Room for the panel's frame and the text's inset on either side.
constexpr int kTextMargin = 12;
// The widest text the panel shows for clients on this computer: it fits beside the design's
// panels in the window's width.
constexpr const char* kWidestText = "SCPI :65535, 4 clients";

// A client on this computer by its port, any other by its address.
QString ShortName(const QString& name) {
    const qsizetype colon = name.lastIndexOf(':');
    const QHostAddress address(name.left(colon));
    return address.isLoopback() ? name.mid(colon) : name.left(colon);
}
}  // namespace

const InstrumentState& RemotePort::SessionAccess::State() const {
    return session_.State();
}

RequestNumber RemotePort::SessionAccess::Submit(CommandId id, const QString& argument) {
    return session_.Submit(RequestOrigin::Remote, id, argument);
}

DeviceLimits RemotePort::SessionAccess::Limits() const {
    return session_.Limits();
}

RemotePort::RemotePort(Session& session, TStatusBar& statusBar, QWidget* window)
    : QObject(window),
      access_(session),
      hub_(new RemoteHub(access_, this)),
      server_(new RemoteServer(*hub_, this)),
      bar_(&statusBar),
      window_(window),
      switch_(new QAction(QStringLiteral("SCPI automation port (TCP 5025, this computer only)"),
                          this)) {
    connect(&session, &Session::requestDone, this,
            [this](RequestNumber number, RequestOrigin origin, const RequestResult& result) {
                // Only requests submitted through SessionAccess carry the Remote origin, so
                // requests from the panel's own controls are not passed to the hub.
                if (origin == RequestOrigin::Remote) {
                    hub_->RequestDone(number, result);
                }
            });
    connect(&session, &Session::pollingCycleComplete, hub_, &RemoteHub::PollingCycleComplete);
    connect(&session, &Session::linkStateChanged, hub_,
            [this](LinkState state, const QString&) { hub_->LinkStateChanged(state); });
    connect(&session, &Session::replyApplied, hub_, &RemoteHub::ReplyApplied);
    connect(hub_, &RemoteHub::clientsChanged, this, [this] {
        // Any change of clients or lock ends the watchdog notice, so the panel goes back to
        // showing the holder or the count.
        notice_.clear();
        ShowPanel();
    });
    connect(hub_, &RemoteHub::watchdogExpired, this, &RemotePort::WatchdogExpired);
    connect(server_, &RemoteServer::listeningChanged, this, [this](bool on) {
        // The switch stays checked exactly while the server listens, whichever path opened or
        // closed it.
        switch_->setChecked(on);
        ShowPanel();
    });

    // Where a user looks for it: the status bar, which shows the port while it is open.
    switch_->setCheckable(true);
    connect(switch_, &QAction::triggered, this, &RemotePort::Switched);
    statusBar.setContextMenuPolicy(Qt::ActionsContextMenu);
    statusBar.addAction(switch_);
    statusBar.installEventFilter(this);
    // Until Listen is called, turning the switch on listens on port 5025 with a
    // default-constructed address and allow list.
    where_.port = kConventionalPort;
}

RemotePort::~RemotePort() {
    server_->Stop();
    if (bar_ != nullptr && panel_ >= 0) {
        bar_->RemovePanel(panel_);
    }
}

bool RemotePort::Listen(const ListenAddress& where, const AllowList& allowed, QString* error) {
    // Both are stored even when the bind fails, so the switch retries the same address.
    where_ = where;
    allowed_ = allowed;
    if (!server_->Listen(where, allowed, error)) {
        return false;
    }
    // The warning is given only for a non-loopback address, and it names the port the server
    // reports after binding.
    if (!where.address.isLoopback()) {
        std::fprintf(stderr,
                     "psu-panel: warning: the SCPI port listens on %s:%u; only the loopback%s "
                     "may connect, and anyone who can reach it drives the supply\n",
                     where.address.toString().toLocal8Bit().constData(), Port(),
                     allowed.Empty() ? "" : " and the --allow networks");
    }
    return true;
}

void RemotePort::Stop() {
    server_->Stop();
}

bool RemotePort::Listening() const {
    return server_->Listening();
}

quint16 RemotePort::Port() const {
    return server_->Port();
}

void RemotePort::Switched(bool on) {
    if (!on) {
        Stop();
        return;
    }
    QString error;
    if (!Listen(where_, allowed_, &error)) {
        switch_->setChecked(false);
        QMessageBox::warning(window_, QStringLiteral("SCPI automation port"),
                             QStringLiteral("The port cannot be opened: ") + error);
    }
}

QString RemotePort::PanelText() const {
    // The room beside the design's panels is small: with a lock the port number gives way
    // to the holder (the tool tip has both).
    const QString holder = hub_->ClientName(hub_->Lock().Holder());
    QString text;
    // The notice comes first, then the lock holder, then the count. For example, with no lock it
    // reads "SCPI :5025, 1 client" for one client and "SCPI :5025, 2 clients" for two.
    if (!notice_.isEmpty()) {
        text = QStringLiteral("SCPI ") + notice_;
    } else if (!holder.isEmpty()) {
        text = QStringLiteral("SCPI %1, lock %2").arg(hub_->ClientCount()).arg(ShortName(holder));
    } else {
        text = QStringLiteral("SCPI :%1, %2 client%3")
                   .arg(Port())
                   .arg(hub_->ClientCount())
                   .arg(hub_->ClientCount() == 1 ? "" : "s");
    }
    return text;
}

QString RemotePort::ToolTipText() const {
    QString text =
        QStringLiteral("SCPI automation port %1:%2").arg(where_.address.toString()).arg(Port());
    const ClientId holder = hub_->Lock().Holder();
    for (const RemoteClient* client : hub_->Clients()) {
        text += QStringLiteral("\n") + client->Name();
        if (client->Id() == holder) {
            text += QStringLiteral(" (holds the lock)");
        }
    }
    if (hub_->ClientCount() == 0) {
        text += QStringLiteral("\nNo client connected");
    }
    return text;
}

bool RemotePort::eventFilter(QObject* watched, QEvent* event) {
    // Only tool-tip events inside the panel's rectangle are taken; other events and positions go
    // to the default handling.
    if (watched == bar_ && event->type() == QEvent::ToolTip && panel_ >= 0) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (bar_->PanelRect(panel_).contains(help->pos())) {
            QToolTip::showText(help->globalPos(), ToolTipText(), bar_);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void RemotePort::ShowPanel() {
    if (bar_ == nullptr) {
        return;
    }
    if (!server_->Listening()) {
        if (panel_ >= 0) {
            bar_->RemovePanel(panel_);
            panel_ = -1;
        }
        return;
    }
    if (panel_ < 0) {
        // As wide as its widest text, but no wider than the room the bar has left, so the
        // panel does not run past the window's edge.
        const int probe = bar_->AddPanel(1);
        const int room = bar_->width() - bar_->PanelRect(probe).left();
        bar_->RemovePanel(probe);
        const int wanted = bar_->fontMetrics().horizontalAdvance(kWidestText) + kTextMargin;
        panel_ = bar_->AddPanel(room > kTextMargin ? std::min(wanted, room) : wanted);
    }
    bar_->SetPanelText(panel_, PanelText());
}

void RemotePort::WatchdogExpired(const QString& client) {
    const QString message = QStringLiteral(
                                "The SCPI client %1 sent nothing for its watchdog's "
                                "time while holding the lock: the output was "
                                "switched off and the lock freed.")
                                .arg(client);
    std::fprintf(stderr, "psu-panel: %s\n", message.toLocal8Bit().constData());
    // CheckWatchdog emits clientsChanged, which clears the notice, before it emits
    // watchdogExpired, so the notice set here stays until the next change of clients or lock.
    notice_ = QStringLiteral("watchdog: output off");
    ShowPanel();
    // Not modal: the operator's controls stay usable, and a headless panel does not wait.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("SCPI watchdog"), message,
                                QMessageBox::Ok, window_);
    // The box deletes itself when closed, so no pointer to it needs to be kept.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

}  // namespace remote
