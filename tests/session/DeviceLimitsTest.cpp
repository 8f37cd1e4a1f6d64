// The one check of the board's limits that every origin asks: which commands it covers, the
// edges, and the text of a refusal.
#include <gtest/gtest.h>

#include "session/DeviceLimits.h"
#include "tests/support/CommaLocale.h"

namespace {

TEST(DeviceLimits, CoversTheSetpointsOnly) {
    CommaLocale comma;  // the text reads and writes a point whatever the desktop's language
    const DeviceLimits limits{5.0, 1.0};
    struct Case {
        CommandId id;
        const char* argument;
        const char* breach;  // "" when within
    };
    const Case cases[] = {
        {cmd::Apply, "5,1", ""},
        {cmd::Apply, "5.0004,1", ""},  // within what three decimals tell apart
        {cmd::Apply, "5.001,1", "5.001 V is above the board's limit of 5 V"},
        {cmd::Apply, "24,0.5", "24 V is above the board's limit of 5 V"},
        {cmd::Apply, "2.4,1.25", "1.25 A is above the board's limit of 1 A"},
        {cmd::Apply, "24,3", "24 V is above the board's limit of 5 V"},  // the voltage first
        {cmd::VoltProt, "30", ""},  // protection levels only ever switch off
        {cmd::CurrProt, "3", ""},
        {cmd::Outp, "ON", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandBreach(limits, c.id, c.argument).value_or(QString()).toStdString(),
                  c.breach)
            << c.argument;
    }
    EXPECT_FALSE(CommandBreach({}, cmd::Apply, "36,3"));  // unset: nothing is refused
    EXPECT_FALSE(CommandBreach({std::nullopt, 1.0}, cmd::Apply, "36,1"));
    EXPECT_EQ(RefusalText("24 V is above the board's limit of 5 V"),
              "refused: 24 V is above the board's limit of 5 V");
    EXPECT_EQ(LimitsText({}), "none");
    EXPECT_EQ(LimitsText({2.5, std::nullopt}), "2.5 V, no current limit");
}

}  // namespace
