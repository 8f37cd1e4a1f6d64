#pragma once
// The panel's history of what the instrument measured: the samples with their gaps and
// polling cycles (for the chart and the CSV export), the charge and energy counters and the
// markers. It lives apart from any window, so the trend window only shows it and may be
// closed and made again, and features without a window (a sequencer marking its steps) add
// to it. It observes the session's samples from construction until it goes, and says what
// changed through its signals.
//
// Measurements go into the store and the counters, states and setpoints into the store's
// cycle log and the markers, cycle ends and gaps into all of them. A measurement that is not
// a reading (cycles/CycleValues.h) is missing for its cycle: its line breaks there and the
// counter that needs it skips the cycle.

#include <QObject>
#include <string>

#include "history/EnergyCounters.h"
#include "history/MarkerLog.h"
#include "history/SampleStore.h"
#include "session/MeasurementSamples.h"

namespace history {

class HistoryModel : public QObject, private samples::SampleObserver {
    Q_OBJECT
  public:
    // The publisher must outlive the model.
    explicit HistoryModel(samples::SamplePublisher& publisher, StoreLimits limits = {},
                          QObject* parent = nullptr);
    ~HistoryModel() override;

    // The samples, the gaps and the polling cycles with the states in force.
    const SampleStore& Store() const { return store_; }
    const EnergyCounters& Counters() const { return counters_; }
    const MarkerLog& Markers() const { return markers_; }

    // A note on the history at this moment, on the samples' clock (now when not given); the
    // trend window shows it as a marker labelled with the text.
    void AddMarker(std::string text);
    void AddMarker(std::string text, samples::SampleTime time);
    // Charge, energy and live time start again from zero.
    void ResetCounters();

  signals:
    // Once a polling cycle and once a gap rather than once a value: what shows the history
    // draws whole cycles, and a signal per value would cost the dispatcher for nothing.
    void cycleCompleted(samples::SampleTime time);
    void gapMarked(samples::GapReason reason, samples::SampleTime time);
    void markerAdded(const history::Marker& marker);
    void countersReset();

  private:
    void OnSample(const samples::Sample& sample) override;
    void OnGap(samples::GapReason reason, samples::SampleTime time) override;
    void OnCycleComplete(samples::SampleTime time) override;

    samples::SamplePublisher& publisher_;
    SampleStore store_;
    EnergyCounters counters_;
    MarkerLog markers_;
};

}  // namespace history
