#pragma once
// What the metrics endpoint tells a scrape, as one plain value the GUI thread fills from the
// session and hands over whole: the endpoint's threads read only this, never a Qt object.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session/InstrumentState.h"
#include "session/LinkHealth.h"

namespace metrics {

// One alarm as the alarms judge it: a short stable label ("I>0.4") and whether it is raised.
struct AlarmState {
    std::string label;
    bool raised = false;
};

struct MetricsSnapshot {
    InstrumentState instrument;  // its link field says whether the values are live
    std::string port;            // the serial port the panel is set to
    LinkTotals totals;
    // Delivered since the operator last reset the counters.
    double energyWattHours = 0;
    double chargeAmpereHours = 0;
    std::optional<int> sequenceStep;  // from 1, while a sequence runs
    std::vector<AlarmState> alarms;
};

}  // namespace metrics
