#pragma once
// The trend's history as a CSV file in the format of a recording (cycles/CsvRow.h): the
// same header, one row per polling cycle with the states and setpoints in force, and a
// comment row at each gap, so a spreadsheet or a script reads both the same way. Its
// elapsed_s counts from the oldest sample held.

#include <string>

#include "history/SampleStore.h"

namespace trend {

std::string TrendCsv(const history::SampleStore& store);

}  // namespace trend
