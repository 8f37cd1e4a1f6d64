// Markers come from state changes only; their labels never overwrite each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trend/MarkerLayout.h"
#include "trend/MarkerLog.h"

namespace trend {
namespace {

using samples::Quantity;

TEST(MarkerLog, ChangesOfOutputAndTripsMakeMarkers) {
    struct Step {
        Quantity quantity;
        double value;
    };
    const std::vector<Step> steps{
        {Quantity::OutputOn, 1},    // first seen: only remembered
        {Quantity::OutputOn, 1},    // unchanged
        {Quantity::OutputOn, 0},    // off
        {Quantity::OcpTripped, 0},  // first seen
        {Quantity::Voltage, 5},     // not a state
        {Quantity::OutputOn, 1},    // on
        {Quantity::OcpTripped, 1},  // trip
        {Quantity::OcpTripped, 0},  // cleared: not a marker
        {Quantity::OvpTripped, 0},  // first seen
        {Quantity::OvpTripped, 1},  // trip
    };
    MarkerLog log;
    std::int64_t t = 0;
    for (const Step& step : steps) {
        log.Note(step.quantity, step.value, t += 100);
    }
    const std::vector<Marker> expected{{300, MarkerKind::OutputOff},
                                       {600, MarkerKind::OutputOn},
                                       {700, MarkerKind::OcpTripped},
                                       {1000, MarkerKind::OvpTripped}};
    EXPECT_EQ(log.Markers(), expected);
}

struct LayoutCase {
    std::string name;
    std::vector<MarkerLabelRequest> requests;
    std::vector<PlacedMarkerLabel> expected;
};

TEST(MarkerLayout, SharesStacksAndMergesLabels) {
    // Ten pixels a character: "Output off" is 100 px wide.
    const auto width = [](const QString& text) { return 10.0 * text.size(); };
    const QString on = "Output on";
    const QString off = "Output off";
    const QString ocp = "OCP tripped";
    const std::vector<LayoutCase> cases{
        {"far apart: one row", {{0, on}, {500, off}}, {{0, 90, 0, on}, {500, 100, 0, off}}},
        {"the same pixel: one label",
         {{200, ocp}, {201, off}},
         {{200, 240, 0, "OCP tripped / Output off"}}},
        {"the same text twice at one pixel: said once", {{50, on}, {50, on}}, {{50, 90, 0, on}}},
        {"close: stacked", {{0, on}, {40, off}}, {{0, 90, 0, on}, {40, 100, 1, off}}},
        {"a row frees again once passed",
         {{0, on}, {40, off}, {120, ocp}},
         {{0, 90, 0, on}, {40, 100, 1, off}, {120, 110, 0, ocp}}},
        {"rows all taken: joins the label before",
         {{0, on}, {10, off}, {20, ocp}, {30, on}},
         {{0, 90, 0, on}, {10, 100, 1, off}, {20, 230, 2, "OCP tripped / Output on"}}},
        {"given out of order", {{500, off}, {0, on}}, {{0, 90, 0, on}, {500, 100, 0, off}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto placed = LayoutMarkerLabels(c.requests, width);
        ASSERT_EQ(placed.size(), c.expected.size());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].x, c.expected[i].x) << i;
            EXPECT_EQ(placed[i].width, c.expected[i].width) << i;
            EXPECT_EQ(placed[i].row, c.expected[i].row) << i;
            EXPECT_EQ(placed[i].text.toStdString(), c.expected[i].text.toStdString()) << i;
        }
    }
}

}  // namespace
}  // namespace trend
