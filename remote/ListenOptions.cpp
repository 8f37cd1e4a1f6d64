/*
 * Turns the text of "--listen" into an address and a port, and each "--allow" text into a network
 * that Allows checks a connecting peer against.
 */
#include "remote/ListenOptions.h"

namespace remote {

std::optional<ListenAddress> ParseListenAddress(const QString& text, QString* error) {
    ListenAddress result;
    QString portText = text;
    // The last colon splits host from port, so an IPv6 address keeps its own colons: "[::1]:5025"
    // gives "[::1]" and "5025". A text without a colon is a port alone, and the address stays the
    // loopback default.
    const qsizetype colon = text.lastIndexOf(':');
    if (colon >= 0) {
        QString host = text.left(colon);
        portText = text.mid(colon + 1);
        if (host.startsWith('[') && host.endsWith(']')) {
            host = host.mid(1, host.size() - 2);
        }
        if (!result.address.setAddress(host)) {
            *error = QStringLiteral("not an IP address: ") + host;
            return std::nullopt;
        }
        result.addressGiven = true;
    }
    bool ok = false;
    const uint port = portText.toUInt(&ok);
    // toUInt fails on an empty or non-numeric text. Zero and anything above 65535 are refused as
    // well.
    if (!ok || port == 0 || port > 65535) {
        *error = QStringLiteral("not a port number from 1 to 65535: ") + portText;
        return std::nullopt;
    }
    result.port = static_cast<quint16>(port);
    return result;
}

bool AllowList::Add(const QString& cidr, QString* error) {
    QString text = cidr;
    if (!text.contains('/')) {
        // A single address: its whole length is the network.
        text += text.contains(':') ? QStringLiteral("/128") : QStringLiteral("/32");
    }
    // On a text it cannot read, parseSubnet returns a null address, which is what marks the
    // failure.
    const QPair<QHostAddress, int> network = QHostAddress::parseSubnet(text);
    if (network.first.isNull()) {
        *error = QStringLiteral("not an address or network (CIDR): ") + cidr;
        return false;
    }
    networks_.append(network);
    return true;
}

bool AllowList::Allows(const QHostAddress& peer) const {
    // The loopback is always allowed, even with an empty list.
    if (peer.isLoopback()) {
        return true;
    }
    // An IPv4 client on a dual-stack socket comes as ::ffff:a.b.c.d.
    bool isV4 = false;
    const quint32 v4 = peer.toIPv4Address(&isV4);
    // Unwrapping the mapped form lets an IPv4 network on the list match such a client.
    const QHostAddress plain = isV4 ? QHostAddress(v4) : peer;
    for (const auto& network : networks_) {
        if (plain.isInSubnet(network)) {
            return true;
        }
    }
    return false;
}

}  // namespace remote
