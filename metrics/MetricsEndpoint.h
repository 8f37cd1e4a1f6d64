#pragma once
// The HTTP endpoint GET /metrics, served by the Prometheus client library's exposer on its
// own worker threads (an embedded civetweb server), so a scrape never runs on the GUI
// thread. Bound like the automation port: the loopback unless an address is spelled out,
// then only the loopback and the allowed networks get in. Any other path answers 404; a
// client that stalls is closed after a time-out, and an oversized request is refused.

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "remote/ListenOptions.h"

struct CivetCallbacks;
namespace prometheus {
class Collectable;
class Exposer;
}  // namespace prometheus

namespace metrics {

// How long a client may take to send its request, and the workers that serve requests.
inline constexpr int kRequestTimeoutMs = 3000;
inline constexpr int kWorkerThreads = 4;
// The largest request the server reads: a scrape's is a few hundred bytes.
inline constexpr int kMaxRequestBytes = 16384;

// The embedded server's options for this address and these clients: its listening port,
// workers, time-outs and access list.
std::vector<std::string> ServerOptions(const remote::ListenAddress& where,
                                       const remote::AllowList& allowed);

class MetricsEndpoint {
  public:
    explicit MetricsEndpoint(std::shared_ptr<prometheus::Collectable> collectable);
    ~MetricsEndpoint();
    MetricsEndpoint(const MetricsEndpoint&) = delete;
    MetricsEndpoint& operator=(const MetricsEndpoint&) = delete;

    // Starts serving; false with the reason when the address cannot be bound. A port of 0
    // takes any free one (Port() says which).
    bool Start(const remote::ListenAddress& where, const remote::AllowList& allowed,
               QString* error);
    void Stop();
    bool Serving() const { return exposer_ != nullptr; }
    quint16 Port() const;

  private:
    std::shared_ptr<prometheus::Collectable> collectable_;
    std::unique_ptr<CivetCallbacks> callbacks_;  // the server's hooks, while it runs
    std::unique_ptr<prometheus::Exposer> exposer_;
};

}  // namespace metrics
