/*
 * Each counter keeps its last reading; a later reading adds the trapezoid between the two to the
 * running total. Gap, or a skip, clears the last reading, so the next reading only starts a new
 * interval.
 */
#include "history/EnergyCounters.h"

namespace history {

void EnergyCounters::Integrate(std::optional<Reading>& previous, Reading reading, double& total) {
    // An equal or earlier time adds nothing. For example, 1 A then 3 A taken 500 ms apart add (1 +
    // 3) / 2 × 500 = 1000 A·ms.
    if (previous && reading.steadyMs > previous->steadyMs) {
        total += (previous->value + reading.value) / 2.0 *
                 static_cast<double>(reading.steadyMs - previous->steadyMs);
    }
    previous = reading;
}

void EnergyCounters::AddCurrent(std::int64_t steadyMs, double amps) {
    Integrate(lastCurrent_, {steadyMs, amps}, ampMilliseconds_);
    NoteLive(steadyMs);
}

void EnergyCounters::AddPower(std::int64_t steadyMs, double watts) {
    Integrate(lastPower_, {steadyMs, watts}, wattMilliseconds_);
    NoteLive(steadyMs);
}

void EnergyCounters::NoteLive(std::int64_t steadyMs) {
    if (lastLiveMs_ && steadyMs > *lastLiveMs_) {
        elapsedMs_ += steadyMs - *lastLiveMs_;
    }
    if (!lastLiveMs_ || steadyMs > *lastLiveMs_) {
        lastLiveMs_ = steadyMs;
    }
}

void EnergyCounters::Gap() {
    lastCurrent_.reset();
    lastPower_.reset();
    lastLiveMs_.reset();
}

void EnergyCounters::Reset() {
    Gap();
    ampMilliseconds_ = 0;
    wattMilliseconds_ = 0;
    elapsedMs_ = 0;
}

}  // namespace history
