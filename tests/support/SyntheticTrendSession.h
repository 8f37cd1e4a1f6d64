#pragma once
// Plays a made-up bench session into a sample publisher on the virtual clock, cycle by
// cycle as the dispatcher would (voltage, current, power, then the cycle's end), with a
// little measurement noise and polling cycles of uneven length, for the trend's tests, its
// benchmark and its gallery.

#include <cstdint>
#include <random>

#include "platform/Clock.h"
#include "session/LinkHealth.h"
#include "session/MeasurementSamples.h"

namespace test_support {

class SyntheticTrendSession {
  public:
    SyntheticTrendSession(samples::SamplePublisher& publisher, platform::VirtualClock& clock)
        : publisher_(publisher), clock_(clock), startWallMs_(clock.wallMs()) {}

    // One polling cycle measuring about this much, then the time to the next cycle.
    void Cycle(double volts, double amps) {
        const double v = volts + Noise(0.002);
        const double i = amps > 0 ? amps + Noise(0.001) : 0.0;
        publisher_.Publish(samples::Quantity::Voltage, v);
        clock_.advance(40);
        publisher_.Publish(samples::Quantity::Current, i);
        clock_.advance(40);
        publisher_.Publish(samples::Quantity::Power, v * i);
        publisher_.CycleComplete();
        clock_.advance(cycleMs_(random_));
    }
    // Cycles for a while at one operating point.
    void Hold(double volts, double amps, std::int64_t durationMs) {
        const std::int64_t until = elapsedMs() + durationMs;
        while (elapsedMs() < until) {
            Cycle(volts, amps);
        }
    }
    void State(samples::Quantity quantity, double value) { publisher_.Publish(quantity, value); }
    // The link is down for a while, then live again.
    void Outage(LinkState state, std::uint32_t durationMs) {
        publisher_.LinkStateChanged(state);
        clock_.advance(durationMs);
        publisher_.LinkStateChanged(LinkState::Live);
    }
    std::int64_t elapsedMs() { return clock_.wallMs() - startWallMs_; }

  private:
    double Noise(double amplitude) { return amplitude * noise_(random_); }

    samples::SamplePublisher& publisher_;
    platform::VirtualClock& clock_;
    std::mt19937 random_{20260101};
    std::uniform_real_distribution<double> noise_{-1.0, 1.0};
    // The polling cycle takes between 0.3 and 1.2 s, mostly near 0.9 s.
    std::uniform_int_distribution<std::uint32_t> cycleMs_{220, 1120};
    std::int64_t startWallMs_;
};

}  // namespace test_support
