/*
 * Keeps one State per rule, matched to rules_ by index, and steps it on each live cycle.
 * CycleComplete raises an alarm on the second cycle in a row that its condition holds, and clears
 * a tell-only alarm on the first cycle it fails. LinkLive restarts every count, and Acknowledge
 * resets a raised alarm's state. Each call returns the events it produced, for the caller to act
 * on. Only SetRules resizes states_, and it keeps states_ the same length as rules_.
 */
#include "guards/AlarmJudge.h"

#include <algorithm>
#include <utility>

namespace guards {

namespace {

// Cycles in a row a condition must hold to raise its alarm.
constexpr int kCyclesToRaise = 2;

// Power leaves the switch by break and is returned after it, so every path ends on a return.
std::optional<double> ReadingFor(AlarmQuantity quantity, const CycleReadings& readings) {
    switch (quantity) {
        case AlarmQuantity::Voltage:
            return readings.voltage;
        case AlarmQuantity::Current:
            return readings.current;
        case AlarmQuantity::Power:
            break;
    }
    return readings.power;
}

}  // namespace

void AlarmJudge::SetRules(std::vector<AlarmRule> rules) {
    rules_ = std::move(rules);
    states_.assign(rules_.size(), State{});
}

std::vector<AlarmEvent> AlarmJudge::CycleComplete(const CycleReadings& readings) {
    std::vector<AlarmEvent> events;
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        const AlarmRule& rule = rules_[i];
        State& state = states_[i];
        const std::optional<double> reading = ReadingFor(rule.quantity, readings);
        if (!reading) {
            // Not judged this cycle: the next reading starts a new run.
            state.cyclesHeld = 0;
            continue;
        }
        if (rule.Holds(*reading)) {
            // The cap stops a long-held condition from growing the count. A third holding cycle
            // leaves it at 2 with raised already set, so it adds no second Raised event.
            state.cyclesHeld = std::min(state.cyclesHeld + 1, kCyclesToRaise);
            if (state.cyclesHeld >= kCyclesToRaise && !state.raised) {
                state.raised = true;
                events.push_back({AlarmEvent::Kind::Raised, i, *reading});
            }
            continue;
        }
        state.cyclesHeld = 0;
        // An output-off alarm stays raised after its condition ends, and only Acknowledge clears
        // it. Example: I>0.4:off is raised at 0.52 A; a later 0.30 A resets the count but emits
        // nothing.
        if (state.raised && !rule.switchOff) {
            state.raised = false;
            events.push_back({AlarmEvent::Kind::Cleared, i, *reading});
        }
    }
    return events;
}

std::vector<AlarmEvent> AlarmJudge::LinkLive(bool live) {
    std::vector<AlarmEvent> events;
    // live_ takes the new value, and the old one is kept. A second "not live" in a row therefore
    // finds wasLive false and does not repeat LinkLost.
    const bool wasLive = std::exchange(live_, live);
    // Becoming live emits nothing and leaves the counts alone, because they were already reset
    // when the link left Live.
    if (live) {
        return events;
    }
    for (State& state : states_) {
        state.cyclesHeld = 0;
    }
    const bool switchOffSet = std::any_of(rules_.begin(), rules_.end(),
                                          [](const AlarmRule& rule) { return rule.switchOff; });
    if (wasLive && switchOffSet) {
        events.push_back({AlarmEvent::Kind::LinkLost, 0, 0});
    }
    return events;
}

std::vector<AlarmEvent> AlarmJudge::Acknowledge(std::size_t index) {
    if (index >= states_.size() || !states_[index].raised) {
        return {};
    }
    // The count is reset along with raised, so the condition must hold on two more cycles to raise
    // the alarm again.
    states_[index] = State{};
    return {{AlarmEvent::Kind::Cleared, index, 0}};
}

std::vector<AlarmStatus> AlarmJudge::Statuses() const {
    std::vector<AlarmStatus> statuses;
    statuses.reserve(rules_.size());
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        statuses.push_back({rules_[i].Label(), states_[i].raised});
    }
    return statuses;
}

}  // namespace guards
