// The history model fed from a real publisher, with no window anywhere: what it keeps of
// the samples (store, counters, markers) and when it says so, and the markers another
// feature adds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FeedRig.h"
#include "history/HistoryModel.h"
#include "platform/Clock.h"
#include "session/MeasurementSamples.h"
#include "tests/support/NotAReading.h"

namespace history {
namespace {

constexpr double kMsPerHour = 3'600'000.0;

TEST(HistoryModel, FillsStoreCountersAndMarkersFromThePublisher) {
    testing::FeedRig rig;
    auto& [clock, useClock, publisher, model, store, counters, markers] = rig;
    int changes = 0;
    QObject::connect(&model, &HistoryModel::cycleCompleted, [&] { ++changes; });
    QObject::connect(&model, &HistoryModel::gapMarked, [&] { ++changes; });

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

TEST(HistoryModel, AMeasurementMissingFromACycleBreaksItsLineAndItsCounterSkipsTheCycle) {
    for (const samples::Quantity missing :
         {samples::Quantity::Voltage, samples::Quantity::Current, samples::Quantity::Power}) {
        for (const test_support::NotAReading& how : test_support::kNotReadings) {
            SCOPED_TRACE(std::string(how.name) + ", quantity " +
                         std::to_string(samples::IndexOf(missing)));
            testing::FeedRig rig;
            auto& [clock, useClock, publisher, model, store, counters, markers] = rig;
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

TEST(HistoryModel, KeepsTheMarkersOtherFeaturesAddAtTheirTimeAndSaysSo) {
    testing::FeedRig rig;
    auto& [clock, useClock, publisher, model, store, counters, markers] = rig;
    std::vector<std::string> added;
    QObject::connect(&model, &HistoryModel::markerAdded,
                     [&](const Marker& marker) { added.emplace_back(MarkerText(marker)); });

    // Before any sample and with the link down: kept all the same, at the samples' time.
    model.AddMarker("Step 1");
    EXPECT_EQ(store.WallAt(0), platform::VirtualClock::kDefaultWallStartMs)
        << "the note's wall-clock time is not known";
    publisher.LinkStateChanged(LinkState::Live);
    publisher.Publish(samples::Quantity::OutputOn, 0);
    clock.advance(1000);
    publisher.Publish(samples::Quantity::OutputOn, 1);
    publisher.CycleComplete();
    // A moment already past goes before the markers after it.
    model.AddMarker("Step 2", {500, platform::VirtualClock::kDefaultWallStartMs + 500});

    const std::vector<Marker> expected{{0, MarkerKind::Note, "Step 1"},
                                       {500, MarkerKind::Note, "Step 2"},
                                       {1000, MarkerKind::OutputOn, {}}};
    EXPECT_EQ(markers.Markers(), expected);
    EXPECT_EQ(added, (std::vector<std::string>{"Step 1", "Output on", "Step 2"}));
}

}  // namespace
}  // namespace history
