#include "trend/SampleFeed.h"

namespace trend {

SampleFeed::SampleFeed(SampleStore& store, EnergyCounters& counters, MarkerLog& markers,
                       QObject* parent)
    : QObject(parent), store_(store), counters_(counters), markers_(markers) {}

void SampleFeed::OnSample(const samples::Sample& sample) {
    const std::int64_t t = sample.time.steadyMs;
    if (const auto series = SeriesFor(sample.quantity)) {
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
    store_.NoteTime(sample.time);
    counters_.NoteLive(t);
    markers_.Note(sample.quantity, sample.value, t);
}

void SampleFeed::OnGap(samples::GapReason reason, samples::SampleTime time) {
    store_.MarkGap(time, reason);
    counters_.Gap();
    emit historyChanged();
}

void SampleFeed::OnCycleComplete(samples::SampleTime time) {
    counters_.NoteLive(time.steadyMs);
    emit historyChanged();
}

}  // namespace trend
