/*
 * Turns one MetricsSnapshot into the Prometheus families a scrape returns. BuildFamilies fills a
 * local Families accumulator in a fixed order. Its helpers Gauge, Flag, PerProtection and Counter
 * all go through Add, which drops a family that has no samples, so an unknown value yields no
 * family instead of an empty one. Identity, link state and the counters are emitted on every call;
 * readings, setpoints, protections, output and alarms only while the link is Live; the step only
 * while a sequence runs. Nothing is kept between calls.
 */
#include "metrics/MetricFamilies.h"

#include <array>
#include <string>

#include "session/LinkHealth.h"

namespace metrics {
namespace {

using prometheus::ClientMetric;
using prometheus::MetricFamily;
using prometheus::MetricType;

// Turns hours into seconds for the counters: 0.5 Wh becomes 0.5 × 3600 = 1800 J, and 0.2 Ah
// becomes 720 C.
constexpr double kSecondsPerHour = 3600.0;

// Every state listed here gets its own psu_link_state series, in this order. A state not in the
// list gets no series.
constexpr std::array kLinkStates = {LinkState::Live, LinkState::Silent, LinkState::Unreadable,
                                    LinkState::Late, LinkState::Lost,   LinkState::Disconnected};

// Only the counter or the gauge field is filled, chosen by type, so the type passed here must
// match the type of the family the sample goes into.
ClientMetric Sample(double value, MetricType type, std::vector<ClientMetric::Label> labels = {}) {
    ClientMetric metric;
    metric.label = std::move(labels);
    if (type == MetricType::Counter) {
        metric.counter.value = value;
    } else {
        metric.gauge.value = value;
    }
    return metric;
}

// Collects families for a single BuildFamilies call. Take hands them over, so each scrape builds a
// new accumulator.
class Families {
  public:
    void Add(const char* name, const char* help, MetricType type,
             std::vector<ClientMetric> samples) {
        // An absent optional, no reported protection or an empty alarm list leaves samples empty,
        // and then the metric is left out entirely.
        if (!samples.empty()) {
            families_.push_back(MetricFamily{name, help, type, std::move(samples)});
        }
    }
    // An empty optional adds nothing, so a value the instrument has not reported never appears as
    // 0.
    void Gauge(const char* name, const char* help, const std::optional<double>& value) {
        if (value) {
            Add(name, help, MetricType::Gauge, {Sample(*value, MetricType::Gauge)});
        }
    }
    // Turns true into 1.0 and false into 0.0; an unknown flag is left out like an unknown gauge.
    void Flag(const char* name, const char* help, const std::optional<bool>& value) {
        if (value) {
            Gauge(name, help, *value ? 1.0 : 0.0);
        }
    }
    // One series per protection, of those the instrument reported.
    void PerProtection(const char* name, const char* help, const std::optional<bool>& ovp,
                       const std::optional<bool>& ocp) {
        // Builds one family with up to two series, labelled protection="ovp" and protection="ocp".
        std::vector<ClientMetric> samples;
        if (ovp) {
            samples.push_back(Sample(*ovp ? 1 : 0, MetricType::Gauge, {{"protection", "ovp"}}));
        }
        if (ocp) {
            samples.push_back(Sample(*ocp ? 1 : 0, MetricType::Gauge, {{"protection", "ocp"}}));
        }
        Add(name, help, MetricType::Gauge, std::move(samples));
    }
    void Counter(const char* name, const char* help, double value) {
        Add(name, help, MetricType::Counter, {Sample(value, MetricType::Counter)});
    }
    // Moves the list out, leaving families_ moved-from; it is called once, at the end of
    // BuildFamilies.
    std::vector<MetricFamily> Take() { return std::move(families_); }

  private:
    std::vector<MetricFamily> families_;
};

// Keeps only the number from a measurement and passes absence through unchanged.
std::optional<double> Measured(const std::optional<MeasuredValue>& value) {
    return value ? std::optional<double>(value->value) : std::nullopt;
}

// trimmed() strips leading and trailing whitespace, including the line end a reply carries; an
// unknown text becomes an empty label.
std::string WithoutLineEnd(const std::optional<QString>& text) {
    return text ? text->trimmed().toStdString() : std::string();
}

}  // namespace

std::vector<MetricFamily> BuildFamilies(const MetricsSnapshot& snapshot) {
    const InstrumentState& state = snapshot.instrument;
    // This one test decides whether any instrument value is exported below.
    const bool live = state.link == LinkState::Live;
    Families out;

    // The value is always 1 and the identity is carried in the labels; it is sent even when the
    // link is down, with empty labels for texts never read.
    out.Add("psu_info", "The instrument's identification and SCPI version and the serial port",
            MetricType::Gauge,
            {Sample(1, MetricType::Gauge,
                    {{"identification", WithoutLineEnd(state.identification)},
                     {"port", snapshot.port},
                     {"scpi_version", WithoutLineEnd(state.scpiVersion)}})});
    // A plain double is always present here, so this family is emitted on every scrape.
    out.Gauge("psu_link_up", "1 while the instrument's replies come in and can be read, else 0",
              live ? 1.0 : 0.0);
    std::vector<ClientMetric> states;
    states.reserve(kLinkStates.size());
    // With the link Late, the Late series is 1 and the other five are 0.
    for (const LinkState each : kLinkStates) {
        states.push_back(Sample(each == state.link ? 1 : 0, MetricType::Gauge,
                                {{"state", std::string(LinkStateName(each))}}));
    }
    out.Add("psu_link_state", "The link's state: 1 for the present state, 0 for the others",
            MetricType::Gauge, std::move(states));

    // Readings and settings held in the state are exported only while Live, so a value from before
    // a loss never reaches a scrape.
    if (live) {
        out.Gauge("psu_voltage_volts", "Measured output voltage", Measured(state.voltage));
        out.Gauge("psu_current_amperes", "Measured output current", Measured(state.current));
        out.Gauge("psu_power_watts", "Measured output power", Measured(state.power));
        out.Gauge("psu_voltage_setpoint_volts", "Voltage setpoint", state.voltageSetpoint);
        out.Gauge("psu_current_setpoint_amperes", "Current setpoint (limit)",
                  state.currentSetpoint);
        out.Gauge("psu_voltage_maximum_volts", "Highest voltage setpoint the instrument allows",
                  state.voltageMaximum);
        out.Gauge("psu_current_maximum_amperes", "Highest current setpoint the instrument allows",
                  state.currentMaximum);
        out.Gauge("psu_ovp_level_volts", "Over-voltage protection level", state.ovpLevel);
        out.Gauge("psu_ocp_level_amperes", "Over-current protection level", state.ocpLevel);
        out.PerProtection("psu_protection_enabled", "1 while the protection is switched on",
                          state.ovpEnabled, state.ocpEnabled);
        out.PerProtection("psu_protection_tripped",
                          "1 while the protection has tripped (latched until cleared)",
                          state.ovpTripped, state.ocpTripped);
        out.Flag("psu_output_enabled", "1 while the output is switched on", state.outputOn);
        // One series per alarm, labelled by its label; with no alarms, Add skips the family.
        std::vector<ClientMetric> alarms;
        for (const AlarmState& alarm : snapshot.alarms) {
            alarms.push_back(
                Sample(alarm.raised ? 1 : 0, MetricType::Gauge, {{"alarm", alarm.label}}));
        }
        out.Add("psu_alarm_active", "1 while the alarm is raised", MetricType::Gauge,
                std::move(alarms));
    }
    if (snapshot.sequenceStep) {
        out.Gauge("psu_sequence_step", "The running sequence's step, from 1",
                  static_cast<double>(*snapshot.sequenceStep));
    }

    // Counters are exported whatever the link's state, since they keep counting across losses.
    out.Counter("psu_energy_joules_total",
                "Energy delivered since the counters were last reset, from the measured power",
                snapshot.energyWattHours * kSecondsPerHour);
    out.Counter("psu_charge_coulombs_total",
                "Charge delivered since the counters were last reset, from the measured current",
                snapshot.chargeAmpereHours * kSecondsPerHour);
    // The totals are integers; casting to double keeps them exact only up to 2^53.
    out.Counter("psu_replies_total", "Replies read from the instrument",
                static_cast<double>(snapshot.totals.replies));
    out.Counter("psu_unreadable_replies_total",
                "Replies not in the form their query expects or holding foreign bytes",
                static_cast<double>(snapshot.totals.unreadable));
    out.Counter("psu_late_replies_dropped_total",
                "Replies that came after the next command had gone out, dropped",
                static_cast<double>(snapshot.totals.lateDropped));
    out.Counter("psu_link_losses_total", "Times the serial line was lost",
                static_cast<double>(snapshot.totals.losses));
    return out.Take();
}

}  // namespace metrics
