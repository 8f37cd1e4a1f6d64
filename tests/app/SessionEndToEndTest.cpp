// The session object of the running panel against the simulated instrument, in real time:
// the snapshot beside the controls, requests of other origins, and a line lost under them.
#include <QLabel>
#include <QTemporaryDir>
#include <cmath>
#include <optional>
#include <vector>

#include "app/About.h"
#include "app/LinkSupervision.h"
#include "controls/Unit6.h"
#include "scpi/CommandId.h"
#include "serial/TComm.h"
#include "session/Session.h"
#include "tests/app/PanelFixture.h"
#include "widgets/TFlatSpinEditFloat.h"
#include "widgets/TStateImage.h"
#include "widgets/TStatusBar.h"
#include "widgets/TiIntegerOutput.h"
#include "widgets/TiLedRectangle.h"
#include "widgets/TiSevenSegmentAnalog.h"

namespace {

// An edit shows three decimals; a read-out shows what the instrument said.
bool Agree(const std::optional<double>& mirrored, double shown, double tolerance = 5e-4) {
    // Returns false when the snapshot has no value. The 5e-4 tolerance covers an edit's
    // three-decimal rounding: a read-back of 7.2504 still agrees with 7.250.
    return mirrored && std::fabs(*mirrored - shown) <= tolerance;
}

bool SwitchOn(const TStateImage* picture) {
    // A state image showing state 2 counts as switched on.
    return picture->ShowState() == 2;
}

// One requestDone emission: the request's number, origin and result.
struct Done {
    RequestNumber number;
    RequestOrigin origin;
    RequestResult result;
};

class SessionEndToEndTest : public LinkPathFixture {
  protected:
    void SetUp() override {
        LinkPathFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // Connected in SetUp, so every completion during a test is collected into done, in
        // emission order.
        QObject::connect(
            &DeviceSession(), &Session::requestDone,
            [this](RequestNumber number, RequestOrigin origin, const RequestResult& result) {
                done.push_back({number, origin, result});
            });
    }
    static Session& DeviceSession() { return Form1->DeviceSession(); }
    // A linear search that returns nullptr while the request has not finished, which makes it
    // usable as a wait condition.
    const Done* DoneOf(RequestNumber number) const {
        for (const Done& d : done) {
            if (d.number == number) {
                return &d;
            }
        }
        return nullptr;
    }
    // An exact-text match against every line received since the last clearRecords.
    bool Sent(const std::string& line) const {
        for (const sim::ReceivedLine& received : instrument->receivedLines()) {
            if (received.text == line) {
                return true;
            }
        }
        return false;
    }

    std::vector<Done> done;
};

TEST_F(SessionEndToEndTest, AfterSynchronisingTheSnapshotAndTheControlsAgreeFieldByField) {
    instrument->setLoadOhms(10);
    ConnectAndWaitForTheLink();
    // A whole polling cycle after the confirmation, so the measurements are in too.
    ASSERT_TRUE(WaitFor([] { return DeviceSession().State().power.has_value(); }));

    const InstrumentState& state = DeviceSession().State();
    EXPECT_EQ(state.link, LinkState::Live);
    // The identification and SCPI version are also shown on the About window's labels.
    EXPECT_EQ(state.identification, Form2->Label3->text());
    EXPECT_EQ(state.scpiVersion, Form2->Label4->text());
    EXPECT_TRUE(Agree(state.voltageSetpoint, Form1->edt1->Value()));
    EXPECT_TRUE(Agree(state.currentSetpoint, Form1->edt2->Value()));
    EXPECT_TRUE(Agree(state.voltageMaximum, Form1->edt1->MaxValue()));
    EXPECT_TRUE(Agree(state.currentMaximum, Form1->edt2->MaxValue()));
    EXPECT_TRUE(Agree(state.ovpLevel, Form1->edt3->Value()));
    EXPECT_TRUE(Agree(state.ovpMaximum, Form1->edt3->MaxValue()));
    EXPECT_TRUE(Agree(state.ocpLevel, Form1->edt4->Value()));
    EXPECT_TRUE(Agree(state.ocpMaximum, Form1->edt4->MaxValue()));
    EXPECT_EQ(state.ovpEnabled, SwitchOn(Form1->img1));
    EXPECT_EQ(state.ocpEnabled, SwitchOn(Form1->img3));
    EXPECT_EQ(state.outputOn, Form1->ildrctngl1->Active());
    EXPECT_EQ(state.outputOn, SwitchOn(Form1->img2));
    EXPECT_EQ(state.ovpTripped, Form1->iLedRectangle1->Active());
    EXPECT_EQ(state.ocpTripped, Form1->iLedRectangle2->Active());
    ASSERT_TRUE(state.range.has_value());
    // Status bar panel 1 starts with "Range: " followed by the range the snapshot holds.
    EXPECT_TRUE(Form1->stat1->PanelText(1).startsWith("Range: " + *state.range))
        << Form1->stat1->PanelText(1).toStdString();
    EXPECT_EQ(state.memorySlot, Form6->iIntegerOutput1->Value());
    ASSERT_TRUE(state.voltage && state.current && state.power);
    EXPECT_DOUBLE_EQ(state.voltage->value, Form1->isvnsgmntnlg1->Value());
    EXPECT_DOUBLE_EQ(state.current->value, Form1->isvnsgmntnlg2->Value());
    EXPECT_DOUBLE_EQ(state.power->value, Form1->iSevenSegmentAnalog1->Value());
    // Each measurement carries when it was taken: voltage, then current, then power.
    EXPECT_LE(state.voltage->time.steadyMs, state.current->time.steadyMs);
    EXPECT_LE(state.current->time.steadyMs, state.power->time.steadyMs);
    EXPECT_GT(state.power->time.wallMs, 0);
}

TEST_F(SessionEndToEndTest, ARemoteQueryGetsItsReplyAndASequencerSettingItsReadBack) {
    ConnectAndWaitForTheLink();
    // Two requests of different origins are submitted back to back; their numbers pick them out of
    // done.
    const RequestNumber identify = DeviceSession().Submit(RequestOrigin::Remote, cmd::IdnQuery);
    const RequestNumber apply =
        DeviceSession().Submit(RequestOrigin::Sequencer, cmd::Apply, "7.250,0.125");
    ASSERT_TRUE(WaitFor([&] { return DoneOf(identify) && DoneOf(apply); }));

    const Done& identified = *DoneOf(identify);
    EXPECT_EQ(identified.origin, RequestOrigin::Remote);
    EXPECT_EQ(identified.result.outcome, RequestOutcome::Answered);
    EXPECT_EQ(identified.result.reply, DeviceSession().State().identification);
    const Done& applied = *DoneOf(apply);
    EXPECT_EQ(applied.origin, RequestOrigin::Sequencer);
    EXPECT_EQ(applied.result.outcome, RequestOutcome::Answered);
    // Only the start is compared, since the read-back's format may carry more digits.
    EXPECT_TRUE(applied.result.reply.startsWith("7.25")) << applied.result.reply.toStdString();
    EXPECT_EQ(Settings().voltage, 7.25);
    EXPECT_EQ(Settings().current, 0.125);
    // The panel shows what the instrument read back, as after the operator's own setting.
    EXPECT_EQ(Form1->edt1->Text(), "7.250");
    EXPECT_TRUE(Agree(DeviceSession().State().voltageSetpoint, 7.25));
}

TEST_F(SessionEndToEndTest, RequestsCaughtByALineLossAreDroppedAndNeverSentAfterTheReconnect) {
    ConnectAndWaitForTheLink();
    sim::FaultSettings drop;
    drop.dropAfterCommands = 1;  // the line goes at the next command
    instrument->setFaults(drop);
    // The first request goes out and takes the line with it; the second and third are still queued
    // when it goes.
    const RequestNumber first =
        DeviceSession().Submit(RequestOrigin::Sequencer, cmd::VoltProt, "21");
    const RequestNumber second =
        DeviceSession().Submit(RequestOrigin::Remote, cmd::Apply, "3.300,0.333");
    const RequestNumber third = DeviceSession().Submit(RequestOrigin::Remote, cmd::Outp, "ON");
    ASSERT_TRUE(WaitFor([] { return Form1->Supervision().WatchingForPort(); }, 10000));

    for (const RequestNumber number : {first, second, third}) {
        ASSERT_NE(DoneOf(number), nullptr) << number;
        EXPECT_EQ(DoneOf(number)->result.outcome, RequestOutcome::Dropped) << number;
    }
    // Nothing is left queued after the loss.
    EXPECT_EQ(DeviceSession().PendingRequests(), 0u);

    // The first one went out and took the line with it; only what comes after counts.
    instrument->stop();
    instrument->clearRecords();
    instrument->setFaults({});
    std::string error;
    ASSERT_TRUE(instrument->start(&error)) << error;  // a new pseudo-terminal, the same link
    ASSERT_TRUE(WaitFor([] { return LinkConfirmed == 1; }, 20000)) << "not reconnected";
    // Two whole polling cycles after the reconnect: nothing asked for before it came.
    const std::size_t afterSync = instrument->receivedLines().size();
    // Twelve more received lines are two cycles of the six-entry poll list. Any request queued
    // before the loss would have been sent by then.
    ASSERT_TRUE(WaitFor([&] { return instrument->receivedLines().size() >= afterSync + 12; }));
    EXPECT_FALSE(Sent(":APPL 3.300,0.333"));
    EXPECT_FALSE(Sent(":OUTP ON"));
    EXPECT_FALSE(Sent(":VOLT:PROT 21"));
    // Only the three dropped requests were ever reported done, and none of them a second time.
    EXPECT_EQ(done.size(), 3u);
}

}  // namespace
