/*
 * Checks the one-line messages written to standard error when no window is shown. Each link-change
 * line holds the program name, the port and the state, then a colon and the reason if one is
 * given. Newlines inside a reason or error become ": ", and a trailing newline is dropped. It also
 * checks which platform names count as windowless.
 */
#include <gtest/gtest.h>

#include "app/HeadlessLog.h"

// Without a window, each link change and error is one line on standard error, with the port.
TEST(HeadlessLogTest, OneLineEachWithThePort) {
    struct Case {
        LinkState state;
        QString reason;
        QString line;
    };
    // An empty reason, as for Live, adds no trailing colon.
    const Case cases[] = {
        {LinkState::Live, {}, "psu-panel: /dev/ttyUSB0: link live"},
        {LinkState::Lost, "connection lost", "psu-panel: /dev/ttyUSB0: link lost: connection lost"},
        {LinkState::Silent, "no reply\n", "psu-panel: /dev/ttyUSB0: link silent: no reply"},
        {LinkState::Disconnected, "disconnected\nby the operator",
         "psu-panel: /dev/ttyUSB0: link disconnected: disconnected: by the operator"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LinkChangeLine("/dev/ttyUSB0", c.state, c.reason), c.line);
    }
    // Both newline rules at once: the inner newline becomes ": ", and the final one leaves no
    // separator behind.
    EXPECT_EQ(ErrorLine("ttyS0", "Error opening serial port\nttyS0: in use by another program\n"),
              "psu-panel: ttyS0: error: Error opening serial port: ttyS0: in use by another "
              "program");
    EXPECT_TRUE(ShowsNoWindow("offscreen"));
    EXPECT_TRUE(ShowsNoWindow("minimal"));
    EXPECT_FALSE(ShowsNoWindow("xcb"));
    EXPECT_FALSE(ShowsNoWindow("wayland"));
}
