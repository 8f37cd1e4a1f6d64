#pragma once
// Judges the alarms on the readings of polling cycles, as a pure unit told of each live
// cycle and of the link, like the link's health: no timer, no widget, no session inside.
//
// A condition raises its alarm when it held on two live cycles in a row, so one noisy
// reading raises nothing. A cycle without the reading an alarm needs, and the link leaving
// Live, start the count again: only readings taken while the picture is live are judged,
// never a stale one. An alarm that only tells clears once its condition no longer holds;
// one that switches the output off stays raised until the operator acknowledges it.

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "guards/AlarmRule.h"

namespace guards {

// The measurements read in one polling cycle while the link was live; a missing one was not
// read (or was no number) in that cycle.
struct CycleReadings {
    std::optional<double> voltage;
    std::optional<double> current;
    std::optional<double> power;
};

struct AlarmEvent {
    enum class Kind {
        Raised,    // the condition held twice in a row; reading: the second one
        Cleared,   // no longer raised (condition gone, or acknowledged)
        LinkLost,  // the link stopped being live while an output-off alarm was set
    };
    Kind kind = Kind::Raised;
    std::size_t alarm = 0;  // index into Rules(); not used for LinkLost
    double reading = 0;
};

// Per alarm: its label ("I>0.4") and whether it is raised.
struct AlarmStatus {
    QString label;
    bool raised = false;
};

class AlarmJudge {
  public:
    // Replaces the alarms; none is raised afterwards.
    void SetRules(std::vector<AlarmRule> rules);
    const std::vector<AlarmRule>& Rules() const { return rules_; }

    // A polling cycle ended while the link was live, with what it read.
    std::vector<AlarmEvent> CycleComplete(const CycleReadings& readings);
    // The link's picture is live or not. Leaving Live restarts every count, and is told when
    // an alarm that switches the output off is set.
    std::vector<AlarmEvent> LinkLive(bool live);
    // The operator acknowledges alarm index: a raised one clears (Cleared), and its condition
    // must hold twice more to raise it again.
    std::vector<AlarmEvent> Acknowledge(std::size_t index);

    bool Raised(std::size_t index) const { return states_.at(index).raised; }
    std::vector<AlarmStatus> Statuses() const;

  private:
    struct State {
        int cyclesHeld = 0;
        bool raised = false;
    };
    std::vector<AlarmRule> rules_;
    std::vector<State> states_;
    bool live_ = false;
};

}  // namespace guards
