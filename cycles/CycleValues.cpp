/*
 * Holds the current cycle's value for each quantity, replacing or clearing it with each sample.
 */
#include "cycles/CycleValues.h"

#include "session/ReplyForms.h"

namespace cycles {

void CycleValues::Take(const samples::Sample& sample) {
    std::optional<double>& value = values_[samples::IndexOf(sample.quantity)];
    if (IsMeasuredValue(sample.value)) {
        value = sample.value;
    } else {
        value.reset();
    }
}

bool HasAnyMeasurement(const QuantityValues& values) {
    for (std::size_t i = 0; i < samples::kQuantityCount; ++i) {
        // Only measurement quantities count, so a known state or setpoint alone does not earn a
        // row.
        if (samples::IsMeasurement(static_cast<Quantity>(i)) && values[i]) {
            return true;
        }
    }
    return false;
}

}  // namespace cycles
