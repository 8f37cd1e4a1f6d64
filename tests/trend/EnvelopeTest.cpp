// The per-column envelope as a table: what lands in each column, where a gap breaks the line
// and which neighbours outside the range the line runs to; and the span statistics.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/history/StoreFill.h"
#include "trend/Envelope.h"
#include "trend/SpanStatistics.h"

namespace trend {
namespace {

using history::SeriesStore;
using history::testing::MakeSeries;
using history::testing::Step;

// One expected envelope column: its index, how many points fell into it, their extremes, and
// whether the line starts afresh there.
struct Column {
    int column;
    std::size_t count;
    float min;
    float max;
    bool startsRun;
};

struct EnvelopeCase {
    std::string name;
    SeriesStore series;
    TimeRange range;
    int columns;
    std::vector<Column> expected;
    // beforeMs and afterMs are the times of the neighbours outside the range that the line runs
    // to; empty means there is no neighbour.
    std::optional<std::int64_t> beforeMs;
    std::optional<std::int64_t> afterMs;
};

std::vector<EnvelopeCase> Cases() {
    std::vector<EnvelopeCase> cases;
    cases.push_back({"empty", MakeSeries({}), {0, 1000}, 10, {}, {}, {}});
    cases.push_back(
        {"one sample", MakeSeries({{500, 3}}), {0, 1000}, 10, {{5, 1, 3, 3, true}}, {}, {}});
    // Two columns of 10 ms from 35: the point at 40 lands in column 0 and the point at 50 in
    // column 1; neither starts a run, because the line comes in from 30 and goes on to 60.
    cases.push_back({"range narrower than the data, neighbours outside",
                     MakeSeries({{0, 0}, {10, 1}, {20, 2}, {30, 3}, {40, 4}, {50, 5}, {60, 6}}),
                     {35, 55},
                     2,
                     {{0, 1, 4, 4, false}, {1, 1, 5, 5, false}},
                     30,
                     60});
    cases.push_back({"range wider than the data",
                     MakeSeries({{100, 1}, {200, 2}}),
                     {0, 1000},
                     10,
                     {{1, 1, 1, 1, true}, {2, 1, 2, 2, false}},
                     {},
                     {}});
    // Columns of 5 ms: 0, 1 and 2 fall in column 0, and 5 and 9 in column 1; 10, the range's right
    // end, would be column 2, so it is counted in the last column.
    cases.push_back({"many points a column: least and greatest; the right end in the last",
                     MakeSeries({{0, 5}, {1, 1}, {2, 9}, {5, 7}, {9, 2}, {10, 8}}),
                     {0, 10},
                     2,
                     {{0, 3, 1, 9, true}, {1, 3, 2, 8, false}},
                     {},
                     {}});
    // Columns are about 9.8 ms wide: 10 lands in column 1, and 50 and 59 land in column 5, which
    // starts a run because 50 is marked as a new run.
    cases.push_back({"a gap between columns breaks the line",
                     MakeSeries({{0, 1}, {10, 2}, {50, 3, true}, {59, 4}}),
                     {0, 59},
                     6,
                     {{0, 1, 1, 1, true}, {1, 1, 2, 2, false}, {5, 2, 3, 4, true}},
                     {},
                     {}});
    // Columns are 9.5 ms wide, so 0, 4, 6 and 9 share column 0; the run that starts at 6 marks the
    // whole column.
    cases.push_back({"a gap inside a column still breaks the line",
                     MakeSeries({{-10, 0}, {0, 1}, {4, 2}, {6, 3, true}, {9, 4}, {15, 5}}),
                     {0, 19},
                     2,
                     {{0, 4, 1, 4, true}, {1, 1, 5, 5, false}},
                     {},
                     {}});
    // Columns of 10 ms from 40: 50 lands in column 1 and 60 in column 2; 0 ends before the run at
    // 50, and 200 starts its own run, so neither is a neighbour.
    cases.push_back({"a gap just inside the range: no line from the point before it",
                     MakeSeries({{0, 1}, {50, 2, true}, {60, 3}, {200, 4, true}}),
                     {40, 100},
                     6,
                     {{1, 1, 2, 2, true}, {2, 1, 3, 3, false}},
                     {},
                     {}});
    cases.push_back({"zoomed in between two points: only the neighbours",
                     MakeSeries({{0, 1}, {100, 2}}),
                     {40, 60},
                     4,
                     {},
                     0,
                     100});
    // The point at 100 starts a run, so no line crosses the range and nothing is drawn.
    cases.push_back({"zoomed in on a gap: nothing",
                     MakeSeries({{0, 1}, {100, 2, true}}),
                     {40, 60},
                     4,
                     {},
                     {},
                     {}});
    // With two chunks of two points, only 20, 30, 40 and 50 remain; the oldest kept point starts
    // the line in column 2.
    cases.push_back({"after the oldest chunk went",
                     MakeSeries({{0, 0}, {10, 1}, {20, 2}, {30, 3}, {40, 4}, {50, 5}},
                                {.chunkPoints = 2, .maxChunks = 2}),
                     {0, 50},
                     5,
                     {{2, 1, 2, 2, true}, {3, 1, 3, 3, false}, {4, 2, 4, 5, false}},
                     {},
                     {}});
    return cases;
}

TEST(Envelope, TableOfRanges) {
    for (const EnvelopeCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Envelope envelope = ComputeEnvelope(c.series, c.range, c.columns);
        ASSERT_EQ(envelope.columns.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const EnvelopeColumn& got = envelope.columns[i];
            const Column& want = c.expected[i];
            EXPECT_EQ(got.column, want.column) << i;
            EXPECT_EQ(got.count, want.count) << i;
            EXPECT_EQ(got.min, want.min) << i;
            EXPECT_EQ(got.max, want.max) << i;
            EXPECT_EQ(got.startsRun, want.startsRun) << i;
        }
        // Only each neighbour's time is compared, and an absent neighbour becomes nullopt.
        EXPECT_EQ(envelope.before ? std::optional(envelope.before->steadyMs) : std::nullopt,
                  c.beforeMs);
        EXPECT_EQ(envelope.after ? std::optional(envelope.after->steadyMs) : std::nullopt,
                  c.afterMs);
    }
}

TEST(Envelope, OrderOfTheExtremesInAColumn) {
    const SeriesStore rising = MakeSeries({{0, 5}, {1, 1}, {2, 9}});
    const SeriesStore falling = MakeSeries({{0, 5}, {1, 9}, {2, 1}});
    // minFirst holds when the least value comes before the greatest in time: 1 at 1 ms comes
    // before 9 at 2 ms, while the falling series has 9 first.
    EXPECT_TRUE(ComputeEnvelope(rising, {0, 10}, 1).columns[0].minFirst);
    EXPECT_FALSE(ComputeEnvelope(falling, {0, 10}, 1).columns[0].minFirst);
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
    // (3 + 10) / 2 = 6.5.
    EXPECT_DOUBLE_EQ(across->mean, 6.5);
    // No point lies in 1001..2999, so there are no statistics.
    EXPECT_FALSE(ComputeSpanStatistics(series, {1001, 2999}));
}

}  // namespace
}  // namespace trend
