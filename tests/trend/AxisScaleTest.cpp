// The value axes' scales as a table: round ends and ticks, a margin, zero kept when near.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trend/AxisScale.h"

namespace trend {
namespace {

TEST(AxisScale, RoundEndsAndTicks) {
    struct Case {
        std::string name;
        std::optional<std::pair<double, double>> values;
        AxisScale expected;
    };
    const std::vector<Case> cases{
        {"nothing on screen", std::nullopt, {0, 1, 6}},
        {"from zero: a supply switched on", std::pair{0.0, 12.02}, {0, 15, 7}},
        {"well above zero: zoomed to the values", std::pair{11.98, 12.02}, {11.7, 12.3, 7}},
        {"flat line: a span of its own size's order", std::pair{5.0, 5.0}, {4.9, 5.1, 5}},
        {"near zero is taken from zero", std::pair{0.2, 1.0}, {0, 1.2, 7}},
        {"a hair below zero lies on the zero line", std::pair{-0.002, 15.0}, {0, 20, 5}},
        {"negative values", std::pair{-2.0, -1.0}, {-2.25, -0.75, 7}},
        {"all zero: a unit range", std::pair{0.0, 0.0}, {0, 1, 6}},
        {"small currents keep their scale", std::pair{0.0, 0.0042}, {0, 0.005, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each expected scale is {low, high, tickCount}, and ScaleFor takes the lowest and highest
        // value, or nothing.
        const AxisScale scale = ScaleFor(c.values);
        // The ends are compared with a tolerance because values such as 11.7 or 0.005 come out of
        // floating-point arithmetic.
        EXPECT_NEAR(scale.low, c.expected.low, 1e-9);
        EXPECT_NEAR(scale.high, c.expected.high, 1e-9);
        EXPECT_EQ(scale.tickCount, c.expected.tickCount);
        // The bounds check only covers cases whose lowest value is at or above zero: for -0.002
        // the scale starts at 0, above that value.
        if (c.values && c.values->first >= 0) {
            EXPECT_LE(scale.low, c.values->first);
            EXPECT_GE(scale.high, c.values->second);
        }
    }
}

}  // namespace
}  // namespace trend
