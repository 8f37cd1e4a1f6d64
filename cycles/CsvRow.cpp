/*
 * Builds the recording's CSV text: a header from the column table, one row per cycle whose value
 * fields follow that same table, and comment rows for gaps. CsvHeader and CycleRow both walk
 * kColumns, so header names and row fields stay in the same order, and reordering the table
 * changes both.
 */
#include "cycles/CsvRow.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "session/SampleText.h"

namespace cycles {

namespace {

using samples::Quantity;

// The value columns after time and elapsed_s, with the header's name for each.
struct Column {
    Quantity quantity;
    std::string_view name;
};
// There is one entry per quantity, since the array size is kQuantityCount, and the order here is
// the column order.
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
    // When the wanted length reaches the capacity, only capacity - 1 characters plus the
    // terminator were kept, so the text is cut there.
    return {text, std::min(static_cast<std::size_t>(length), capacity - 1)};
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

std::string CycleRow(std::int64_t wallMs, std::int64_t elapsedMs, const QuantityValues& values) {
    std::string row = samples::WallTimeText(wallMs);
    row += ',';
    row += FormatElapsed(elapsedMs);
    for (const Column& column : kColumns) {
        row += ',';
        // An unknown value still gets its comma, which leaves an empty field so the later columns
        // keep their place.
        if (const std::optional<double>& value = values[samples::IndexOf(column.quantity)]) {
            samples::AppendValueText(row, *value);
        }
    }
    row += '\n';
    return row;
}

std::string GapRow(std::int64_t wallMs, samples::GapReason reason) {
    std::string row = "# ";
    row += samples::WallTimeText(wallMs);
    row += " gap: ";
    row += samples::GapReasonText(reason);
    row += '\n';
    return row;
}

std::string FormatElapsed(std::int64_t elapsedMs) {
    if (elapsedMs < 0) {
        elapsedMs = 0;
    }
    char text[32];
    // Whole seconds come first, then the remainder padded to three digits: 5007 gives "5.007", not
    // "5.7".
    const int length =
        std::snprintf(text, sizeof text, "%lld.%03d", static_cast<long long>(elapsedMs / 1000),
                      static_cast<int>(elapsedMs % 1000));
    return Printed(text, length, sizeof text);
}

}  // namespace cycles
