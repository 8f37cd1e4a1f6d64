/*
 * Decides whether a plan may start, given what the instrument reported and the board limits.
 * CheckPlan runs whole-plan checks first: link live, steps present and not too many, maxima known.
 * It then walks the steps, checking range, board limits and dwell. The first failure sets the
 * refusal and returns at once, so only one reason is given. Protection levels only add warnings,
 * so a refused result may still carry warnings from the steps before the failing one.
 */
#include "sequence/PlanCheck.h"

#include "scpi/NumberText.h"

namespace sequence {

namespace {

// Steps are shown counted from 1: index 0 gives "step 1, voltage".
QString StepField(std::size_t index, const char* field) {
    return QStringLiteral("step %1, %2").arg(index + 1).arg(QLatin1String(field));
}

}  // namespace

CheckResult CheckPlan(const Plan& plan, const InstrumentState& instrument,
                      const DeviceLimits& limits) {
    CheckResult result;
    if (instrument.link != LinkState::Live) {
        result.refusal = QStringLiteral("the link to the instrument is not live");
        return result;
    }
    if (plan.steps.empty()) {
        result.refusal = QStringLiteral("the sequence has no steps");
        return result;
    }
    // This is the same kMaxSteps bound that ReadSequence enforces on a file.
    if (plan.steps.size() > kMaxSteps) {
        result.refusal = QStringLiteral("the sequence has %1 steps, at most %2 are allowed")
                             .arg(plan.steps.size())
                             .arg(kMaxSteps);
        return result;
    }
    // Without both maxima no range check is possible, so the plan is refused rather than assumed
    // to fit.
    if (!instrument.voltageMaximum || !instrument.currentMaximum) {
        result.refusal = QStringLiteral("the instrument has not reported its setpoint maxima");
        return result;
    }
    const double voltageMax = *instrument.voltageMaximum;
    const double currentMax = *instrument.currentMaximum;
    // A protection counts as on only when it is reported enabled and its level is known; an
    // unreported state is taken as off.
    const bool ovpOn = instrument.ovpEnabled.value_or(false) && instrument.ovpLevel.has_value();
    const bool ocpOn = instrument.ocpEnabled.value_or(false) && instrument.ocpLevel.has_value();
    for (std::size_t i = 0; i < plan.steps.size(); ++i) {
        const Step& step = plan.steps[i];
        // The bounds are inclusive: with a 30 V maximum, 30 V passes and 30.001 V is refused.
        if (step.voltage < 0 || step.voltage > voltageMax) {
            result.refusal =
                QStringLiteral("%1: %2 V is outside 0 to %3 V, the instrument's range")
                    .arg(StepField(i, "voltage"), NumberText(step.voltage), NumberText(voltageMax));
            return result;
        }
        if (step.current < 0 || step.current > currentMax) {
            result.refusal =
                QStringLiteral("%1: %2 A is outside 0 to %3 A, the instrument's range")
                    .arg(StepField(i, "current"), NumberText(step.current), NumberText(currentMax));
            return result;
        }
        // A ramp runs between its steps' setpoints, so steps within the limits keep it within.
        if (const std::optional<QString> breach =
                SetpointBreach(limits, step.voltage, step.current)) {
            result.refusal = QStringLiteral("step %1: %2").arg(i + 1).arg(*breach);
            return result;
        }
        // DwellMs rounds to whole milliseconds, so 0.9995 s becomes 1000 and passes, while 0.999 s
        // is refused. A step with a condition is held to this too, since its dwell is its time
        // limit.
        if (DwellMs(step) < kMinimumDwellMs) {
            result.refusal = QStringLiteral(
                                 "%1: %2 s is shorter than %3 s, the time a setting takes to be "
                                 "confirmed")
                                 .arg(StepField(i, "dwell"), NumberText(step.dwellS),
                                      NumberText(static_cast<double>(kMinimumDwellMs) / 1000.0));
            return result;
        }
        // ">=": a step exactly at the OVP level warns as well. Warnings never stop the loop, so
        // every step reaching a level is listed.
        if (ovpOn && step.voltage >= *instrument.ovpLevel) {
            result.warnings << QStringLiteral("%1: %2 V reaches the OVP level %3 V; OVP is on")
                                   .arg(StepField(i, "voltage"), NumberText(step.voltage),
                                        NumberText(*instrument.ovpLevel));
        }
        if (ocpOn && step.current >= *instrument.ocpLevel) {
            result.warnings << QStringLiteral("%1: %2 A reaches the OCP level %3 A; OCP is on")
                                   .arg(StepField(i, "current"), NumberText(step.current),
                                        NumberText(*instrument.ocpLevel));
        }
    }
    return result;
}

}  // namespace sequence
