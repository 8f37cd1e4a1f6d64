/*
 * Remembers the latest value of each quantity and passes values, cycle ends and gaps to the
 * registered observers only while the link is live. LinkStateChanged sets that flag from the
 * link's state: leaving Live tells every observer of one gap, and coming back replays the
 * remembered states and setpoints through Publish. The free functions map a state to its gap
 * reason and text, and empty the measurements.
 */
#include "session/MeasurementSamples.h"

#include <algorithm>

#include "platform/Clock.h"

namespace samples {

std::string_view GapReasonText(GapReason reason) {
    switch (reason) {
        case GapReason::Disconnected:
            return "disconnected";
        case GapReason::Silent:
            return "no reply from instrument";
        case GapReason::Unreadable:
            return "replies unreadable";
        case GapReason::Late:
            return "instrument answers late";
        case GapReason::Lost:
            return "connection lost";
    }
    return "link not live";
}

void ForgetMeasurements(QuantityValues& values) {
    for (std::size_t i = 0; i < kQuantityCount; ++i) {
        if (IsMeasurement(static_cast<Quantity>(i))) {
            values[i].reset();
        }
    }
}

GapReason GapReasonFor(LinkState state) {
    switch (state) {
        case LinkState::Silent:
            return GapReason::Silent;
        case LinkState::Unreadable:
            return GapReason::Unreadable;
        case LinkState::Late:
            return GapReason::Late;
        case LinkState::Lost:
            return GapReason::Lost;
        case LinkState::Disconnected:
        case LinkState::Live:
            break;
    }
    // Live also lands here, but LinkStateChanged asks only for states that are not live.
    return GapReason::Disconnected;
}

void SamplePublisher::AddObserver(SampleObserver* observer) {
    // Adding an observer twice is ignored, so it is never told twice.
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
        observers_.push_back(observer);
    }
}

void SamplePublisher::RemoveObserver(SampleObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

SampleTime SamplePublisher::Now() {
    return {steady_.Advance(platform::GetTickCount()), platform::WallClockMs()};
}

void SamplePublisher::Publish(Quantity quantity, double value) {
    // Stored even while not live, so a return to Live can replay it.
    latest_[IndexOf(quantity)] = value;
    if (!live_ || observers_.empty()) {
        return;
    }
    const Sample sample{quantity, value, Now()};
    // A copy: an observer may remove itself while it is told.
    for (SampleObserver* observer : std::vector(observers_)) {
        observer->OnSample(sample);
    }
}

void SamplePublisher::CycleComplete() {
    if (!live_ || observers_.empty()) {
        return;
    }
    const SampleTime time = Now();
    for (SampleObserver* observer : std::vector(observers_)) {
        observer->OnCycleComplete(time);
    }
}

void SamplePublisher::LinkStateChanged(LinkState state) {
    const bool live = state == LinkState::Live;
    // Moving between two states that are not live sends no second gap: Silent then Lost reports
    // only Silent.
    if (live == live_) {
        return;
    }
    live_ = live;
    if (!live) {
        const SampleTime time = Now();
        for (SampleObserver* observer : std::vector(observers_)) {
            observer->OnGap(GapReasonFor(state), time);
        }
        // The next connect may reach another instrument; it reports its own state.
        if (state == LinkState::Disconnected) {
            // Only a disconnect empties everything; after Silent or Lost the states and setpoints
            // are kept for the replay.
            latest_.fill(std::nullopt);
        }
        return;
    }
    // Measurements from before the gap are not what the instrument measures now.
    ForgetMeasurements(latest_);
    // live_ is already true, so each Publish reaches the observers: with OutputOn and
    // VoltageSetpoint known, those two go out, while Voltage waits for a reading.
    for (std::size_t i = 0; i < kQuantityCount; ++i) {
        if (latest_[i]) {
            Publish(static_cast<Quantity>(i), *latest_[i]);
        }
    }
}

}  // namespace samples
