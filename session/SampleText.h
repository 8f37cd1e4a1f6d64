#pragma once
// How a sample's time and value are written in the files the panel saves (recordings, the
// trend's export): never with the locale, so a spreadsheet or a script reads them the same
// on every desktop.

#include <cstdint>
#include <string>

namespace samples {

// Milliseconds since 1970 UTC as local time in ISO 8601 with milliseconds and the UTC
// offset, e.g. "2026-12-11T18:04:05.123+01:00"; the offset is the one in force at that
// moment (TZ, or the system's zone).
std::string WallTimeText(std::int64_t wallMs);

// The shortest text that reads back as the same single-precision value the instrument's
// reply was parsed to, in fixed notation with a point: "12.345", "0.5", "1", "0.0001".
std::string ValueText(double value);
// The same, appended to out.
void AppendValueText(std::string& out, double value);

}  // namespace samples
