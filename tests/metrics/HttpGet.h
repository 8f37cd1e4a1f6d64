#pragma once
// A plain HTTP/1.0 client for tests of the metrics endpoint, which serves on its own
// threads: blocking waits are fine here, nothing on this thread has to answer meanwhile.

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>
#include <memory>

namespace metrics_test {

struct HttpAnswer {
    int status = 0;  // 0: no status line came (refused or closed)
    QByteArray body;
};

inline std::unique_ptr<QTcpSocket> Open(quint16 port,
                                        const QHostAddress& to = QHostAddress::LocalHost) {
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(to, port);
    socket->waitForConnected(5000);
    return socket;
}

// Reads until the server closes the connection, or timeoutMs without data.
inline HttpAnswer ReadAnswer(QTcpSocket& socket, int timeoutMs = 5000) {
    QByteArray all;
    while (socket.state() == QAbstractSocket::ConnectedState || socket.bytesAvailable() > 0) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(timeoutMs)) {
            break;
        }
        all += socket.readAll();
    }
    HttpAnswer answer;
    if (all.startsWith("HTTP/1.")) {
        answer.status = all.mid(9, 3).toInt();
    }
    const qsizetype bodyAt = all.indexOf("\r\n\r\n");
    answer.body = bodyAt < 0 ? QByteArray() : all.mid(bodyAt + 4);
    return answer;
}

inline HttpAnswer Get(quint16 port, const QByteArray& path,
                      const QHostAddress& to = QHostAddress::LocalHost) {
    auto socket = Open(port, to);
    socket->write("GET " + path + " HTTP/1.0\r\nHost: bench\r\n\r\n");
    return ReadAnswer(*socket);
}

}  // namespace metrics_test
