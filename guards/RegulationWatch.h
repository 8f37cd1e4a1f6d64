#pragma once
// The supply's regulation mode as the panel follows it: judged (session/RegulationMode.h)
// at the end of each live polling cycle from that cycle's measurements and the reported
// output state and setpoints, Unknown as soon as the link stops being live. Tells only
// changes.

#include <QObject>

#include "session/RegulationMode.h"

class Session;

namespace guards {

class CycleWatch;
struct CycleReadings;

class RegulationWatch : public QObject {
    Q_OBJECT

  public:
    // session and cycles must outlive this object.
    RegulationWatch(const Session& session, CycleWatch& cycles, QObject* parent = nullptr);

    RegulationMode Mode() const { return mode_; }

  signals:
    void regulationChanged(RegulationMode mode);

  private:
    void Judge(const CycleReadings& readings);
    void Show(RegulationMode mode);

    const Session& session_;
    RegulationMode mode_ = RegulationMode::Unknown;
};

}  // namespace guards
