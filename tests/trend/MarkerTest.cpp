// The markers' labels never overwrite each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trend/MarkerLayout.h"

namespace trend {
namespace {

// One row of the table: the requests given to LayoutMarkerLabels and the placed labels it must
// return, in order. Requests are {x, text, tone}, and placed labels are {x, width, row, text,
// tone}; the tone is left out where the case expects the default.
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
    // Traced with this width: "Output on" at 0 spans 0–90, so "Output off" at 40 overlaps it and
    // takes row 1. At 120 row 0 is free again, since it ended at 90. With rows 0–2 taken, the
    // label at 30 joins the one at 20, which becomes 230 px wide for its 23 characters.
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
        {"a label saying a trip is a trip's, else its first's",
         {{0, off}, {1, ocp, MarkerTone::Trip}, {300, "No link: lost", MarkerTone::Gap}, {301, on}},
         {{0, 240, 0, "Output off / OCP tripped", MarkerTone::Trip},
          {300, 250, 0, "No link: lost / Output on", MarkerTone::Gap}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto placed = LayoutMarkerLabels(c.requests, width);
        // ASSERT so the loop below never indexes past a shorter result.
        ASSERT_EQ(placed.size(), c.expected.size());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            // The streamed index names the label within the case that SCOPED_TRACE names.
            EXPECT_EQ(placed[i].x, c.expected[i].x) << i;
            EXPECT_EQ(placed[i].width, c.expected[i].width) << i;
            EXPECT_EQ(placed[i].row, c.expected[i].row) << i;
            EXPECT_EQ(placed[i].text.toStdString(), c.expected[i].text.toStdString()) << i;
            EXPECT_EQ(placed[i].tone, c.expected[i].tone) << i;
        }
    }
}

}  // namespace
}  // namespace trend
