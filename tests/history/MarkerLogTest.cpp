// Markers come from state changes and from the notes other features add, in time order.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "history/MarkerLog.h"

namespace history {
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

TEST(MarkerLog, NotesKeepTheirTimeOrderAndTheirText) {
    MarkerLog log;
    log.Note(Quantity::OutputOn, 0, 100);
    log.Note(Quantity::OutputOn, 1, 300);
    log.AddNote("Step 2", 400);
    log.AddNote("Step 1", 200);
    log.AddNote("", 300);  // after the output's marker of the same moment
    const std::vector<Marker> expected{{200, MarkerKind::Note, "Step 1"},
                                       {300, MarkerKind::OutputOn, {}},
                                       {300, MarkerKind::Note, {}},
                                       {400, MarkerKind::Note, "Step 2"}};
    ASSERT_EQ(log.Markers(), expected);
    std::vector<std::string_view> labels;
    for (const Marker& marker : log.Markers()) {
        labels.push_back(MarkerText(marker));
    }
    EXPECT_EQ(labels, (std::vector<std::string_view>{"Step 1", "Output on", "Marker", "Step 2"}));
}

}  // namespace
}  // namespace history
