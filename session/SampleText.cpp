#include "session/SampleText.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>

namespace samples {
namespace {

// Floor division, so times before 1970 still get milliseconds 0..999.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    if (value % divisor != 0 && value < 0) {
        --quotient;
    }
    return quotient;
}

}  // namespace

std::string WallTimeText(std::int64_t wallMs) {
    const std::int64_t seconds = FloorDiv(wallMs, 1000);
    const int milliseconds = static_cast<int>(wallMs - seconds * 1000);
    const auto time = static_cast<std::time_t>(seconds);
    std::tm fields{};
    long offsetSeconds = 0;
    if (localtime_r(&time, &fields) != nullptr) {
        offsetSeconds = fields.tm_gmtoff;
    } else {
        gmtime_r(&time, &fields);
    }
    const char sign = offsetSeconds < 0 ? '-' : '+';
    const long offsetMinutes = (offsetSeconds < 0 ? -offsetSeconds : offsetSeconds) / 60;
    // %d is never written with a locale's digit grouping; only the ' flag would ask for it.
    char text[48];
    const int length = std::snprintf(
        text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02ld:%02ld", fields.tm_year + 1900,
        fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec,
        milliseconds, sign, offsetMinutes / 60, offsetMinutes % 60);
    if (length <= 0) {
        return {};
    }
    return {text, std::min(static_cast<std::size_t>(length), sizeof text - 1)};
}

void AppendValueText(std::string& out, double value) {
    // The replies were parsed to float; its shortest text is the digits the instrument sent,
    // where the double's would show the float's binary rounding ("12.345000267028809").
    // Fixed notation keeps a small current as "0.0001" rather than "1e-04". Room for the
    // largest float written out in full.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, static_cast<float>(value),
                                      std::chars_format::fixed);
    if (result.ec == std::errc{}) {
        out.append(text, result.ptr);
    }
}

std::string ValueText(double value) {
    std::string text;
    AppendValueText(text, value);
    return text;
}

}  // namespace samples
