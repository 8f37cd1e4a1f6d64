#pragma once
// The alarms in the panel: judges each live cycle's readings (guards/AlarmJudge) and acts on
// what it decides. An alarm that switches the output off submits ":OUTP OFF" ahead of every
// command waiting in the queue; telling the operator (the window's status, the trend's
// marker, the recording's comment row, a desktop notification) is for the observers of its
// signals. With no alarm set it submits nothing and says nothing.

#include <QObject>
#include <QString>
#include <vector>

#include "guards/AlarmJudge.h"

class Session;

namespace guards {

class CycleWatch;

class AlarmWatch : public QObject {
    Q_OBJECT

  public:
    // session and cycles must outlive this object.
    AlarmWatch(Session& session, CycleWatch& cycles, QObject* parent = nullptr);

    // Replaces the alarms; none is raised afterwards.
    void SetRules(std::vector<AlarmRule> rules);
    const std::vector<AlarmRule>& Rules() const { return judge_.Rules(); }
    // Per alarm, its label ("I>0.4") and whether it is raised.
    std::vector<AlarmStatus> Statuses() const { return judge_.Statuses(); }
    // Clears a raised alarm, one that switched the output off included.
    void Acknowledge(std::size_t index);
    void AcknowledgeAll();

  signals:
    // The alarms or whether each is raised changed.
    void alarmsChanged();
    // An alarm was raised; label: its condition ("I>0.4"), message: one line for the
    // operator, e.g. "Alarm I>0.4: 0.520 A on two cycles in a row; output switched off".
    void alarmRaised(const QString& label, const QString& message);
    // The alarm label asked for the output to be switched off (after alarmRaised).
    void outputSwitchedOff(const QString& label);
    // The link stopped being live while an alarm that switches the output off is set: it
    // cannot act until the link is back.
    void armedLinkLost(const QString& message);

  private:
    void Apply(const std::vector<AlarmEvent>& events);

    Session& session_;
    AlarmJudge judge_;
};

}  // namespace guards
