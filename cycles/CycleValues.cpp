#include "cycles/CycleValues.h"

#include <cmath>

namespace cycles {

bool IsReading(double value) {
    return std::isfinite(value) && std::fabs(value) < kNotAReadingMagnitude;
}

void CycleValues::Take(const samples::Sample& sample) {
    std::optional<double>& value = values_[samples::IndexOf(sample.quantity)];
    if (IsReading(sample.value)) {
        value = sample.value;
    } else {
        value.reset();
    }
}

bool HasAnyMeasurement(const QuantityValues& values) {
    for (std::size_t i = 0; i < samples::kQuantityCount; ++i) {
        if (samples::IsMeasurement(static_cast<Quantity>(i)) && values[i]) {
            return true;
        }
    }
    return false;
}

}  // namespace cycles
