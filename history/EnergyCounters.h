#pragma once
// Charge and energy delivered since the operator last reset them, integrated by the
// trapezoid rule over the times the samples were really taken, and the live time they cover.
// Charge is the measured current integrated, energy the measured power (the voltage enters
// neither). The interval across a gap counts nothing: what flowed while the link was down is
// unknown; nor does one across a cycle that lacked the reading a counter integrates.

#include <cstdint>
#include <optional>

namespace history {

class EnergyCounters {
  public:
    void AddCurrent(std::int64_t steadyMs, double amps);
    void AddPower(std::int64_t steadyMs, double watts);
    // A cycle ended without a current (power) reading: charge (energy) starts again from the
    // next one.
    void SkipCurrent() { lastCurrent_.reset(); }
    void SkipPower() { lastPower_.reset(); }
    // The link was live at this time (any sample or cycle end), for the elapsed time.
    void NoteLive(std::int64_t steadyMs);
    void Gap();
    // Starts again from zero; the next samples start the integration.
    void Reset();

    double ChargeAh() const { return ampMilliseconds_ / kMsPerHour; }
    double EnergyWh() const { return wattMilliseconds_ / kMsPerHour; }
    // Live time since the reset: the time between the first and the last moment the link was
    // seen live in each stretch without a gap, summed. The time a gap lasts is not in it, so
    // charge over elapsed time is the mean current while the output was watched.
    std::int64_t ElapsedMs() const { return elapsedMs_; }

  private:
    struct Reading {
        std::int64_t steadyMs;
        double value;
    };
    static constexpr double kMsPerHour = 3'600'000.0;
    static void Integrate(std::optional<Reading>& previous, Reading reading, double& total);

    std::optional<Reading> lastCurrent_;
    std::optional<Reading> lastPower_;
    std::optional<std::int64_t> lastLiveMs_;
    double ampMilliseconds_ = 0;
    double wattMilliseconds_ = 0;
    std::int64_t elapsedMs_ = 0;
};

}  // namespace history
