// The exported file byte for byte under a comma-decimal locale, in a fixed time zone.
#include <gtest/gtest.h>

#include "session/SampleText.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "trend/CsvExport.h"

namespace trend {
namespace {

// 2026-01-01 00:00:00 UTC.
constexpr std::int64_t kWallStart = 1767225600000;

TEST(CsvExport, RowsInTimeOrderWithPointDecimalsAndOffset) {
    CommaLocale comma;
    ScopedTimeZone zone("CET-1");
    if (!CommaLocale::CLibraryUsesComma()) {
        GTEST_SKIP() << "no comma-decimal C locale on this machine";
    }
    SampleStore store;
    MarkerLog markers;
    const auto at = [](std::int64_t steady) {
        return samples::SampleTime{steady, kWallStart + 1000 + steady};
    };
    markers.Note(samples::Quantity::OutputOn, 0, 0);
    store.Append(Series::Voltage, at(0), 12.5f);
    store.Append(Series::Current, at(5), 0.1f);
    store.Append(Series::Power, at(10), 1.25f);
    markers.Note(samples::Quantity::OutputOn, 1, 250);
    store.Append(Series::Voltage, at(250), -0.001f);
    markers.Note(samples::Quantity::OcpTripped, 0, 300);
    markers.Note(samples::Quantity::OcpTripped, 1, 400);
    store.MarkGap(at(400), samples::GapReason::Silent);
    store.Append(Series::Current, at(90'000), 3.0f);

    const std::string expected =
        "time,voltage_V,current_A,power_W,event\n"
        "2026-01-01T01:00:01.000+01:00,12.5,,,\n"
        "2026-01-01T01:00:01.005+01:00,,0.1,,\n"
        "2026-01-01T01:00:01.010+01:00,,,1.25,\n"
        "2026-01-01T01:00:01.250+01:00,-0.001,,,\n"
        "2026-01-01T01:00:01.250+01:00,,,,Output on\n"
        "2026-01-01T01:00:01.400+01:00,,,,OCP tripped\n"
        "2026-01-01T01:00:01.400+01:00,,,,gap: no reply from instrument\n"
        "2026-01-01T01:01:31.000+01:00,,3,,\n";
    EXPECT_EQ(TrendCsv(store, markers), expected);
}

TEST(CsvExport, NegativeUtcOffset) {
    ScopedTimeZone zone("EST5");
    EXPECT_EQ(samples::WallTimeText(kWallStart + 61'001), "2025-12-31T19:01:01.001-05:00");
}

}  // namespace
}  // namespace trend
