#pragma once
// The trend's history as a CSV file for a spreadsheet: one row per sample in time order,
// with the sample's value in its quantity's column, and a row for each gap and marker.
// Times are local wall-clock time in ISO 8601 with milliseconds and the UTC offset; numbers
// always have a point for the decimal separator, whatever the locale.

#include <cstdint>
#include <string>

#include "trend/MarkerLog.h"
#include "trend/SampleStore.h"

namespace trend {

// "2026-01-01T01:00:00.250+01:00" in the local time zone.
std::string IsoLocalTime(std::int64_t wallMs);

std::string TrendCsv(const SampleStore& store, const MarkerLog& markers);

}  // namespace trend
