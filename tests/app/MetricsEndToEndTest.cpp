// The metrics in the panel: the collector follows the session, the sequencer's step and the
// alarms it is given, against the simulated instrument in real time.
#include "app/PanelMetrics.h"
#include "app/PanelSequencer.h"
#include "metrics/MetricsCollector.h"
#include "sequence/SequenceRun.h"
#include "session/Session.h"
#include "tests/app/PanelFixture.h"

namespace {

class MetricsEndToEndTest : public PanelFixture {
  protected:
    metrics::MetricsSnapshot Now() const { return metrics->Collector().Snapshot(); }
    PanelMetrics* metrics = nullptr;  // child of the main window
};

TEST_F(MetricsEndToEndTest, TheSnapshotFollowsTheLinkTheRunAndTheAlarms) {
    metrics = new PanelMetrics(*Form1);
    EXPECT_EQ(Now().instrument.link, LinkState::Disconnected);
    EXPECT_EQ(Now().port, instrument->slavePath());

    ConnectAndWaitForTheLink();
    ASSERT_TRUE(WaitFor([this] {
        const auto now = Now();
        return now.instrument.link == LinkState::Live && now.instrument.voltage.has_value() &&
               now.instrument.power.has_value();
    }));
    EXPECT_GT(Now().totals.replies, 20u);

    sequence::SequenceRun& run = Form1->Sequencer().Run();
    emit run.stepStarted(3, 1);
    EXPECT_EQ(Now().sequenceStep, 3);
    emit run.ended(sequence::RunOutcome::Completed, {});
    EXPECT_FALSE(Now().sequenceStep.has_value());

    metrics->SetAlarms({{"I>0.4", true}, {"V<4.5", false}});
    ASSERT_EQ(Now().alarms.size(), 2u);
    EXPECT_EQ(Now().alarms[0].label, "I>0.4");
    EXPECT_TRUE(Now().alarms[0].raised);
    EXPECT_FALSE(Now().alarms[1].raised);

    instrument->stop();  // the line goes
    ASSERT_TRUE(WaitFor([this] { return Now().instrument.link == LinkState::Lost; }));
    EXPECT_EQ(Now().totals.losses, 1u);
    EXPECT_EQ(Now().alarms.size(), 2u) << "the session's updates keep the alarms";
}

}  // namespace
