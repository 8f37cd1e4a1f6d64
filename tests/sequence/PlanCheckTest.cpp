/*
 * Checks CheckPlan against a reported instrument state: refusals that name the step and field,
 * board limits, warnings where a step reaches an enabled protection, and refusals for a link that
 * is not live, missing maxima or too many steps; then checks that PreviewPoints turns a plan into
 * corner points. Reported gives a live state with maxima of 30 V and 3 A, OVP at 12 V switched on
 * and OCP at 2 A switched off. OneStep puts the step under test second, behind a default step with
 * a 2 s dwell, so refusals name step 2.
 */
#include <gtest/gtest.h>

#include "sequence/PlanCheck.h"

namespace {

using sequence::Plan;
using sequence::Step;

InstrumentState Reported() {
    InstrumentState state;
    state.link = LinkState::Live;
    state.voltageMaximum = 30;
    state.currentMaximum = 3;
    state.ovpLevel = 12;
    state.ovpEnabled = true;
    state.ocpLevel = 2;
    state.ocpEnabled = false;
    return state;
}

Plan OneStep(double volts, double amps, double dwellS) {
    Step step;
    step.voltage = volts;
    step.current = amps;
    step.dwellS = dwellS;
    Plan plan;
    plan.steps = {Step{}, step};
    plan.steps[0].dwellS = 2;
    return plan;
}

struct CheckCase {
    Plan plan;
    const char* refusal;
};

class PlanCheckRefusals : public ::testing::TestWithParam<CheckCase> {};

TEST_P(PlanCheckRefusals, NameTheStepAndTheField) {
    const CheckCase& check = GetParam();
    const sequence::CheckResult result = sequence::CheckPlan(check.plan, Reported());
    EXPECT_EQ(result.refusal.toStdString(), check.refusal);
}

// Limits are inclusive: 30 V and 3 A pass, while 30.001 V, 3.5 A and a 0.999 s dwell are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanCheckRefusals,
    ::testing::Values(
        CheckCase{OneStep(30, 3, 1), ""},
        CheckCase{OneStep(30.001, 1, 2),
                  "step 2, voltage: 30.001 V is outside 0 to 30 V, the instrument's range"},
        CheckCase{OneStep(5, 3.5, 2),
                  "step 2, current: 3.5 A is outside 0 to 3 A, the instrument's range"},
        CheckCase{OneStep(5, 1, 0.999),
                  "step 2, dwell: 0.999 s is shorter than 1 s, the time a setting takes to be "
                  "confirmed"},
        CheckCase{Plan{}, "the sequence has no steps"}));

// The board's limits refuse a run whose step goes above them, naming the step; a step at
// the limit is allowed, as is everything without limits.
TEST(PlanCheck, RefusesAStepAboveTheBoardsLimits) {
    struct Case {
        DeviceLimits limits;
        Plan plan;
        const char* refusal;
    };
    // An empty DeviceLimits sets no limit; in these rows the first value bounds volts and the
    // second amps, and std::nullopt leaves volts unbounded.
    const Case cases[] = {
        {{}, OneStep(24, 2, 2), ""},
        {{5.0, 1.0}, OneStep(5, 1, 2), ""},
        {{5.0, 1.0}, OneStep(24, 1, 2), "step 2: 24 V is above the board's limit of 5 V"},
        {{std::nullopt, 1.0},
         OneStep(5, 1.2, 2),
         "step 2: 1.2 A is above the board's limit of 1 A"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(sequence::CheckPlan(test.plan, Reported(), test.limits).refusal.toStdString(),
                  test.refusal);
    }
}

TEST(PlanCheck, WarnsWhereAStepReachesAProtectionThatIsOn) {
    InstrumentState state = Reported();
    // 12 V equals the OVP level, which counts as reaching it, and a warning leaves the plan
    // allowed; 2.5 A passes the 2 A OCP level here without a warning because OCP is off.
    const sequence::CheckResult ovp = sequence::CheckPlan(OneStep(12, 2.5, 2), state);
    EXPECT_TRUE(ovp.Allowed());
    ASSERT_EQ(ovp.warnings.size(), 1);
    EXPECT_EQ(ovp.warnings[0], "step 2, voltage: 12 V reaches the OVP level 12 V; OVP is on");

    state.ocpEnabled = true;
    state.ovpEnabled = false;
    const sequence::CheckResult ocp = sequence::CheckPlan(OneStep(12, 2.5, 2), state);
    ASSERT_EQ(ocp.warnings.size(), 1);
    EXPECT_EQ(ocp.warnings[0], "step 2, current: 2.5 A reaches the OCP level 2 A; OCP is on");
    EXPECT_TRUE(sequence::CheckPlan(OneStep(11.9, 1.9, 2), state).warnings.isEmpty());
}

TEST(PlanCheck, RefusesWithoutALiveLinkOrTheMaxima) {
    InstrumentState state = Reported();
    state.link = LinkState::Silent;
    EXPECT_EQ(sequence::CheckPlan(OneStep(1, 1, 2), state).refusal,
              "the link to the instrument is not live");
    state = Reported();
    state.currentMaximum.reset();
    EXPECT_EQ(sequence::CheckPlan(OneStep(1, 1, 2), state).refusal,
              "the instrument has not reported its setpoint maxima");
    Plan tooLong = OneStep(1, 1, 2);
    // Resizing with copies of the second step gives 10001 steps, one over kMaxSteps.
    tooLong.steps.resize(sequence::kMaxSteps + 1, tooLong.steps[1]);
    EXPECT_EQ(sequence::CheckPlan(tooLong, Reported()).refusal,
              "the sequence has 10001 steps, at most 10000 are allowed");
}

}  // namespace

#include "sequence/PlanPreview.h"

namespace {

TEST(PlanPreview, StepsJumpAndRampsRunStraight) {
    sequence::Plan plan;
    sequence::Step first;
    first.voltage = 5;
    first.current = 1;
    first.dwellS = 2;
    sequence::Step ramp = first;
    ramp.voltage = 10;
    ramp.dwellS = 4;
    ramp.ramp = sequence::Ramp::Linear;
    plan.steps = {first, ramp};
    // Each point reads as seconds, volts, amps: the plan starts at zero, the first step jumps to 5
    // V at 0 s and holds until 2 s, and the linear ramp reaches 10 V at 2 + 4 = 6 s.
    const std::vector<sequence::PreviewPoint> expected{{0, 0, 0}, {0, 5, 1}, {2, 5, 1}, {6, 10, 1}};
    EXPECT_EQ(sequence::PreviewPoints(plan), expected);
}

}  // namespace
