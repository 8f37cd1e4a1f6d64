#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clock.h"
#include "scpi/CommandId.h"
#include "scpi/Scpi.h"
#include "session/MeasurementSamples.h"
#include "tests/session/DispatcherRig.h"

namespace {

using samples::GapReason;
using samples::Quantity;

// Everything an observer was told, in order, as text: "V=12.5@1000", "gap:Lost@1500",
// "cycle@2000" (steady milliseconds).
class SampleLog : public samples::SampleObserver {
  public:
    void OnSample(const samples::Sample& s) override {
        static const char* const names[] = {"V", "I", "P", "out", "ovp", "ocp", "Vset", "Iset"};
        entries.push_back(std::string(names[samples::IndexOf(s.quantity)]) + "=" +
                          QString::number(s.value).toStdString() + "@" +
                          std::to_string(s.time.steadyMs));
        wallTimes.push_back(s.time.wallMs);
    }
    void OnGap(GapReason reason, samples::SampleTime time) override {
        entries.push_back("gap:" + std::string(samples::GapReasonText(reason)) + "@" +
                          std::to_string(time.steadyMs));
    }
    void OnCycleComplete(samples::SampleTime time) override {
        entries.push_back("cycle@" + std::to_string(time.steadyMs));
    }
    std::vector<std::string> entries;
    std::vector<std::int64_t> wallTimes;
};

class MeasurementSamplesTest : public ::testing::Test {
  protected:
    // Just below the 32-bit wrap of the tick count, so every test crosses it.
    platform::VirtualClock clock{0xFFFFFF00u};
    platform::ScopedClockOverride clockOverride{clock};
    samples::SamplePublisher publisher;
    SampleLog log;
    void SetUp() override { publisher.AddObserver(&log); }
};

TEST_F(MeasurementSamplesTest, PublishesOnlyWhileLiveWithSteadyTimeAcrossTheTickWrap) {
    publisher.Publish(Quantity::Voltage, 1);  // before connecting: remembered, not published
    publisher.LinkStateChanged(LinkState::Live);
    publisher.Publish(Quantity::Voltage, 12.5);
    clock.advance(0x200);
    publisher.Publish(Quantity::Current, 0.25);
    publisher.CycleComplete();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"V=12.5@0", "I=0.25@512", "cycle@512"}));
    // Wall time moves with the steady time on the virtual clock.
    ASSERT_EQ(log.wallTimes.size(), 2u);
    EXPECT_EQ(log.wallTimes[1] - log.wallTimes[0], 512);
}

// Leaving Live publishes one gap with its reason; coming back gives the remembered states and
// setpoints again, never a measurement from before the gap.
TEST_F(MeasurementSamplesTest, GapThenReturnRepublishesStatesButNotMeasurements) {
    publisher.LinkStateChanged(LinkState::Live);
    publisher.Publish(Quantity::OutputOn, 1);
    publisher.Publish(Quantity::VoltageSetpoint, 5);
    publisher.Publish(Quantity::Voltage, 4.9);
    clock.advance(100);
    publisher.LinkStateChanged(LinkState::Silent);
    publisher.LinkStateChanged(LinkState::Lost);  // still not live: no second gap
    publisher.Publish(Quantity::Voltage, 3);      // a late reply while lost
    publisher.CycleComplete();
    clock.advance(100);
    publisher.LinkStateChanged(LinkState::Live);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"out=1@0", "Vset=5@0", "V=4.9@0",
                                                     "gap:no reply from instrument@100",
                                                     "out=1@200", "Vset=5@200"}));
    EXPECT_FALSE(publisher.Latest(Quantity::Voltage).has_value());
}

TEST_F(MeasurementSamplesTest, DisconnectForgetsWhatTheInstrumentReported) {
    publisher.LinkStateChanged(LinkState::Live);
    publisher.Publish(Quantity::CurrentSetpoint, 1.5);
    publisher.LinkStateChanged(LinkState::Disconnected);
    publisher.LinkStateChanged(LinkState::Live);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Iset=1.5@0", "gap:disconnected@0"}));
}

TEST_F(MeasurementSamplesTest, AnObserverMayRemoveItselfWhileTold) {
    struct Leaver : samples::SampleObserver {
        samples::SamplePublisher* from = nullptr;
        int told = 0;
        void OnSample(const samples::Sample&) override {
            ++told;
            from->RemoveObserver(this);
        }
        void OnGap(GapReason, samples::SampleTime) override {}
        void OnCycleComplete(samples::SampleTime) override {}
    } leaver;
    leaver.from = &publisher;
    publisher.AddObserver(&leaver);
    publisher.LinkStateChanged(LinkState::Live);
    publisher.Publish(Quantity::Power, 1);
    publisher.Publish(Quantity::Power, 2);
    EXPECT_EQ(leaver.told, 1);
    EXPECT_EQ(log.entries.size(), 2u);
}

// The dispatcher publishes what it accepted, under the command the reply answers, and a
// number that did not parse publishes nothing.
class DispatcherSamplesTest : public ::testing::Test, public DispatcherRig {
  protected:
    void SetUp() override {
        LinkConfirmed = 1;
        controls.samples = &publisher;
        publisher.AddObserver(&log);
        publisher.LinkStateChanged(LinkState::Live);
    }
    void answer(CommandId id, std::string_view reply) {
        CurrentCommand = S_SCPI_CMD{"", id, 0, 500, 1};
        receive(reply);
    }
    samples::SamplePublisher publisher;
    SampleLog log;
};

TEST_F(DispatcherSamplesTest, EachAcceptedValueBecomesASample) {
    struct Case {
        CommandId id;
        std::string reply;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {cmd::MeasQuery, "12.345\n", {"V=12.345@0"}},
        {cmd::MeasQuery, "12.3?5\n", {}},
        {cmd::MeasCurrQuery, "0.5\n", {"I=0.5@0"}},
        {cmd::MeasPowQuery, "6.25\n", {"P=6.25@0", "cycle@0"}},
        // The cycle ends with its last reply, read or not.
        {cmd::MeasPowQuery, "\n", {"cycle@0"}},
        {cmd::OutpQuery, "ON\n", {"out=1@0"}},
        {cmd::OutpQuery, "OFF\n", {"out=0@0"}},
        {cmd::VoltProtTripQuery, "ON\n", {"ovp=1@0"}},
        {cmd::CurrProtTripQuery, "OFF\n", {"ocp=0@0"}},
        {cmd::StatOperQuery, "+2\n", {"ovp=0@0", "ocp=1@0"}},
        {cmd::ApplyQuery, "5.000,1.000\n", {"Vset=5@0", "Iset=1@0"}},
        {cmd::ApplyQuery, "5.000\n", {}},
        {cmd::VoltProtQuery, "31.5\n", {}},
    };
    for (const Case& c : cases) {
        log.entries.clear();
        answer(c.id, c.reply);
        // Sample times count from the first sample; the dispatcher's pause moves the clock.
        for (std::string& entry : log.entries) {
            entry = entry.substr(0, entry.find('@')) + "@0";
        }
        EXPECT_EQ(log.entries, c.expected) << c.id << " " << testing::PrintToString(c.reply);
    }
}

}  // namespace
