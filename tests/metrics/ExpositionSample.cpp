// Writes the exposition of a full snapshot to standard output, for promtool to check.
#include <prometheus/text_serializer.h>

#include <iostream>

#include "metrics/MetricsCollector.h"
#include "tests/metrics/FullSnapshot.h"

int main() {
    metrics::MetricsCollector collector;
    collector.Update(metrics_test::FullSnapshot());
    collector.SetAlarms({{"I>0.4", true}, {"V<4.5", false}});
    prometheus::TextSerializer().Serialize(std::cout, collector.Collect());
    return 0;
}
