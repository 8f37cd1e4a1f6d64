#include "recording/CsvRow.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace recording {

namespace {

using samples::Quantity;

// The value columns after time and elapsed_s, with the header's name for each.
struct Column {
    Quantity quantity;
    std::string_view name;
};
constexpr std::array<Column, samples::kQuantityCount> kColumns{{
    {Quantity::Voltage, "voltage_V"},
    {Quantity::Current, "current_A"},
    {Quantity::Power, "power_W"},
    {Quantity::OutputOn, "output"},
    {Quantity::OvpTripped, "ovp_tripped"},
    {Quantity::OcpTripped, "ocp_tripped"},
    {Quantity::VoltageSetpoint, "voltage_setpoint_V"},
    {Quantity::CurrentSetpoint, "current_setpoint_A"},
}};

// snprintf's result as text: its length says what it wanted, the buffer what it kept.
std::string Printed(const char* text, int length, std::size_t capacity) {
    if (length <= 0) {
        return {};
    }
    return {text, std::min(static_cast<std::size_t>(length), capacity - 1)};
}

// Floor division, so times before 1970 still get milliseconds 0..999.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    if (value % divisor != 0 && value < 0) {
        --quotient;
    }
    return quotient;
}

void AppendValue(std::string& out, double value) {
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

}  // namespace

std::string CsvHeader() {
    std::string header = "time,elapsed_s";
    for (const Column& column : kColumns) {
        header += ',';
        header += column.name;
    }
    header += '\n';
    return header;
}

bool HasAllMeasurements(const QuantityValues& values) {
    return values[samples::IndexOf(Quantity::Voltage)] &&
           values[samples::IndexOf(Quantity::Current)] && values[samples::IndexOf(Quantity::Power)];
}

std::string CycleRow(std::int64_t wallMs, std::int64_t elapsedMs, const QuantityValues& values) {
    std::string row = FormatWallTime(wallMs);
    row += ',';
    row += FormatElapsed(elapsedMs);
    for (const Column& column : kColumns) {
        row += ',';
        if (const std::optional<double>& value = values[samples::IndexOf(column.quantity)]) {
            AppendValue(row, *value);
        }
    }
    row += '\n';
    return row;
}

std::string GapRow(std::int64_t wallMs, samples::GapReason reason) {
    std::string row = "# ";
    row += FormatWallTime(wallMs);
    row += " gap: ";
    row += samples::GapReasonText(reason);
    row += '\n';
    return row;
}

std::string FormatWallTime(std::int64_t wallMs) {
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
    return Printed(text, length, sizeof text);
}

std::string FormatElapsed(std::int64_t elapsedMs) {
    if (elapsedMs < 0) {
        elapsedMs = 0;
    }
    char text[32];
    const int length =
        std::snprintf(text, sizeof text, "%lld.%03d", static_cast<long long>(elapsedMs / 1000),
                      static_cast<int>(elapsedMs % 1000));
    return Printed(text, length, sizeof text);
}

std::string FormatValue(double value) {
    std::string text;
    AppendValue(text, value);
    return text;
}

}  // namespace recording
