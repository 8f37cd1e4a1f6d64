#pragma once
// The automation port's socket: a TCP server on the GUI thread that lets in at most four
// clients from the loopback and the allow list, hands their bytes to the hub and writes back
// what the hub answers. A fifth client, or one from elsewhere, is closed at once.

#include <QObject>
#include <QString>
#include <map>

#include "remote/ListenOptions.h"
#include "remote/LockOwner.h"

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace remote {

class RemoteHub;

class RemoteServer : public QObject {
    Q_OBJECT

  public:
    static constexpr std::size_t kMostClients = 4;
    // A client that reads nothing back while asking on is cut off beyond this.
    static constexpr qint64 kMostUnsentBytes = 1 << 20;

    // hub must outlive this object.
    explicit RemoteServer(RemoteHub& hub, QObject* parent = nullptr);
    ~RemoteServer() override;
    RemoteServer(const RemoteServer&) = delete;
    RemoteServer& operator=(const RemoteServer&) = delete;

    // Starts listening (stopping first if it listens); false with the reason when the
    // address cannot be bound.
    bool Listen(const ListenAddress& where, const AllowList& allowed, QString* error);
    // Closes the port and every client.
    void Stop();
    bool Listening() const;
    // The port bound (the one asked for, or the system's pick for port 0).
    quint16 Port() const;

  signals:
    void listeningChanged(bool listening);

  private:
    void Accept();
    void Drop(QTcpSocket* socket);

    RemoteHub& hub_;
    QTcpServer* server_;  // child of this object
    QTimer* watchdogTimer_;
    AllowList allowed_;
    std::map<QTcpSocket*, ClientId> sockets_;
};

}  // namespace remote
