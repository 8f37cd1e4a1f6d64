// Where the time axis labels go, as a table: round local times for every span.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ScopedTimeZone.h"
#include "trend/TimeTicks.h"

namespace trend {
namespace {

// The case offsets below are counted from this midnight, so a round UTC time is a round offset.
constexpr std::int64_t kStart = 1767225600000;  // 2026-01-01 00:00:00 UTC
constexpr std::int64_t kS = 1000;
constexpr std::int64_t kMin = 60 * kS;
constexpr std::int64_t kH = 60 * kMin;

// One span and what RoundTimeTicks must return for it in the given zone. Zones are written as
// POSIX TZ strings.
struct Case {
    std::string name;
    const char* zone;
    std::int64_t from;  // after kStart
    // Also an offset after kStart, in milliseconds.
    std::int64_t to;
    // The expected spacing of the ticks in milliseconds.
    std::int64_t interval;
    std::vector<std::int64_t> ticks;  // after kStart
    const char* format;
};

TEST(TimeTicks, RoundLocalTimesWithinTheRange) {
    // Traced for the first case: the span runs from 7.3 s to 67.3 s with 10 s spacing. The ticks
    // therefore run from the first multiple at or after 7.3 s, which is 10 s, to the last at or
    // before 67.3 s, which is 60 s: six ticks. The hour case shows that both ends are kept when
    // they fall on a tick. The last case straddles the epoch, from −25 s to +35 s.
    const std::vector<Case> cases{
        {"a minute from an odd start",
         "UTC0",
         7300,
         67300,
         10 * kS,
         {10 * kS, 20 * kS, 30 * kS, 40 * kS, 50 * kS, 60 * kS},
         "HH:mm:ss"},
        {"ten minutes",
         "UTC0",
         3 * kMin + 25 * kS,
         13 * kMin + 25 * kS,
         2 * kMin,
         {4 * kMin, 6 * kMin, 8 * kMin, 10 * kMin, 12 * kMin},
         "HH:mm"},
        {"an hour on the hour keeps both ends",
         "UTC0",
         0,
         kH,
         10 * kMin,
         {0, 10 * kMin, 20 * kMin, 30 * kMin, 40 * kMin, 50 * kMin, kH},
         "HH:mm"},
        {"a day", "UTC0", 0, 24 * kH, 6 * kH, {0, 6 * kH, 12 * kH, 18 * kH, 24 * kH}, "HH:mm"},
        {"three days show the date",
         "UTC0",
         0,
         72 * kH,
         12 * kH,
         {0, 12 * kH, 24 * kH, 36 * kH, 48 * kH, 60 * kH, 72 * kH},
         "MM-dd HH:mm"},
        // 05:30 local at kStart: hours fall on the local hour, half an hour after UTC's.
        {"hours in a half-hour zone",
         "IST-5:30",
         0,
         6 * kH,
         kH,
         {30 * kMin, 90 * kMin, 150 * kMin, 210 * kMin, 270 * kMin, 330 * kMin},
         "HH:mm"},
        {"before 1970 still rounds down",
         "UTC0",
         -kStart - 25 * kS,
         -kStart + 35 * kS,
         10 * kS,
         {-kStart - 20 * kS, -kStart - 10 * kS, -kStart, -kStart + 10 * kS, -kStart + 20 * kS,
          -kStart + 30 * kS},
         "HH:mm:ss"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set per case and restored when the iteration ends, so no zone leaks into the next case.
        ScopedTimeZone zone(c.zone);
        const TimeTicks ticks = RoundTimeTicks(kStart + c.from, kStart + c.to);
        EXPECT_EQ(ticks.intervalMs, c.interval);
        // The table holds offsets, so kStart is added back before comparing absolute wall times.
        std::vector<std::int64_t> expected;
        for (const std::int64_t tick : c.ticks) {
            expected.push_back(kStart + tick);
        }
        EXPECT_EQ(ticks.wallMs, expected);
        EXPECT_EQ(ticks.format.toStdString(), c.format);
    }
}

// Both an equal and a reversed range must give no ticks; only the tick list is checked, not the
// interval or format.
TEST(TimeTicks, NoTicksForAnEmptyRange) {
    EXPECT_TRUE(RoundTimeTicks(kStart, kStart).wallMs.empty());
    EXPECT_TRUE(RoundTimeTicks(kStart + 1, kStart).wallMs.empty());
}

}  // namespace
}  // namespace trend
