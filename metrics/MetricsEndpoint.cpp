/*
 * Runs the Prometheus client's exposer on an embedded civetweb server. ServerOptions turns the
 * listen address and allow list into civetweb option name/value pairs. Start refuses IPv6,
 * installs a begin_request hook that answers any path other than /metrics with 404, builds the
 * Exposer and registers the collectable at that path. Stop destroys the exposer, and Start calls
 * Stop first, so starting again replaces the running server.
 */
#include "metrics/MetricsEndpoint.h"

#include <CivetServer.h>
#include <civetweb.h>
#include <prometheus/exposer.h>

#include <cstring>
#include <exception>

namespace metrics {
namespace {

constexpr const char* kPath = "/metrics";

// Runs on a worker before the exposer's handler: the exposer answers its path and any path
// below it, and this endpoint has only the one.
int RefuseOtherPaths(mg_connection* connection) {
    // Under civetweb's begin_request convention, returning 0 passes the request on to the
    // exposer's handler, and a non-zero return means it was answered here. The comparison is
    // exact, so "/metrics/" and "/metrics/x" are refused.
    const mg_request_info* request = mg_get_request_info(connection);
    if (request != nullptr && request->local_uri_raw != nullptr &&
        std::strcmp(request->local_uri_raw, kPath) == 0) {
        return 0;
    }
    mg_send_http_error(connection, 404, "%s", "Not found: the metrics are at /metrics\n");
    return 404;
}

std::string NetworkText(const QHostAddress& address, int prefix) {
    return (address.toString() + '/' + QString::number(prefix)).toStdString();
}

}  // namespace

std::vector<std::string> ServerOptions(const remote::ListenAddress& where,
                                       const remote::AllowList& allowed) {
    // civetweb expects an IPv6 host in brackets, "[::1]:9100". Start refuses IPv6 before this is
    // reached, but ServerOptions can also be called on its own.
    const QString host = where.address.protocol() == QAbstractSocket::IPv6Protocol
                             ? '[' + where.address.toString() + ']'
                             : where.address.toString();
    // civetweb takes a flat list alternating option name and value.
    std::vector<std::string> options = {
        "listening_ports",    (host + ':' + QString::number(where.port)).toStdString(),
        "num_threads",        std::to_string(kWorkerThreads),
        "request_timeout_ms", std::to_string(kRequestTimeoutMs),
        "max_request_size",   std::to_string(kMaxRequestBytes),
        "enable_keep_alive",  "no",
    };
    // With no address given, or a loopback address, no access list is set.
    if (where.addressGiven && !where.address.isLoopback()) {
        // Everybody out, then the loopback and each allowed network in: later entries win.
        std::string acl = "-0.0.0.0/0,+127.0.0.0/8";
        for (const auto& [address, prefix] : allowed.Networks()) {
            acl += ",+" + NetworkText(address, prefix);
        }
        options.insert(options.end(), {"access_control_list", acl});
    }
    return options;
}

MetricsEndpoint::MetricsEndpoint(std::shared_ptr<prometheus::Collectable> collectable)
    : collectable_(std::move(collectable)) {}

MetricsEndpoint::~MetricsEndpoint() {
    Stop();
}

bool MetricsEndpoint::Start(const remote::ListenAddress& where, const remote::AllowList& allowed,
                            QString* error) {
    // The old exposer must be gone before callbacks_ is replaced below, since that server was
    // built with a pointer into the old callbacks.
    Stop();
    // The embedded server binds and filters IPv4 only here: say so rather than fail to bind.
    bool v6 = where.address.protocol() == QAbstractSocket::IPv6Protocol;
    for (const auto& network : allowed.Networks()) {
        v6 = v6 || network.first.protocol() == QAbstractSocket::IPv6Protocol;
    }
    if (v6) {
        *error = QStringLiteral("the metrics endpoint takes IPv4 addresses and networks only");
        return false;
    }
    // The server keeps this pointer for its whole life, so the callbacks are owned here and
    // outlive the exposer.
    callbacks_ = std::make_unique<CivetCallbacks>();
    callbacks_->begin_request = RefuseOtherPaths;
    try {
        // The Exposer constructor throws when the server cannot start, for example when the port
        // is taken; the exception text becomes the error.
        exposer_ =
            std::make_unique<prometheus::Exposer>(ServerOptions(where, allowed), callbacks_.get());
    } catch (const std::exception& e) {
        *error = QString::fromLocal8Bit(e.what());
        return false;
    }
    exposer_->RegisterCollectable(collectable_, kPath);
    return true;
}

void MetricsEndpoint::Stop() {
    // After this Serving() is false and Port() is 0; callbacks_ stays until the next Start
    // replaces it.
    exposer_.reset();
}

quint16 MetricsEndpoint::Port() const {
    if (!exposer_) {
        return 0;
    }
    const std::vector<int> ports = exposer_->GetListeningPorts();
    // With port 0 requested, this reports the port the server actually took; 0 if none is
    // reported.
    return ports.empty() ? 0 : static_cast<quint16>(ports.front());
}

}  // namespace metrics
