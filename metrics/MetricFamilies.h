#pragma once
// The snapshot as Prometheus metric families, named by the monitoring system's conventions:
// a psu_ prefix, base units in the name, _total on counters, identity as labels of one _info
// metric and one series per state of a state set. A value the panel does not know now (the
// link not live, or the instrument has not reported it) is left out, never exported stale.

#include <prometheus/metric_family.h>

#include <string_view>
#include <vector>

#include "metrics/MetricsSnapshot.h"

namespace metrics {

std::vector<prometheus::MetricFamily> BuildFamilies(const MetricsSnapshot& snapshot);

}  // namespace metrics
