#pragma once
// The text of a recording, which the trend's export writes too: the header, one row per
// polling cycle and a comment row per gap. Pure functions of the values and times, so the
// format can be checked byte for byte. Times and numbers are written as
// session/SampleText.h says: ISO 8601 with milliseconds and the local UTC offset, and a
// point in every locale.

#include <cstdint>
#include <string>

#include "session/MeasurementSamples.h"

namespace cycles {

using samples::QuantityValues;

// The header line with the units, ending in "\n".
std::string CsvHeader();

// One row ending in "\n": wall time, seconds since the recording began, then the values in
// the header's order; a value not known (or not measured in that cycle) is an empty field.
std::string CycleRow(std::int64_t wallMs, std::int64_t elapsedMs, const QuantityValues& values);

// The comment row that marks a gap, e.g. "# 2026-12-11T18:04:05.123+01:00 gap: connection lost".
std::string GapRow(std::int64_t wallMs, samples::GapReason reason);

// Milliseconds as seconds with three decimals, e.g. 12345 -> "12.345"; negative as 0.
std::string FormatElapsed(std::int64_t elapsedMs);

}  // namespace cycles
