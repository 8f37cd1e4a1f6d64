#pragma once
// A snapshot with every field the metrics read set, as a live link with a run and alarms
// would have it.

#include "metrics/MetricsSnapshot.h"

namespace metrics_test {

inline metrics::MetricsSnapshot FullSnapshot(LinkState link = LinkState::Live) {
    metrics::MetricsSnapshot s;
    InstrumentState& i = s.instrument;
    i.identification = QStringLiteral("MAKER,\"PSU\" X1\\2,0001,1.0\n");
    i.scpiVersion = QStringLiteral("1999.0\n");
    i.voltageSetpoint = 5;
    i.currentSetpoint = 1;
    i.voltageMaximum = 32;
    i.currentMaximum = 3.2;
    i.ovpLevel = 33;
    i.ocpLevel = 3.3;
    i.ovpEnabled = true;
    i.ocpEnabled = false;
    i.ovpTripped = false;
    i.ocpTripped = true;
    i.outputOn = true;
    i.voltage = MeasuredValue{4.998, {}};
    i.current = MeasuredValue{0.4998, {}};
    i.power = MeasuredValue{2.498, {}};
    i.link = link;
    s.port = "/dev/ttyUSB0";
    s.totals = LinkTotals{120, 3, 2, 1};
    s.energyWattHours = 0.5;
    s.chargeAmpereHours = 0.25;
    s.sequenceStep = 4;
    s.alarms = {{"I>0.4", true}, {"V<4.5", false}};
    return s;
}

}  // namespace metrics_test
