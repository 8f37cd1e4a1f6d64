// Charge, energy and live time against values worked out by hand, with a gap and a reset;
// the span statistics; and the feed that fills them from a real publisher.
#include <gtest/gtest.h>

#include "FeedRig.h"
#include "StoreFill.h"
#include "platform/Clock.h"
#include "session/MeasurementSamples.h"
#include "tests/support/NotAReading.h"
#include "trend/EnergyCounters.h"
#include "trend/SampleFeed.h"
#include "trend/SpanStatistics.h"

namespace trend {
namespace {

using testing::MakeSeries;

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

TEST(SpanStatistics, TimeWeightedMeanWithoutTheGap) {
    const SeriesStore series = MakeSeries({{0, 1}, {1000, 3}, {3000, 3}, {5000, 10, true}});
    const auto all = ComputeSpanStatistics(series, {0, 5000});
    ASSERT_TRUE(all);
    EXPECT_EQ(all->count, 4U);
    EXPECT_EQ(all->min, 1);
    EXPECT_EQ(all->max, 10);
    // (1+3)/2 * 1000 + 3 * 2000 over 3000 ms; the gap to 5000 weighs nothing.
    EXPECT_DOUBLE_EQ(all->mean, 8000.0 / 3000.0);
    // Two points a gap apart span no time: the plain mean.
    const auto across = ComputeSpanStatistics(series, {3000, 5000});
    ASSERT_TRUE(across);
    EXPECT_DOUBLE_EQ(across->mean, 6.5);
    EXPECT_FALSE(ComputeSpanStatistics(series, {1001, 2999}));
}

TEST(SampleFeed, FillsStoreCountersAndMarkersFromThePublisher) {
    testing::FeedRig rig;
    auto& [clock, useClock, publisher, store, counters, markers, feed] = rig;
    int changes = 0;
    QObject::connect(&feed, &SampleFeed::historyChanged, [&] { ++changes; });

    publisher.Publish(samples::Quantity::Current, 9.0);  // not live: not published
    publisher.LinkStateChanged(LinkState::Live);
    publisher.Publish(samples::Quantity::OutputOn, 0);
    publisher.Publish(samples::Quantity::Current, 2.0);
    publisher.CycleComplete();
    clock.advance(1000);
    publisher.Publish(samples::Quantity::OutputOn, 1);
    publisher.Publish(samples::Quantity::Current, 2.0);
    publisher.Publish(samples::Quantity::Voltage, 12.0);
    publisher.CycleComplete();
    clock.advance(500);
    publisher.LinkStateChanged(LinkState::Lost);
    clock.advance(5000);
    publisher.LinkStateChanged(LinkState::Live);
    publisher.Publish(samples::Quantity::Current, 1.0);
    clock.advance(1000);
    publisher.Publish(samples::Quantity::Current, 1.0);
    publisher.CycleComplete();
    publisher.RemoveObserver(&feed);

    EXPECT_EQ(changes, 4);  // three cycles and the gap
    ASSERT_EQ(store.Of(Series::Current).Size(), 4U);
    EXPECT_TRUE(store.Of(Series::Current).At(2).startsRun);
    EXPECT_EQ(store.Of(Series::Voltage).Size(), 1U);
    ASSERT_EQ(store.Gaps().size(), 1U);
    EXPECT_EQ(store.Gaps()[0].reason, samples::GapReason::Lost);
    EXPECT_EQ(store.WallAt(store.Of(Series::Voltage).At(0).steadyMs),
              platform::VirtualClock::kDefaultWallStartMs + 1000);
    // 2 A for 1 s, then 1 A for 1 s after the gap.
    EXPECT_DOUBLE_EQ(counters.ChargeAh(), 3000 / kMsPerHour);
    EXPECT_EQ(counters.ElapsedMs(), 2000);
    // The state republished on the reconnect is the same: no second marker.
    ASSERT_EQ(markers.Markers().size(), 1U);
    EXPECT_EQ(markers.Markers()[0], (Marker{1000, MarkerKind::OutputOn}));
}

TEST(SampleFeed, AMeasurementMissingFromACycleBreaksItsLineAndItsCounterSkipsTheCycle) {
    for (const samples::Quantity missing :
         {samples::Quantity::Voltage, samples::Quantity::Current, samples::Quantity::Power}) {
        for (const test_support::NotAReading& how : test_support::kNotReadings) {
            SCOPED_TRACE(std::string(how.name) + ", quantity " +
                         std::to_string(samples::IndexOf(missing)));
            testing::FeedRig rig;
            auto& [clock, useClock, publisher, store, counters, markers, feed] = rig;
            publisher.LinkStateChanged(LinkState::Live);
            // Five cycles a second apart, 10 V, 2 A, 20 W; the third lacks one reading.
            std::vector<double> chargeAfter;
            std::vector<double> energyAfter;
            for (int cycle = 0; cycle < 5; ++cycle) {
                const std::pair<samples::Quantity, double> replies[] = {
                    {samples::Quantity::Voltage, 10},
                    {samples::Quantity::Current, 2},
                    {samples::Quantity::Power, 20}};
                for (const auto& [quantity, value] : replies) {
                    if (cycle != 2 || quantity != missing) {
                        publisher.Publish(quantity, value);
                    } else if (how.value) {
                        publisher.Publish(quantity, *how.value);
                    }
                }
                publisher.CycleComplete();
                chargeAfter.push_back(counters.ChargeAh());
                energyAfter.push_back(counters.EnergyWh());
                clock.advance(1000);
            }

            const Series gapped = *SeriesFor(missing);
            for (Series series : kAllSeries) {
                const SeriesStore& points = store.Of(series);
                if (series != gapped) {
                    ASSERT_EQ(points.Size(), 5U);
                    EXPECT_FALSE(points.At(3).startsRun);
                    continue;
                }
                // The line ends with the cycle that lacked the reading and starts again.
                ASSERT_EQ(points.Size(), 4U);
                EXPECT_TRUE(points.At(2).startsRun);
                EXPECT_EQ(points.At(2).steadyMs, 3000);
                EXPECT_EQ(points.RunEndOf(1), 2000);
                EXPECT_EQ(points.RunEndOf(2), std::nullopt);
            }
            // The counter that integrates the missing quantity stands still over the cycle
            // and the next (the intervals on either side of it), then goes on.
            const bool chargeSkips = missing == samples::Quantity::Current;
            const bool energySkips = missing == samples::Quantity::Power;
            EXPECT_DOUBLE_EQ(chargeAfter[1], 2000 / kMsPerHour);
            EXPECT_DOUBLE_EQ(chargeAfter[3], (chargeSkips ? 2000 : 6000) / kMsPerHour);
            EXPECT_DOUBLE_EQ(chargeAfter[4], (chargeSkips ? 4000 : 8000) / kMsPerHour);
            EXPECT_DOUBLE_EQ(energyAfter[3], (energySkips ? 20'000 : 60'000) / kMsPerHour);
            EXPECT_DOUBLE_EQ(energyAfter[4], (energySkips ? 40'000 : 80'000) / kMsPerHour);
            EXPECT_EQ(counters.ElapsedMs(), 4000);
        }
    }
}

}  // namespace
}  // namespace trend
