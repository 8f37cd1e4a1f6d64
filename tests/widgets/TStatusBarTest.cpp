// Removing a status-bar panel, as a feature that shows a panel only for a while does.
#include <gtest/gtest.h>

#include "widgets/TStatusBar.h"

namespace {

TEST(TStatusBarRemovePanel, LaterPanelsMoveDownAndKeepTheirPlaceOnTheBar) {
    TStatusBar bar;
    bar.resize(400, bar.height());
    bar.AddPanel(60, "first");
    bar.AddPanel(80, "second");
    bar.AddPanel(100, "third");

    bar.RemovePanel(1);

    ASSERT_EQ(bar.PanelCount(), 2);
    EXPECT_EQ(bar.PanelText(0), "first");
    EXPECT_EQ(bar.PanelText(1), "third");
    // The last panel starts where the removed one did and still stretches to the bar's end.
    EXPECT_EQ(bar.PanelRect(1).left(), 60);
    EXPECT_EQ(bar.PanelRect(1).right(), 399);
}

TEST(TStatusBarRemovePanel, IndexOutOfRangeLeavesThePanels) {
    TStatusBar bar;
    bar.AddPanel(60, "only");
    for (int index : {-1, 1, 5}) {
        bar.RemovePanel(index);
        ASSERT_EQ(bar.PanelCount(), 1) << index;
        EXPECT_EQ(bar.PanelText(0), "only");
    }
    bar.RemovePanel(0);
    EXPECT_EQ(bar.PanelCount(), 0);
}

}  // namespace
