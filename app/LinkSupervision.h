#pragma once
// What the main window shows of the link's health, on top of the connection states: a red
// cross and a warning in panel 0 with unlit read-outs while the picture is not live, a tool
// tip saying since when, and, after a loss the operator did not cause, a watch for the same
// port to come back. A view of the session's signals: it sends nothing and writes no session
// state; a reconnect is the main window's own connect, and the queue is emptied by asking
// the session.

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <string>

#include "session/IndicatorLighting.h"
#include "session/LinkHealth.h"
#include "session/SessionControls.h"

class Session;

class LinkSupervision : public QObject {
    Q_OBJECT

  public:
    // What the main window does for the supervision.
    struct WindowHooks {
        // Connects as act_connect does; false, showing nothing, when the port cannot be opened.
        std::function<bool()> tryConnectQuietly;
        // Panel 0 as act_connect_ok leaves it, once a warning is over.
        std::function<void()> showConnected;
    };

    // controls and session must stay valid for the lifetime of this object (the main window
    // owns all three).
    LinkSupervision(const SessionControls& controls, Session& session, WindowHooks hooks,
                    QObject* parent = nullptr);

    const LinkHealth& Health() const;
    IndicatorLighting& Lighting() { return lighting_; }

    // Hooks of the connection actions.
    void SessionStarting();     // act_connect, once the port is open
    void LinkShownConfirmed();  // act_connect_ok
    void SessionEnded();        // act_disconnect
    // act_connect_error: the link was not confirmed (or the line was lost).
    void ConnectFailed();

    bool WatchingForPort() const { return watch_.isActive(); }
    // Panel 0's tool tip: the warning and since when, why a connect failed, or what an
    // automatic reconnect left unsent; empty while there is nothing to say.
    QString ToolTipText() const;

    // How often a lost port is looked for.
    static constexpr int kPortCheckMs = 1000;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The session lost the line and closed the port.
    void ShowLoss(int settingsNotSent);
    void Refresh();
    void ShowWarning(const QString& text);
    void SetReadoutsLit(bool lit);
    QString LineDescription() const;
    void CheckForPort();
    void EndWatch();

    const SessionControls& controls_;
    Session& session_;
    WindowHooks hooks_;
    IndicatorLighting lighting_;
    QTimer watch_;
    std::string watchedPort_;
    QString lossText_;
    QString connectFailureText_;  // why the last connect was not confirmed
    QString reconnectText_;       // what the last automatic reconnect left unsent
    int settingsDroppedInLoss_ = 0;
    bool confirmed_ = false;     // act_connect_ok ran for this session
    bool warningShown_ = false;  // panel 0 shows a warning instead of the connected text
};
