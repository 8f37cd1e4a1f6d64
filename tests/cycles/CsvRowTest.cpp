// The recording's text byte for byte, under a comma-decimal locale: a point in every number,
// ISO 8601 times with the zone's offset, empty fields for what is not known.
#include <gtest/gtest.h>

#include "cycles/CsvRow.h"
#include "session/SampleText.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/ScopedTimeZone.h"

namespace {

using cycles::QuantityValues;
using samples::Quantity;

// 2026-12-11 17:04:05.123 UTC.
constexpr std::int64_t kWinterMs = 1797008645123;

// Sets only the listed quantities; the rest stay as QuantityValues{} leaves them, which CycleRow
// writes as empty fields.
QuantityValues Values(std::initializer_list<std::pair<Quantity, double>> known) {
    QuantityValues values{};
    for (const auto& [quantity, value] : known) {
        values[samples::IndexOf(quantity)] = value;
    }
    return values;
}

class CsvRowTest : public ::testing::Test {
  protected:
    // Lives for each test, so every number the tests check is written while the C library's
    // decimal separator is a comma.
    CommaLocale locale_;
};

TEST_F(CsvRowTest, HeaderNamesEveryColumnWithItsUnit) {
    EXPECT_EQ(cycles::CsvHeader(),
              "time,elapsed_s,voltage_V,current_A,power_W,output,ovp_tripped,ocp_tripped,"
              "voltage_setpoint_V,current_setpoint_A\n");
}

TEST_F(CsvRowTest, RowsAreWrittenWithPointsWhateverTheLocale) {
    // Without the comma in the C library the rows would show nothing about the locale, so the test
    // stops here.
    ASSERT_TRUE(CommaLocale::CLibraryUsesComma()) << "the comma-decimal locale is missing";
    // In UTC the row's time is the clock time of kWinterMs itself, with the offset "+00:00".
    ScopedTimeZone utc("UTC");
    // The values as the dispatcher publishes them: floats parsed from the replies, widened.
    const QuantityValues all = Values({{Quantity::Voltage, 12.345f},
                                       {Quantity::Current, 0.5f},
                                       {Quantity::Power, 6.1725f},
                                       {Quantity::OutputOn, 1},
                                       {Quantity::OvpTripped, 0},
                                       {Quantity::OcpTripped, 1},
                                       {Quantity::VoltageSetpoint, 12.5f},
                                       {Quantity::CurrentSetpoint, 1.05f}});
    // 3723004 ms elapsed prints as "3723.004" seconds; the widened floats print as their short
    // decimal forms, e.g. 12.345f as "12.345".
    EXPECT_EQ(cycles::CycleRow(kWinterMs, 3723004, all),
              "2026-12-11T17:04:05.123+00:00,3723.004,12.345,0.5,6.1725,1,0,1,12.5,1.05\n");

    // Before the instrument reported its states and setpoints, their fields stay empty.
    const QuantityValues measuredOnly =
        Values({{Quantity::Voltage, 0}, {Quantity::Current, 0.001f}, {Quantity::Power, 30}});
    // Elapsed 0 still gets three decimals, "0.000", while the value 0 prints as "0".
    EXPECT_EQ(cycles::CycleRow(kWinterMs, 0, measuredOnly),
              "2026-12-11T17:04:05.123+00:00,0.000,0,0.001,30,,,,,\n");
}

TEST_F(CsvRowTest, GapRowIsACommentWithTimeAndReason) {
    ScopedTimeZone utc("UTC");
    // Each GapReason has its own fixed text after "gap: ", behind a "#" and the wall time.
    EXPECT_EQ(cycles::GapRow(kWinterMs, samples::GapReason::Lost),
              "# 2026-12-11T17:04:05.123+00:00 gap: connection lost\n");
    EXPECT_EQ(cycles::GapRow(kWinterMs, samples::GapReason::Silent),
              "# 2026-12-11T17:04:05.123+00:00 gap: no reply from instrument\n");
}

TEST_F(CsvRowTest, WallTimeCarriesTheOffsetInForceAtThatMoment) {
    struct Case {
        const char* zone;
        std::int64_t wallMs;
        const char* text;
    };
    // -1 ms prints as the last millisecond of 1969, so a time before the epoch is not cut toward
    // zero; "<-0330>3:30" is 3:30 behind UTC, so 17:04:05 UTC shows as 13:34:05 with "-03:30".
    const Case cases[] = {
        {"UTC", 0, "1970-01-01T00:00:00.000+00:00"},
        {"UTC", -1, "1969-12-31T23:59:59.999+00:00"},
        // Central European time, winter and summer.
        {"CET-1CEST,M3.5.0,M10.5.0/3", kWinterMs, "2026-12-11T18:04:05.123+01:00"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1781190245007, "2026-06-11T17:04:05.007+02:00"},
        // West of Greenwich, with half an hour.
        {"<-0330>3:30", kWinterMs, "2026-12-11T13:34:05.123-03:30"},
        {"<+0545>-5:45", kWinterMs, "2026-12-11T22:49:05.123+05:45"},
    };
    for (const Case& c : cases) {
        // The zone is set for this case only, held by a variable scoped to the loop body.
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(samples::WallTimeText(c.wallMs), c.text) << c.zone << " " << c.wallMs;
    }
}

TEST_F(CsvRowTest, ElapsedAndValueText) {
    // Whole seconds are not folded into days (86400123 ms gives "86400.123"), and a negative
    // elapsed time, -5 ms, prints as "0.000".
    const std::pair<std::int64_t, const char*> elapsed[] = {
        {0, "0.000"}, {7, "0.007"}, {1000, "1.000"}, {86400123, "86400.123"}, {-5, "0.000"}};
    for (const auto& [ms, text] : elapsed) {
        EXPECT_EQ(cycles::FormatElapsed(ms), text) << ms;
    }
    // Floats widened to double print without a float tail or exponent: 0.1f as "0.1", 1e-4f as
    // "0.0001".
    const std::pair<double, const char*> values[] = {
        {30.0f, "30"}, {0.1f, "0.1"}, {-1.25f, "-1.25"}, {5.0025f, "5.0025"}, {1e-4f, "0.0001"}};
    for (const auto& [value, text] : values) {
        EXPECT_EQ(samples::ValueText(value), text) << text;
    }
}

}  // namespace
