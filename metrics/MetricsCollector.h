#pragma once
// The metrics as the exposition reads them: the GUI thread hands over a whole snapshot
// whenever the session changes, a scrape on the endpoint's own thread builds the families
// from a copy. The lock is held only to copy, so neither side waits on the other's work.

#include <prometheus/collectable.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "metrics/MetricsSnapshot.h"

namespace metrics {

class MetricsCollector : public prometheus::Collectable {
  public:
    // Everything but the alarms, which SetAlarms keeps.
    void Update(MetricsSnapshot snapshot);
    // Each alarm's label and whether it is raised, replacing those set before.
    void SetAlarms(const std::vector<std::pair<std::string, bool>>& alarms);
    MetricsSnapshot Snapshot() const;

    std::vector<prometheus::MetricFamily> Collect() const override;

  private:
    mutable std::mutex mutex_;
    MetricsSnapshot snapshot_;
};

}  // namespace metrics
