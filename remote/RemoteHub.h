#pragma once
// The automation port's clients without their sockets: it numbers them, hands each its bytes,
// routes the session's events to the client they concern, keeps the lock and the freshness of
// the measurements, and runs the lock holder's watchdog. The server (RemoteServer.h) puts
// sockets in front of it; tests drive it directly.

#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "remote/InstrumentAccess.h"
#include "remote/LockOwner.h"
#include "remote/RemoteClient.h"
#include "session/LinkHealth.h"

namespace remote {

class RemoteHub : public QObject {
    Q_OBJECT

  public:
    // access must outlive this object.
    explicit RemoteHub(InstrumentAccess& access, QObject* parent = nullptr);
    ~RemoteHub() override;
    RemoteHub(const RemoteHub&) = delete;
    RemoteHub& operator=(const RemoteHub&) = delete;

    ClientId AddClient(const QString& name, RemoteClient::Writer writer);
    // The client's lock is released and its settings not yet in the session's queue are
    // dropped; the one in the queue, if any, goes on, and nobody is told its end.
    void RemoveClient(ClientId id);
    // False when the client is to be disconnected (see RemoteClient::Receive).
    bool Receive(ClientId id, std::string_view bytes);

    std::size_t ClientCount() const { return clients_.size(); }
    // The clients in the order they came.
    std::vector<const RemoteClient*> Clients() const;
    RemoteClient* Client(ClientId id) const;
    // The client's name, or "" for none.
    QString ClientName(ClientId id) const;

    // The session's events.
    void RequestDone(RequestNumber number, const RequestResult& result);
    void PollingCycleComplete();
    void LinkStateChanged(LinkState state);
    void ReplyApplied(CommandId id, ReplyReading reading);

    // Switches the output off and frees the lock when the holder's watchdog has expired.
    void CheckWatchdog();
    // Whether the holder's watchdog runs, so the server's timer has anything to look at.
    bool WatchdogArmed() const;

    // For the clients.
    const InstrumentState& State() const { return access_.State(); }
    DeviceLimits Limits() const { return access_.Limits(); }
    RequestNumber Submit(RemoteClient& client, CommandId id, const QString& argument);
    LockOwner& Lock() { return lock_; }
    void LockChanged() { emit clientsChanged(); }
    // Whether the measurement of query (":MEAS?", ":MEAS:CURR?", ":MEAS:POW?") was read
    // while the link was live, since it last became live.
    bool Fresh(CommandId query) const;

  signals:
    // A client came or went, or the lock changed hands.
    void clientsChanged();
    // The lock holder's watchdog expired: the output was switched off.
    void watchdogExpired(const QString& client);

  private:
    template <typename Call>
    void ForEachClient(Call call);

    InstrumentAccess& access_;
    LockOwner lock_;
    std::map<ClientId, std::unique_ptr<RemoteClient>> clients_;
    std::map<RequestNumber, ClientId> requests_;
    ClientId lastId_ = 0;
    bool voltageFresh_ = false;
    bool currentFresh_ = false;
    bool powerFresh_ = false;
};

}  // namespace remote
