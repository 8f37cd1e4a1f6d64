#pragma once
// A trend history fed through a real publisher on the virtual clock, as the trend window
// holds one: the store, the counters and the markers behind a sample feed.

#include "platform/Clock.h"
#include "session/MeasurementSamples.h"
#include "trend/EnergyCounters.h"
#include "trend/MarkerLog.h"
#include "trend/SampleFeed.h"
#include "trend/SampleStore.h"

namespace trend::testing {

struct FeedRig {
    explicit FeedRig(StoreLimits limits = {}) : store(limits) { publisher.AddObserver(&feed); }
    ~FeedRig() { publisher.RemoveObserver(&feed); }
    FeedRig(const FeedRig&) = delete;
    FeedRig& operator=(const FeedRig&) = delete;

    platform::VirtualClock clock;
    platform::ScopedClockOverride useClock{clock};
    samples::SamplePublisher publisher;
    SampleStore store;
    EnergyCounters counters;
    MarkerLog markers;
    SampleFeed feed{store, counters, markers};
};

}  // namespace trend::testing
