#pragma once
// Takes the session's samples into the trend's history: measurements into the store and the
// counters, states and setpoints into the store's cycle log and the markers, cycle ends and
// gaps into all of them. A measurement that is not a reading (cycles/CycleValues.h) is
// missing for its cycle: its line breaks there and the counter that needs it skips the
// cycle. Tells the chart once per polling cycle (and at a gap) that there is something new
// to draw, rather than per value.

#include <QObject>

#include "session/MeasurementSamples.h"
#include "trend/EnergyCounters.h"
#include "trend/MarkerLog.h"
#include "trend/SampleStore.h"

namespace trend {

class SampleFeed : public QObject, public samples::SampleObserver {
    Q_OBJECT
  public:
    SampleFeed(SampleStore& store, EnergyCounters& counters, MarkerLog& markers,
               QObject* parent = nullptr);

    void OnSample(const samples::Sample& sample) override;
    void OnGap(samples::GapReason reason, samples::SampleTime time) override;
    void OnCycleComplete(samples::SampleTime time) override;

  signals:
    void historyChanged();

  private:
    SampleStore& store_;
    EnergyCounters& counters_;
    MarkerLog& markers_;
};

}  // namespace trend
