// Where the trend window opens beside the main window, as a table of screens and main window
// places: beside it where there is room, smaller where that makes it fit, and covering as
// little of it as it can where nothing fits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/WindowPlacement.h"

namespace {

struct PlacementCase {
    std::string name;
    QRect owner;
    QRect screen;
    QRect expected;
};

TEST(WindowPlacement, BesideTheMainWindowWhereTheScreenAllows) {
    // The main window's outer size; the trend window would like 1000 x 560, needs 760 x 340.
    const QSize preferred(1000, 560);
    const QSize least(760, 340);
    const QRect fullHd(0, 0, 1920, 1080);
    const std::vector<PlacementCase> cases{
        {"room on the right", {0, 0, 665, 400}, fullHd, {669, 0, 1000, 560}},
        {"right, moved up to stay on the screen",
         {0, 600, 665, 400},
         fullHd,
         {669, 520, 1000, 560}},
        {"no side has room for the full size: right, narrowed",
         {351, 300, 665, 400},
         fullHd,
         {1020, 300, 900, 560}},
        {"no room right: left", {1200, 100, 665, 400}, fullHd, {196, 100, 1000, 560}},
        {"no room right or left: below, as wide as it likes",
         {628, 100, 665, 400},
         fullHd,
         {628, 504, 1000, 560}},
        {"below, shortened to the room", {628, 300, 665, 400}, fullHd, {628, 704, 1000, 376}},
        {"only above", {628, 680, 665, 400}, fullHd, {628, 116, 1000, 560}},
        {"a screen not at the origin",
         {1920, 0, 665, 400},
         {1920, 0, 1920, 1080},
         {2589, 0, 1000, 560}},
        // 1024 x 768 with the main window in the middle: no side has room for 760 x 340. Below
        // and above cover the same, 156 rows; below comes first and leaves the read-outs free.
        {"nothing fits: least cover, at the least size",
         {180, 184, 665, 400},
         {0, 0, 1024, 768},
         {180, 428, 760, 340}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect placed = PlaceBeside(c.owner, preferred, least, c.screen, 4);
        EXPECT_EQ(placed, c.expected)
            << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
        EXPECT_TRUE(c.screen.contains(placed));
    }
}

struct PairCase {
    std::string name;
    QRect owner;
    QRect screen;
    QRect ownerAfter;
    QRect expected;
};

// At start-up the main window is where the system put it, so it may move to make room.
TEST(WindowPlacement, OpenedTogetherBothAreArrangedWhereTheyWouldNotFit) {
    const QSize preferred(1000, 560);
    const QSize least(760, 340);
    const std::vector<PairCase> cases{
        {"room beside it where it stands: it stays",
         {0, 0, 665, 400},
         {0, 0, 1920, 1080},
         {0, 0, 665, 400},
         {669, 0, 1000, 560}},
        {"centred on a wide screen: side by side at full size",
         {628, 340, 665, 400},
         {0, 0, 1920, 1080},
         {125, 260, 665, 400},
         {794, 260, 1000, 560}},
        {"centred on 1024 x 768: one above the other, the trend shortened",
         {180, 184, 665, 400},
         {0, 0, 1024, 768},
         {12, 0, 665, 400},
         {12, 404, 1000, 364}},
        {"no room even so: the main window stays, the least covered",
         {67, 100, 665, 400},
         {0, 0, 800, 600},
         {67, 100, 665, 400},
         {40, 260, 760, 340}},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowPair pair = ArrangeBeside(c.owner, preferred, least, c.screen, 4);
        EXPECT_EQ(pair.owner, c.ownerAfter);
        EXPECT_EQ(pair.placed, c.expected) << pair.placed.x() << "," << pair.placed.y() << " "
                                           << pair.placed.width() << "x" << pair.placed.height();
        EXPECT_TRUE(c.screen.contains(pair.owner));
        EXPECT_TRUE(c.screen.contains(pair.placed));
    }
}

}  // namespace
