#pragma once
// Follows the session and hands on the measurements of each polling cycle that ran wholly
// while the link was live: a reading counts only for the cycle it was read in, and a cycle
// the link stopped being live in is never handed on, so nothing judged from it (alarms, the
// regulation mode) looks at a stale picture.

#include <QObject>

#include "guards/AlarmJudge.h"
#include "scpi/CommandId.h"
#include "session/LinkHealth.h"

class Session;

namespace guards {

class CycleWatch : public QObject {
    Q_OBJECT

  public:
    // session must outlive this object.
    explicit CycleWatch(Session& session, QObject* parent = nullptr);

    bool Live() const { return live_; }

  signals:
    // A live polling cycle ended with these readings.
    void liveCycle(const guards::CycleReadings& readings);
    // The picture became live, or stopped being live.
    void liveChanged(bool live);

  private:
    void ReplyApplied(CommandId id, ReplyReading reading);
    void CycleComplete();
    void LinkChanged(bool live);

    Session& session_;
    CycleReadings readings_;
    bool live_ = false;
    // Whether the cycle in progress began while live: a cycle half before the link became
    // live is not handed on.
    bool cycleLive_ = false;
};

}  // namespace guards
