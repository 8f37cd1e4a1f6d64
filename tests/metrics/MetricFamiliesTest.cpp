/*
 * Turns a metrics snapshot into Prometheus metric families and checks them. The tests cover which
 * families appear for each link state and with fields the instrument has not reported, values
 * converted to base units, and labels per protection and per alarm. They also check that the
 * collector keeps alarms set apart from snapshot updates and that label values are escaped in the
 * text exposition. Two helpers flatten families into a set of names and a map from "name{labels}"
 * to value, so each check is a plain lookup.
 */
#include <gtest/gtest.h>
#include <prometheus/text_serializer.h>

#include <map>
#include <set>
#include <string>

#include "metrics/MetricFamilies.h"
#include "metrics/MetricsCollector.h"
#include "tests/metrics/FullSnapshot.h"

namespace {

using metrics::BuildFamilies;
using metrics_test::FullSnapshot;

// Every series as "name{label=value,...}" -> value.
std::map<std::string, double> Series(const std::vector<prometheus::MetricFamily>& families) {
    // Labels are joined in the order the metric holds them, so a key must list them in that order.
    // Counter families give counter.value and every other type gives gauge.value. A later series
    // with the same key replaces the earlier one. Each family must also carry help text.
    std::map<std::string, double> series;
    for (const auto& family : families) {
        EXPECT_FALSE(family.help.empty()) << family.name;
        for (const auto& metric : family.metric) {
            std::string labels;
            for (const auto& label : metric.label) {
                labels += (labels.empty() ? "" : ",") + label.name + "=" + label.value;
            }
            const std::string key = labels.empty() ? family.name : family.name + "{" + labels + "}";
            series[key] = family.type == prometheus::MetricType::Counter ? metric.counter.value
                                                                         : metric.gauge.value;
        }
    }
    return series;
}

// Keeps family names only, so a family counts once however many labelled series it holds.
std::set<std::string> Names(const std::vector<prometheus::MetricFamily>& families) {
    std::set<std::string> names;
    for (const auto& family : families) {
        names.insert(family.name);
    }
    return names;
}

// Measurement and state gauges: present only while the link is live.
const std::set<std::string> kLiveOnly = {
    "psu_voltage_volts",
    "psu_current_amperes",
    "psu_power_watts",
    "psu_voltage_setpoint_volts",
    "psu_current_setpoint_amperes",
    "psu_voltage_maximum_volts",
    "psu_current_maximum_amperes",
    "psu_ovp_level_volts",
    "psu_ocp_level_amperes",
    "psu_protection_enabled",
    "psu_protection_tripped",
    "psu_output_enabled",
    "psu_alarm_active",
};
// Present whatever the link: identity, link, counters, and the step while a run goes.
const std::set<std::string> kAlways = {
    "psu_info",
    "psu_link_up",
    "psu_link_state",
    "psu_energy_joules_total",
    "psu_charge_coulombs_total",
    "psu_replies_total",
    "psu_unreadable_replies_total",
    "psu_late_replies_dropped_total",
    "psu_link_losses_total",
    "psu_sequence_step",
};

// Every case uses the full snapshot with only the link state changed, so a family missing from a
// non-live case is missing because of the state and not for lack of data.
TEST(MetricFamiliesTest, OnlyALiveLinkExportsMeasurementsAndStates) {
    const struct {
        LinkState state;
        const char* label;
    } cases[] = {
        {LinkState::Live, "live"},
        {LinkState::Silent, "silent"},
        {LinkState::Unreadable, "unreadable"},
        {LinkState::Late, "late"},
        {LinkState::Lost, "lost"},
        {LinkState::Disconnected, "disconnected"},
    };
    for (const auto& c : cases) {
        const auto families = BuildFamilies(FullSnapshot(c.state));
        const auto names = Names(families);
        const auto series = Series(families);
        const bool live = c.state == LinkState::Live;
        for (const std::string& name : kLiveOnly) {
            EXPECT_EQ(names.count(name), live ? 1u : 0u) << name << " in " << c.label;
        }
        for (const std::string& name : kAlways) {
            EXPECT_EQ(names.count(name), 1u) << name << " in " << c.label;
        }
        EXPECT_EQ(series.at("psu_link_up"), live ? 1 : 0) << c.label;
        // psu_link_state has one series per state, and exactly one must be 1. std::map::at throws
        // if a state's series is missing, which fails the test.
        int raised = 0;
        for (const char* each : {"live", "silent", "unreadable", "late", "lost", "disconnected"}) {
            const double value = series.at(std::string("psu_link_state{state=") + each + "}");
            raised += value == 1 ? 1 : 0;
            EXPECT_EQ(value, std::string(each) == c.label ? 1 : 0) << each << " in " << c.label;
        }
        EXPECT_EQ(raised, 1) << c.label;
    }
}

TEST(MetricFamiliesTest, ValuesInBaseUnitsAndLabelsPerProtectionAndAlarm) {
    const auto series = Series(BuildFamilies(FullSnapshot()));
    // Energy and charge come in Wh and Ah and leave in base units, multiplied by 3600: 0.5 Wh
    // gives 1800 J and 0.25 Ah gives 900 C. The psu_info key shows that the trailing newlines of
    // the identification and the SCPI version are removed.
    const std::map<std::string, double> expected = {
        {"psu_voltage_volts", 4.998},
        {"psu_current_amperes", 0.4998},
        {"psu_power_watts", 2.498},
        {"psu_voltage_setpoint_volts", 5},
        {"psu_current_maximum_amperes", 3.2},
        {"psu_ocp_level_amperes", 3.3},
        {"psu_protection_enabled{protection=ovp}", 1},
        {"psu_protection_enabled{protection=ocp}", 0},
        {"psu_protection_tripped{protection=ovp}", 0},
        {"psu_protection_tripped{protection=ocp}", 1},
        {"psu_output_enabled", 1},
        {"psu_alarm_active{alarm=I>0.4}", 1},
        {"psu_alarm_active{alarm=V<4.5}", 0},
        {"psu_sequence_step", 4},
        {"psu_energy_joules_total", 1800},   // 0.5 Wh
        {"psu_charge_coulombs_total", 900},  // 0.25 Ah
        {"psu_replies_total", 120},
        {"psu_unreadable_replies_total", 3},
        {"psu_late_replies_dropped_total", 2},
        {"psu_link_losses_total", 1},
        {"psu_info{identification=MAKER,\"PSU\" X1\\2,0001,1.0,port=/dev/ttyUSB0,"
         "scpi_version=1999.0}",
         1},
    };
    // ASSERT on the count stops the test before at() can throw on a missing key. EXPECT_DOUBLE_EQ
    // allows the rounding left by the unit conversions.
    for (const auto& [key, value] : expected) {
        ASSERT_EQ(series.count(key), 1u) << key;
        EXPECT_DOUBLE_EQ(series.at(key), value) << key;
    }
}

TEST(MetricFamiliesTest, WhatTheInstrumentHasNotReportedIsLeftOut) {
    // A default snapshot marked live: with no reading, setpoint or state known, every live-only
    // family stays out. With no sequence step, that family stays out too.
    metrics::MetricsSnapshot s;  // a live link before any reply: nothing known yet
    s.instrument.link = LinkState::Live;
    const auto names = Names(BuildFamilies(s));
    for (const std::string& name : kLiveOnly) {
        EXPECT_EQ(names.count(name), 0u) << name;
    }
    EXPECT_EQ(names.count("psu_sequence_step"), 0u) << "no run goes";
    EXPECT_EQ(names.count("psu_link_up"), 1u);
}

TEST(MetricsCollectorTest, AlarmsSurviveUpdatesAndTheTextEscapesLabels) {
    metrics::MetricsCollector collector;
    collector.SetAlarms({{"I>0.4", true}});
    auto snapshot = FullSnapshot();
    snapshot.alarms.clear();
    // The alarms exported come from SetAlarms, not from the snapshot. The cleared list does not
    // remove I>0.4, and V<4.5 from FullSnapshot does not appear.
    collector.Update(snapshot);  // the session's update keeps the alarms' state
    const auto series = Series(collector.Collect());
    EXPECT_EQ(series.at("psu_alarm_active{alarm=I>0.4}"), 1);
    EXPECT_EQ(series.count("psu_alarm_active{alarm=V<4.5}"), 0u);

    collector.SetAlarms({});
    EXPECT_EQ(Names(collector.Collect()).count("psu_alarm_active"), 0u);

    // In the text format a quote in a label value becomes \" and a backslash becomes \\, so "PSU"
    // and X1\2 appear escaped here.
    const std::string text = prometheus::TextSerializer().Serialize(collector.Collect());
    EXPECT_NE(text.find(R"(identification="MAKER,\"PSU\" X1\\2,0001,1.0")"), std::string::npos)
        << text;
}

}  // namespace
