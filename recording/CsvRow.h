#pragma once
// The text of a recording: the header, one row per complete polling cycle and a comment row
// per gap. Pure functions of the values and times, so the format can be checked byte for
// byte. Times and numbers are written as session/SampleText.h says: ISO 8601 with
// milliseconds and the local UTC offset, and a point in every locale.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "session/MeasurementSamples.h"

namespace recording {

using samples::QuantityValues;

// The header line with the units, ending in "\n".
std::string CsvHeader();

// Whether voltage, current and power are all present, the condition for writing a row.
bool HasAllMeasurements(const QuantityValues& values);

// One row ending in "\n": wall time, seconds since the recording began, then the values in
// the header's order; a value not known is an empty field.
std::string CycleRow(std::int64_t wallMs, std::int64_t elapsedMs, const QuantityValues& values);

// The comment row that marks a gap, e.g. "# 2026-12-11T18:04:05.123+01:00 gap: connection lost".
std::string GapRow(std::int64_t wallMs, samples::GapReason reason);

// Milliseconds as seconds with three decimals, e.g. 12345 -> "12.345"; negative as 0.
std::string FormatElapsed(std::int64_t elapsedMs);

}  // namespace recording
