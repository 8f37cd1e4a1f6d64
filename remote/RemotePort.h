#pragma once
// The automation port as the main window holds it: the session seen through its signals and
// its snapshot, the clients' hub, the socket, the status-bar panel ("SCPI :5025, 2 clients";
// "SCPI 2, lock :40112" while a client holds the lock, named by its port when it is on
// this computer; the panel's tool tip lists every client) and the status bar's context-menu
// switch that opens and closes the port. Closed, it opens no socket and shows nothing but
// that menu entry. The panel is added at the bar's end; a panel added after it moves down
// one index when it goes.

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "remote/InstrumentAccess.h"
#include "remote/ListenOptions.h"

class QAction;
class QWidget;
class Session;
class TStatusBar;

namespace remote {

class RemoteHub;
class RemoteServer;

class RemotePort : public QObject {
    Q_OBJECT

  public:
    static constexpr quint16 kConventionalPort = 5025;

    // session and statusBar must outlive this object; window parents its messages.
    RemotePort(Session& session, TStatusBar& statusBar, QWidget* window);
    ~RemotePort() override;
    RemotePort(const RemotePort&) = delete;
    RemotePort& operator=(const RemotePort&) = delete;

    // Opens the port; a warning goes to standard error when it binds anything but the
    // loopback. False with the reason when it cannot bind.
    bool Listen(const ListenAddress& where, const AllowList& allowed, QString* error);
    void Stop();
    bool Listening() const;
    quint16 Port() const;

    RemoteHub& Hub() const { return *hub_; }
    // The status bar's switch (checked while the port is open).
    QAction* SwitchAction() const { return switch_; }
    // The panel's index on the bar; -1 while the port is closed.
    int PanelIndex() const { return panel_; }
    QString PanelText() const;
    // Every client, the lock holder marked, for the panel's tool tip.
    QString ToolTipText() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class SessionAccess : public InstrumentAccess {
      public:
        explicit SessionAccess(Session& session) : session_(session) {}
        const InstrumentState& State() const override;
        RequestNumber Submit(CommandId id, const QString& argument) override;
        DeviceLimits Limits() const override;

      private:
        Session& session_;
    };

    void ShowPanel();
    void Switched(bool on);
    void WatchdogExpired(const QString& client);

    SessionAccess access_;
    RemoteHub* hub_;        // child of this object
    RemoteServer* server_;  // child of this object
    QPointer<TStatusBar> bar_;
    QWidget* window_;
    QAction* switch_;
    int panel_ = -1;
    ListenAddress where_;
    AllowList allowed_;
    QString notice_;  // the watchdog's last word, shown until the clients or the lock change
};

}  // namespace remote
