#pragma once
// Where the automation port listens and whom it lets in: "--listen PORT" or
// "--listen ADDRESS:PORT" (an IPv6 address in brackets), and "--allow CIDR" as often as
// needed. Without an address the port binds the loopback address only; a client from
// anywhere but the loopback needs its network on the allow list.

#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace remote {

struct ListenAddress {
    QHostAddress address = QHostAddress(QHostAddress::LocalHost);
    quint16 port = 0;
    bool addressGiven = false;  // the user spelled an address out
};

// The address of "--listen"; nothing, with the reason in error, for a malformed one.
std::optional<ListenAddress> ParseListenAddress(const QString& text, QString* error);

// The clients let in besides the loopback, as networks.
class AllowList {
  public:
    // False, with the reason, for a text that is no address or network.
    bool Add(const QString& cidr, QString* error);
    bool Allows(const QHostAddress& peer) const;
    bool Empty() const { return networks_.isEmpty(); }
    // The networks added, each an address and its prefix length.
    const QList<QPair<QHostAddress, int>>& Networks() const { return networks_; }

  private:
    QList<QPair<QHostAddress, int>> networks_;
};

}  // namespace remote
