// Charge, energy and live time against values worked out by hand, with a gap and a reset.
#include <gtest/gtest.h>

#include "history/EnergyCounters.h"

namespace history {
namespace {

constexpr double kMsPerHour = 3'600'000.0;

TEST(EnergyCounters, TrapezoidsOverRealTimesAndNothingAcrossAGap) {
    EnergyCounters counters;
    // Current 1 A -> 2 A over 1 s, 2 A for 2 s, then a gap, then 4 A -> 0 A over 0.5 s:
    // 1500 + 4000 + 1000 A ms. Power at other times: 10 W for 3 s, gap, 20 W -> 40 W over 1 s.
    counters.AddCurrent(0, 1.0);
    counters.AddPower(100, 10.0);
    counters.AddCurrent(1000, 2.0);
    counters.AddCurrent(3000, 2.0);
    counters.AddPower(3100, 10.0);
    counters.Gap();
    counters.AddCurrent(10'000, 4.0);
    counters.AddPower(10'100, 20.0);
    counters.AddCurrent(10'500, 0.0);
    counters.AddPower(11'100, 40.0);
    EXPECT_DOUBLE_EQ(counters.ChargeAh(), 6500 / kMsPerHour);
    EXPECT_DOUBLE_EQ(counters.EnergyWh(), (30'000 + 30'000) / kMsPerHour);
    // Live from 0 to 3100 and from 10 000 to 11 100.
    EXPECT_EQ(counters.ElapsedMs(), 3100 + 1100);
}

TEST(EnergyCounters, ResetStartsFromTheNextSample) {
    EnergyCounters counters;
    counters.AddCurrent(0, 5.0);
    counters.AddCurrent(1000, 5.0);
    counters.Reset();
    EXPECT_EQ(counters.ChargeAh(), 0);
    EXPECT_EQ(counters.ElapsedMs(), 0);
    counters.AddCurrent(2000, 1.0);  // the interval 1000..2000 began before the reset
    counters.AddCurrent(4000, 3.0);
    EXPECT_DOUBLE_EQ(counters.ChargeAh(), 4000 / kMsPerHour);
    EXPECT_EQ(counters.ElapsedMs(), 2000);
}

}  // namespace
}  // namespace history
