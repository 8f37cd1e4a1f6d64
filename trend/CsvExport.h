#pragma once
// The trend's history as a CSV file for a spreadsheet: one row per sample in time order,
// with the sample's value in its quantity's column, and a row for each gap and marker.
// Times and numbers are written as in a recording (session/SampleText.h): local ISO 8601
// with milliseconds and the UTC offset, and a point for the decimal separator.

#include <cstdint>
#include <string>

#include "trend/MarkerLog.h"
#include "trend/SampleStore.h"

namespace trend {

std::string TrendCsv(const SampleStore& store, const MarkerLog& markers);

}  // namespace trend
