// The store keeps every point with its run start, finds times by binary search, drops its
// oldest chunk when full and maps steady times to the wall clock across a clock set.
#include <gtest/gtest.h>

#include <vector>

#include "StoreFill.h"
#include "history/SampleStore.h"

namespace history {
namespace {

using testing::MakeSeries;
using testing::Step;

// Gathers every point in index order through ForEach over [0, Size()), so a comparison crosses
// each chunk boundary in one vector.
std::vector<StoredPoint> AllPoints(const SeriesStore& series) {
    std::vector<StoredPoint> points;
    series.ForEach(0, series.Size(), [&](const StoredPoint& p) { points.push_back(p); });
    return points;
}

TEST(SeriesStore, KeepsPointsRunStartsAndFindsTimesAcrossChunks) {
    // Four points per chunk put these six points in two chunks. The first point starts a run by
    // itself. The step at 1000 ends the run at 900, so only the first of the two points at 1000
    // starts one, and both are kept.
    const SeriesStore series = MakeSeries(
        {{0, 1.5f}, {300, 2.5f}, {900, 3.5f}, {1000, 4.5f, true}, {1000, 5.5f}, {2000, 6.5f}},
        {.chunkPoints = 4, .maxChunks = 10});
    const std::vector<StoredPoint> expected{{0, 1.5f, true},     {300, 2.5f, false},
                                            {900, 3.5f, false},  {1000, 4.5f, true},
                                            {1000, 5.5f, false}, {2000, 6.5f, false}};
    EXPECT_EQ(AllPoints(series), expected);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(series.At(i), expected[i]) << i;
    }
    struct Case {
        std::int64_t time;
        std::size_t index;
    };
    // LowerBound gives the first index whose time is at least the one asked. 901 and 1000 both
    // land on index 3, the first of the equal times, and 2001 lands on 6, one past the end.
    for (const Case& c : {Case{-5, 0}, Case{0, 0}, Case{1, 1}, Case{900, 2}, Case{901, 3},
                          Case{1000, 3}, Case{1001, 5}, Case{2000, 5}, Case{2001, 6}}) {
        EXPECT_EQ(series.LowerBound(c.time), c.index) << c.time;
    }
    EXPECT_EQ(series.FirstTime(), 0);
    EXPECT_EQ(series.LastTime(), 2000);
}

TEST(SeriesStore, TimeGoingBackIsTakenAsTheLast) {
    // The 400 is stored as 500, so times never decrease and binary search stays valid.
    const SeriesStore series = MakeSeries({{500, 1}, {400, 2}});
    EXPECT_EQ(series.At(1).steadyMs, 500);
}

TEST(SeriesStore, DropsTheOldestChunkWhenFullAndTheNewOldestStartsARun) {
    SeriesStore series({.chunkPoints = 4, .maxChunks = 2});
    for (int i = 0; i < 10; ++i) {
        series.Append(i * 100, static_cast<float>(i));
    }
    // Chunks [0..3] [4..7] [8..9]: the first went when the third began.
    ASSERT_EQ(series.Size(), 6U);
    // After the chunk starting at 0 goes, 400 is the oldest point and starts a run although no gap
    // came before it. 750 then maps to index 4, the point at 800.
    EXPECT_EQ(series.At(0), (StoredPoint{400, 4, true}));
    EXPECT_EQ(series.At(5), (StoredPoint{900, 9, false}));
    EXPECT_EQ(series.LowerBound(0), 0U);
    EXPECT_EQ(series.LowerBound(750), 4U);
    EXPECT_EQ(series.LowerBound(901), 6U);
    EXPECT_EQ(AllPoints(series).size(), 6U);
}

TEST(SeriesStore, AChunkClosedEarlyByALongSilenceKeepsIndicesRight) {
    // 60 days without a point overflow a chunk's 32-bit offsets: a new chunk starts early.
    constexpr std::int64_t kLater = 60LL * 24 * 3600 * 1000;
    // kLater is 5,184,000,000 ms, so the first chunk of three closes after two points. At and
    // LowerBound must still count across the short chunk: 11 maps to index 2.
    const SeriesStore series = MakeSeries({{0, 1}, {10, 2}, {kLater, 3, true}, {kLater + 10, 4}},
                                          {.chunkPoints = 3, .maxChunks = 10});
    const std::vector<StoredPoint> expected{
        {0, 1, true}, {10, 2, false}, {kLater, 3, true}, {kLater + 10, 4, false}};
    EXPECT_EQ(AllPoints(series), expected);
    EXPECT_EQ(series.At(3), expected[3]);
    EXPECT_EQ(series.LowerBound(11), 2U);
    EXPECT_EQ(series.LowerBound(kLater + 1), 3U);
}

TEST(SampleStore, AGapBreaksEverySeriesAndRepeatedGapsAreOne) {
    SampleStore store;
    store.Append(Series::Voltage, {1000, 5000}, 12);
    store.Append(Series::Current, {1100, 5100}, 1);
    // No sample came since the first gap, so this one folds into it and keeps time 1500 and reason
    // Lost.
    store.MarkGap({1500, 5500}, samples::GapReason::Lost);
    store.MarkGap({1800, 5800}, samples::GapReason::Silent);
    store.Append(Series::Voltage, {4000, 8000}, 12);
    store.Append(Series::Current, {4100, 8100}, 1);
    EXPECT_TRUE(store.Of(Series::Voltage).At(1).startsRun);
    EXPECT_TRUE(store.Of(Series::Current).At(1).startsRun);
    ASSERT_EQ(store.Gaps().size(), 1U);
    EXPECT_EQ(store.Gaps()[0].steadyMs, 1500);
    EXPECT_EQ(store.Gaps()[0].reason, samples::GapReason::Lost);
    EXPECT_EQ(store.FirstTime(), 1000);
    EXPECT_EQ(store.LastTime(), 4100);
}

TEST(WallTimeMap, FollowsASetClockBothWays) {
    WallTimeMap map;
    map.Note({1000, 1'000'000});
    map.Note({2000, 1'001'001});  // within a tick: the same offset
    map.Note({3000, 5'003'000});  // the clock was set forward
    // The first note's offset of 999,000 also covers earlier times. The second note's 999,001 is
    // not taken up, since 2999 still maps with 999,000. The third note moves the offset to
    // 5,000,000, and SteadyAt subtracts the offset in force at that wall time.
    EXPECT_EQ(map.WallAt(500), 999'500);
    EXPECT_EQ(map.WallAt(2999), 1'001'999);
    EXPECT_EQ(map.WallAt(3500), 5'003'500);
    EXPECT_EQ(map.SteadyAt(1'001'000), 2000);
    EXPECT_EQ(map.SteadyAt(5'003'500), 3500);
}

}  // namespace
}  // namespace history
