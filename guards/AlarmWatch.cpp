/*
 * Passes CycleWatch's live cycles and liveness changes to the AlarmJudge. Apply turns the events
 * the judge returns into signals. For an output-off alarm it also submits OUTP OFF at the front of
 * the session's queue. Cleared events only lead to alarmsChanged, after which observers read
 * Statuses.
 */
#include "guards/AlarmWatch.h"

#include <utility>

#include "guards/CycleWatch.h"
#include "session/Session.h"

namespace guards {

AlarmWatch::AlarmWatch(Session& session, CycleWatch& cycles, QObject* parent)
    : QObject(parent), session_(session) {
    connect(&cycles, &CycleWatch::liveCycle, this,
            [this](const CycleReadings& readings) { Apply(judge_.CycleComplete(readings)); });
    connect(&cycles, &CycleWatch::liveChanged, this,
            [this](bool live) { Apply(judge_.LinkLive(live)); });
    // This syncs the judge's liveness without Apply. No rules are set yet, so the call returns no
    // events.
    judge_.LinkLive(cycles.Live());
}

void AlarmWatch::SetRules(std::vector<AlarmRule> rules) {
    judge_.SetRules(std::move(rules));
    emit alarmsChanged();
}

void AlarmWatch::Acknowledge(std::size_t index) {
    Apply(judge_.Acknowledge(index));
}

void AlarmWatch::AcknowledgeAll() {
    // Acknowledge skips alarms that are not raised. Each alarm it does clear emits its own
    // alarmsChanged.
    for (std::size_t i = 0; i < judge_.Rules().size(); ++i) {
        Acknowledge(i);
    }
}

void AlarmWatch::Apply(const std::vector<AlarmEvent>& events) {
    for (const AlarmEvent& event : events) {
        if (event.kind == AlarmEvent::Kind::LinkLost) {
            emit armedLinkLost(QStringLiteral(
                "Alarms: the link is not live; an alarm that switches the output off cannot act"));
            continue;
        }
        if (event.kind == AlarmEvent::Kind::Cleared) {
            continue;
        }
        // event.alarm indexes the rules the judge holds now. Events are applied as soon as they
        // are returned, so no SetRules can come between.
        const AlarmRule& rule = judge_.Rules()[event.alarm];
        QString message = QStringLiteral("Alarm %1: %2 %3 on two cycles in a row")
                              .arg(rule.Label(), QString::number(event.reading, 'f', 3),
                                   QuantityUnit(rule.quantity));
        if (rule.switchOff) {
            // Ahead of everything waiting: a queue of the operator's or a script's settings
            // must not delay it.
            session_.Submit(RequestOrigin::Alarm, cmd::Outp, QStringLiteral("OFF"),
                            QueuePlace::Front);
            message += QStringLiteral("; output switched off");
        }
        emit alarmRaised(rule.Label(), message);
        if (rule.switchOff) {
            emit outputSwitchedOff(rule.Label());
        }
    }
    // One alarmsChanged per batch of events, even when the batch holds only Cleared events.
    if (!events.empty()) {
        emit alarmsChanged();
    }
}

}  // namespace guards
