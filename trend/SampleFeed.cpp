/*
 * Routes each sample by whether its quantity maps to a series: series values go to the store and
 * the counters, other quantities go to the store's state record and the marker log. Only the gap
 * and cycle-end handlers emit historyChanged, so one signal follows a whole cycle's samples.
 */
#include "trend/SampleFeed.h"

#include "cycles/CycleValues.h"
#include "session/ReplyForms.h"

namespace trend {

SampleFeed::SampleFeed(SampleStore& store, EnergyCounters& counters, MarkerLog& markers,
                       QObject* parent)
    : QObject(parent), store_(store), counters_(counters), markers_(markers) {}

void SampleFeed::OnSample(const samples::Sample& sample) {
    const std::int64_t t = sample.time.steadyMs;
    // Used on both paths below: a value that is not a reading never reaches a series or the marker
    // log, but its time is still noted as live with the counters.
    const bool reading = IsMeasuredValue(sample.value);
    if (const auto series = SeriesFor(sample.quantity)) {
        if (!reading) {
            // Missing for this cycle: the cycle's end breaks the line.
            counters_.NoteLive(t);
            return;
        }
        store_.Append(*series, sample.time, static_cast<float>(sample.value));
        // Only current and power hand their values to the counters; a voltage value only marks
        // time t as live.
        if (*series == Series::Current) {
            counters_.AddCurrent(t, sample.value);
        } else if (*series == Series::Power) {
            counters_.AddPower(t, sample.value);
        } else {
            counters_.NoteLive(t);
        }
        return;
    }
    store_.NoteState(sample.quantity, reading ? std::optional(sample.value) : std::nullopt,
                     sample.time);
    counters_.NoteLive(t);
    if (reading) {
        markers_.Note(sample.quantity, sample.value, t);
    }
}

void SampleFeed::OnGap(samples::GapReason reason, samples::SampleTime time) {
    store_.MarkGap(time, reason);
    counters_.Gap();
    emit historyChanged();
}

void SampleFeed::OnCycleComplete(samples::SampleTime time) {
    // EndCycle reports, by series index, which series got no value this cycle, and the matching
    // counter is told to skip it.
    const auto missing = store_.EndCycle(time);
    if (missing[IndexOf(Series::Current)]) {
        counters_.SkipCurrent();
    }
    if (missing[IndexOf(Series::Power)]) {
        counters_.SkipPower();
    }
    counters_.NoteLive(time.steadyMs);
    emit historyChanged();
}

}  // namespace trend
