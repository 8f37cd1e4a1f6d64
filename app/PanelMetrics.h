#pragma once
// The metrics endpoint in the panel (--metrics): follows the device session, the history's
// charge and energy and the sequencer's step through their signals, and hands the collector
// a fresh snapshot after each change, on the GUI thread. The endpoint serves it from its own
// threads. Unused, nothing of it exists and no socket is opened.

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "remote/ListenOptions.h"

class TForm1;
namespace metrics {
class MetricsCollector;
class MetricsEndpoint;
}  // namespace metrics

class PanelMetrics : public QObject {
    Q_OBJECT

  public:
    // window: the main window, its parent; its session, history and sequencer must exist.
    explicit PanelMetrics(TForm1& window);
    ~PanelMetrics() override;

    // Opens the endpoint; false with the reason when it cannot bind. A warning goes to
    // standard error when it binds anything but the loopback.
    bool Start(const remote::ListenAddress& where, const remote::AllowList& allowed,
               QString* error);
    quint16 Port() const;

    // Each alarm's label and whether it is raised (psu_alarm_active).
    void SetAlarms(const std::vector<std::pair<QString, bool>>& alarms);

    const metrics::MetricsCollector& Collector() const { return *collector_; }
    // Takes what the session, the history and the sequencer hold now.
    void Refresh();

  private:
    TForm1& main_;
    std::shared_ptr<metrics::MetricsCollector> collector_;
    std::unique_ptr<metrics::MetricsEndpoint> endpoint_;
    std::optional<int> step_;
};
