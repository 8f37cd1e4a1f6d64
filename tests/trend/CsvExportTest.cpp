// The exported file is a recording: the same session, fed through a real publisher to the
// panel's history and to a recording, gives the same bytes (but for the recording's last
// columns, the sequence step and the regulation mode), with empty fields for what a cycle could not
// measure, in a comma-decimal locale and a zone with an offset.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <sstream>

#include "recording/RecordingController.h"
#include "session/SampleText.h"
#include "tests/history/FeedRig.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "trend/CsvExport.h"

namespace trend {
namespace {

using samples::Quantity;

std::string ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

TEST(CsvExport, WritesWhatARecordingOfTheSameSessionHolds) {
    CommaLocale comma;
    ScopedTimeZone zone("CET-1");
    history::testing::FeedRig rig;
    auto& [clock, useClock, publisher, model, store, counters, markers] = rig;
    publisher.LinkStateChanged(LinkState::Live);
    publisher.Publish(Quantity::VoltageSetpoint, 12);
    publisher.Publish(Quantity::CurrentSetpoint, 1.5f);
    publisher.Publish(Quantity::OutputOn, 1);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("recorded.csv");
    recording::RecordingController recorder(publisher);
    ASSERT_TRUE(recorder.Start(path, nullptr));

    const auto cycle = [&](std::optional<double> volts, std::optional<double> amps,
                           std::optional<double> watts) {
        const std::pair<Quantity, std::optional<double>> replies[] = {
            {Quantity::Voltage, volts}, {Quantity::Current, amps}, {Quantity::Power, watts}};
        for (const auto& [quantity, value] : replies) {
            if (value) {
                publisher.Publish(quantity, *value);
            }
            clock.advance(100);
        }
        publisher.CycleComplete();
        clock.advance(700);
    };
    cycle(12.345f, 0.5f, 6.1725f);
    cycle(std::nullopt, 0.5f, 6.1725f);  // the voltage reply did not parse
    cycle(12.5f, 0.5f, 9.9e37);          // overload for power
    publisher.Publish(Quantity::VoltageSetpoint, 13);
    cycle(-9.9e37, 9.91e37, std::numeric_limits<double>::infinity());  // nothing measured
    clock.advance(1000);
    publisher.LinkStateChanged(LinkState::Silent);
    clock.advance(5000);
    publisher.LinkStateChanged(LinkState::Live);
    publisher.Publish(Quantity::OutputOn, 0);
    cycle(0, 0, 0);
    recorder.Stop();

    // 2026-01-01 00:00 UTC is 01:00 at an offset of one hour.
    const std::string expected =
        "time,elapsed_s,voltage_V,current_A,power_W,output,ovp_tripped,ocp_tripped,"
        "voltage_setpoint_V,current_setpoint_A\n"
        "2026-01-01T01:00:00.300+01:00,0.300,12.345,0.5,6.1725,1,,,12,1.5\n"
        "2026-01-01T01:00:01.300+01:00,1.300,,0.5,6.1725,1,,,12,1.5\n"
        "2026-01-01T01:00:02.300+01:00,2.300,12.5,0.5,,1,,,12,1.5\n"
        "# 2026-01-01T01:00:05.000+01:00 gap: no reply from instrument\n"
        "2026-01-01T01:00:10.300+01:00,10.300,0,0,0,0,,,13,1.5\n";
    EXPECT_EQ(TrendCsv(store), expected);
    // The recording has two more columns at the end, the sequence step and the regulation
    // mode, both empty here (no reading is at its setpoint).
    std::string recorded;
    std::istringstream lines(expected);
    for (std::string line; std::getline(lines, line);) {
        recorded += line +
                    (line.rfind("time,", 0) == 0 ? ",step,mode"
                     : line[0] == '#'            ? ""
                                                 : ",,") +
                    '\n';
    }
    EXPECT_EQ(ReadFile(path), recorded);
}

// A store that has let its oldest points go still writes each row with its own cycle's
// values, a missing reading among them.
TEST(CsvExport, AfterTheOldestPointsWentEachRowKeepsItsOwnValues) {
    history::testing::FeedRig rig({.chunkPoints = 4, .maxChunks = 2});
    auto& [clock, useClock, publisher, model, store, counters, markers] = rig;
    publisher.LinkStateChanged(LinkState::Live);
    constexpr int kCycles = 30;
    for (int cycle = 1; cycle <= kCycles; ++cycle) {
        // Cycle n measures n V, n/10 A, and no current in cycles 17 and 25.
        publisher.Publish(Quantity::Voltage, cycle);
        if (cycle != 17 && cycle != 25) {
            publisher.Publish(Quantity::Current, cycle / 10.0f);
        }
        publisher.Publish(Quantity::Power, cycle * cycle / 10.0f);
        publisher.CycleComplete();
        clock.advance(1000);
    }
    const std::string text = TrendCsv(store);
    std::vector<std::string> rows;
    for (std::size_t at = text.find('\n') + 1; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        rows.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    // At most a series' worth of points (two chunks of four) is held.
    ASSERT_GE(rows.size(), 4U);
    ASSERT_LE(rows.size(), 8U);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int cycle = kCycles - static_cast<int>(rows.size() - 1 - i);
        const std::string current = cycle == 25 ? "" : samples::ValueText(cycle / 10.0f);
        const std::string fields = "," + samples::ValueText(cycle) + "," + current + "," +
                                   samples::ValueText(cycle * cycle / 10.0f) + ",,,,,\n";
        EXPECT_EQ(rows[i].substr(rows[i].find(',', 30)) + "\n", fields) << rows[i];
    }
}

}  // namespace
}  // namespace trend
