#pragma once
// A client of the automation port on the loopback, for tests that run the server on their
// own thread: every wait goes through the event loop, so the server keeps answering.

#include <QByteArray>
#include <QSignalSpy>
#include <QTcpSocket>
#include <memory>

namespace remote_test {

inline std::unique_ptr<QTcpSocket> ConnectTo(quint16 port) {
    auto socket = std::make_unique<QTcpSocket>();
    QSignalSpy connected(socket.get(), &QTcpSocket::connected);
    socket->connectToHost(QHostAddress::LocalHost, port);
    if (socket->state() != QAbstractSocket::ConnectedState) {
        connected.wait(5000);
    }
    return socket;
}

// Writes line and returns the answer line, or what came within timeoutMs.
inline QByteArray Ask(QTcpSocket& socket, const QByteArray& line, int timeoutMs = 5000) {
    QSignalSpy ready(&socket, &QTcpSocket::readyRead);
    socket.write(line);
    QByteArray answer;
    while (!answer.endsWith('\n')) {
        if (socket.bytesAvailable() == 0 && !ready.wait(timeoutMs)) {
            break;
        }
        answer += socket.readAll();
    }
    return answer;
}

inline bool WaitUntilClosed(QTcpSocket& socket) {
    QSignalSpy closed(&socket, &QTcpSocket::disconnected);
    return socket.state() == QAbstractSocket::UnconnectedState || closed.wait(5000);
}

}  // namespace remote_test
