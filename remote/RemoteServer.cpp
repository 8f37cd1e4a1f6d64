/*
 * Accepts TCP automation clients and bridges each one to the hub. A client gets a ClientId from
 * hub_.AddClient along with a callback that writes the hub's text to its socket, and each
 * readyRead passes everything read so far to hub_.Receive. A client leaves through Drop, which
 * runs when the hub refuses its input, when it disconnects, when its send backlog passes
 * kMostUnsentBytes, or on Stop. sockets_ maps each live socket to its id. While listening, a timer
 * has the hub check its watchdog every 100 ms.
 */
#include "remote/RemoteServer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "remote/RemoteHub.h"

namespace remote {

namespace {
// How often the lock holder's watchdog is looked at: its expiry is late by at most this.
constexpr int kWatchdogCheckMs = 100;
}  // namespace

RemoteServer::RemoteServer(RemoteHub& hub, QObject* parent)
    : QObject(parent), hub_(hub), server_(new QTcpServer(this)), watchdogTimer_(new QTimer(this)) {
    // With kMostClients at 4, up to 5 connections may wait here; Accept aborts any that arrive
    // while 4 are live.
    server_->setMaxPendingConnections(static_cast<int>(kMostClients) + 1);
    connect(server_, &QTcpServer::newConnection, this, &RemoteServer::Accept);
    watchdogTimer_->setInterval(kWatchdogCheckMs);
    connect(watchdogTimer_, &QTimer::timeout, this, [this] { hub_.CheckWatchdog(); });
}

RemoteServer::~RemoteServer() {
    Stop();
}

bool RemoteServer::Listen(const ListenAddress& where, const AllowList& allowed, QString* error) {
    // Dropping every client of the previous session first means no client admitted under the old
    // allow list stays connected.
    Stop();
    allowed_ = allowed;
    if (!server_->listen(where.address, where.port)) {
        *error = server_->errorString();
        return false;
    }
    watchdogTimer_->start();
    emit listeningChanged(true);
    return true;
}

void RemoteServer::Stop() {
    const bool was = server_->isListening();
    server_->close();
    watchdogTimer_->stop();
    // Drop erases the map entry, so this loop ends. It also unhooks the signals before abort, so
    // the disconnected signal that abort raises reaches no handler.
    while (!sockets_.empty()) {
        QTcpSocket* socket = sockets_.begin()->first;
        Drop(socket);
        socket->abort();
    }
    if (was) {
        emit listeningChanged(false);
    }
}

bool RemoteServer::Listening() const {
    return server_->isListening();
}

quint16 RemoteServer::Port() const {
    return server_->serverPort();
}

void RemoteServer::Accept() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        // Only live clients count toward the limit, since rejected sockets never enter sockets_.
        if (!allowed_.Allows(socket->peerAddress()) || sockets_.size() >= kMostClients) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const QString name =
            socket->peerAddress().toString() + ":" + QString::number(socket->peerPort());
        const ClientId id = hub_.AddClient(name, [this, socket](const std::string& text) {
            socket->write(text.data(), static_cast<qint64>(text.size()));
            if (socket->bytesToWrite() > kMostUnsentBytes) {
                // Cut off after the current command, not inside it.
                QMetaObject::invokeMethod(
                    this,
                    [this, socket] {
                        // The queued call can run after the client was already dropped some other
                        // way; this lookup keeps it from being dropped twice.
                        if (sockets_.count(socket) != 0) {
                            Drop(socket);
                            socket->abort();
                        }
                    },
                    Qt::QueuedConnection);
            }
        });
        sockets_.emplace(socket, id);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            const auto found = sockets_.find(socket);
            if (found == sockets_.end()) {
                return;
            }
            const QByteArray bytes = socket->readAll();
            if (!hub_.Receive(
                    found->second,
                    std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
                Drop(socket);
                socket->abort();
            }
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { Drop(socket); });
    }
}

void RemoteServer::Drop(QTcpSocket* socket) {
    const auto found = sockets_.find(socket);
    if (found == sockets_.end()) {
        return;
    }
    const ClientId id = found->second;
    sockets_.erase(found);
    socket->disconnect(this);
    socket->deleteLater();
    hub_.RemoveClient(id);
}

}  // namespace remote
