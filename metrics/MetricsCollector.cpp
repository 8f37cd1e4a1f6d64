/*
 * Holds the latest snapshot behind one mutex. Update and SetAlarms replace their parts of it, and
 * Collect builds families from a copy taken by Snapshot after the lock is released.
 */
#include "metrics/MetricsCollector.h"

#include "metrics/MetricFamilies.h"

namespace metrics {

void MetricsCollector::Update(MetricsSnapshot snapshot) {
    const std::lock_guard lock(mutex_);
    // The stored alarms are moved into the incoming snapshot before it replaces the old one, so an
    // Update never clears what SetAlarms set.
    snapshot.alarms = std::move(snapshot_.alarms);
    snapshot_ = std::move(snapshot);
}

void MetricsCollector::SetAlarms(const std::vector<std::pair<std::string, bool>>& alarms) {
    // The conversion runs before the lock is taken, keeping the locked part to a move.
    std::vector<AlarmState> states;
    states.reserve(alarms.size());
    for (const auto& [label, raised] : alarms) {
        states.push_back(AlarmState{label, raised});
    }
    const std::lock_guard lock(mutex_);
    snapshot_.alarms = std::move(states);
}

MetricsSnapshot MetricsCollector::Snapshot() const {
    const std::lock_guard lock(mutex_);
    return snapshot_;
}

std::vector<prometheus::MetricFamily> MetricsCollector::Collect() const {
    return BuildFamilies(Snapshot());
}

}  // namespace metrics
