#pragma once
// A history fed through a real publisher on the virtual clock, as the panel holds one.

#include "history/HistoryModel.h"
#include "platform/Clock.h"
#include "session/MeasurementSamples.h"

namespace history::testing {

struct FeedRig {
    explicit FeedRig(StoreLimits limits = {}) : model(publisher, limits) {}

    platform::VirtualClock clock;
    platform::ScopedClockOverride useClock{clock};
    samples::SamplePublisher publisher;
    HistoryModel model;
    const SampleStore& store = model.Store();
    const EnergyCounters& counters = model.Counters();
    const MarkerLog& markers = model.Markers();
};

}  // namespace history::testing
