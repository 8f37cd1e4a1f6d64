/*
 * Routes each published sample by kind. Readings of voltage, current and power go into the store,
 * and current and power also go into the counters; states and setpoints go into the cycle log and
 * the marker log. Gaps and cycle ends reach the store and the counters and then emit a signal.
 * Every sample marks the link live.
 */
#include "history/HistoryModel.h"

#include <utility>

#include "session/ReplyForms.h"

namespace history {

HistoryModel::HistoryModel(samples::SamplePublisher& publisher, StoreLimits limits, QObject* parent)
    : QObject(parent), publisher_(publisher), store_(limits) {
    publisher_.AddObserver(this);
}

HistoryModel::~HistoryModel() {
    publisher_.RemoveObserver(this);
}

void HistoryModel::AddMarker(std::string text) {
    AddMarker(std::move(text), publisher_.Now());
}

void HistoryModel::AddMarker(std::string text, samples::SampleTime time) {
    // A note may come before any sample: its wall-clock time must be known all the same.
    store_.NoteMoment(time);
    emit markerAdded(markers_.AddNote(std::move(text), time.steadyMs));
}

void HistoryModel::ResetCounters() {
    counters_.Reset();
    emit countersReset();
}

void HistoryModel::OnSample(const samples::Sample& sample) {
    const std::int64_t t = sample.time.steadyMs;
    const bool reading = IsMeasuredValue(sample.value);
    // Only voltage, current and power have a series; anything else is a state or a setpoint.
    if (const auto series = SeriesFor(sample.quantity)) {
        if (!reading) {
            // Missing for this cycle: the cycle's end breaks the line.
            counters_.NoteLive(t);
            return;
        }
        store_.Append(*series, sample.time, static_cast<float>(sample.value));
        if (*series == Series::Current) {
            counters_.AddCurrent(t, sample.value);
        } else if (*series == Series::Power) {
            counters_.AddPower(t, sample.value);
        } else {
            counters_.NoteLive(t);
        }
        return;
    }
    // A state that is not a reading is stored as unknown but makes no marker.
    store_.NoteState(sample.quantity, reading ? std::optional(sample.value) : std::nullopt,
                     sample.time);
    counters_.NoteLive(t);
    if (reading) {
        if (const Marker* marker = markers_.Note(sample.quantity, sample.value, t)) {
            emit markerAdded(*marker);
        }
    }
}

void HistoryModel::OnGap(samples::GapReason reason, samples::SampleTime time) {
    store_.MarkGap(time, reason);
    counters_.Gap();
    emit gapMarked(reason, time);
}

void HistoryModel::OnCycleComplete(samples::SampleTime time) {
    const auto missing = store_.EndCycle(time);
    // A missing current or power clears that counter's last reading, so no trapezoid spans the
    // cycle that lacked it.
    if (missing[IndexOf(Series::Current)]) {
        counters_.SkipCurrent();
    }
    if (missing[IndexOf(Series::Power)]) {
        counters_.SkipPower();
    }
    counters_.NoteLive(time.steadyMs);
    emit cycleCompleted(time);
}

}  // namespace history
