#pragma once
// The values of the polling cycle in progress, as the trend and the recorder take them from
// the session's samples: each measurement counts only for the cycle it was taken in, states
// and setpoints hold until they change. A measurement that was not a reading (the
// instrument's overload or not-a-number answer, anything infinite or not a number) is
// missing for its cycle, as one that was never published.

#include "session/MeasurementSamples.h"

namespace cycles {

using samples::Quantity;
using samples::QuantityValues;

// Whether at least one of voltage, current and power is present: the condition for a
// cycle's row in a recording.
bool HasAnyMeasurement(const QuantityValues& values);

class CycleValues {
  public:
    // A sample of the cycle in progress; a value that is not a reading leaves its quantity
    // unknown (a measurement missing from this cycle, a state or setpoint not known).
    void Take(const samples::Sample& sample);
    // The cycle ended: its measurements are spent, states and setpoints hold.
    void EndCycle() { samples::ForgetMeasurements(values_); }
    // The link stopped being live: the same, as what was measured before a gap is not what
    // the instrument measures after it.
    void Gap() { samples::ForgetMeasurements(values_); }

    const QuantityValues& Values() const { return values_; }

  private:
    QuantityValues values_{};
};

}  // namespace cycles
