// The session object on bare controls, a pseudo-terminal for a line and the virtual clock:
// requests of other origins beside the operator's, how each ends, the observers of the link,
// and a wire that the session object leaves exactly as the operator's actions make it.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "scpi/CommandId.h"
#include "session/CommandQueue.h"
#include "session/Session.h"
#include "tests/session/SessionRig.h"

namespace {

using namespace std::chrono_literals;

// One requestDone, as an owner sees it.
struct Done {
    RequestNumber number;
    RequestOrigin origin;
    RequestOutcome outcome;
    QString reply;
    QString reason;
};

class SessionTest : public ::testing::Test, public SessionRig {
  protected:
    SessionTest() {
        QObject::connect(
            &session, &Session::requestDone,
            [this](RequestNumber number, RequestOrigin origin, const RequestResult& result) {
                done.push_back({number, origin, result.outcome, result.reply, result.reason});
            });
    }

    std::vector<Done> done;
};

TEST_F(SessionTest, RequestsOfOtherOriginsGoInTurnUnmergedAndAreToldTheirReply) {
    connectConfirmed();
    QueueUserCommand(cmd::Apply, "1,1");
    const RequestNumber setting = session.Submit(RequestOrigin::Sequencer, cmd::Apply, "2,0.5");
    // The operator's newer value replaces the operator's own waiting one, never another's.
    QueueUserCommand(cmd::Apply, "3,1");
    const RequestNumber query = session.Submit(RequestOrigin::Remote, cmd::IdnQuery);
    EXPECT_EQ(session.PendingRequests(), 2u);

    tick();
    reply("3.000,1.000\n");  // each reply runs the next tick
    EXPECT_TRUE(done.empty()) << "the operator's setting is no request of another origin";
    reply("2.000,0.500\n");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].number, setting);
    EXPECT_EQ(done[0].origin, RequestOrigin::Sequencer);
    EXPECT_EQ(done[0].outcome, RequestOutcome::Answered);
    EXPECT_EQ(done[0].reply, "2.000,0.500\n");  // the setting's read-back
    reply("ACME,PSU-1,123,1.0\n");
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[1].number, query);
    EXPECT_EQ(done[1].origin, RequestOrigin::Remote);
    EXPECT_EQ(done[1].reply, "ACME,PSU-1,123,1.0\n");

    EXPECT_EQ(wire(), ":APPL 3,1\n:APPL?\n:APPL 2,0.5\n:APPL?\n*IDN?\n:OUTP?\n");
    EXPECT_EQ(session.PendingRequests(), 0u);
    // The snapshot holds what was applied, as the controls do.
    EXPECT_EQ(session.State().voltageSetpoint, 2.0);
    EXPECT_EQ(session.State().identification, "ACME,PSU-1,123,1.0\n");
}

TEST_F(SessionTest, ARequestWithoutAGoodReplyEndsAsWhatHappened) {
    connectConfirmed();
    struct Case {
        const char* name;
        const char* reply;  // nullptr: the timer runs out instead
        CommandId id;
        RequestOutcome outcome;
    };
    const Case cases[] = {
        {"query unanswered", nullptr, cmd::IdnQuery, RequestOutcome::Unanswered},
        {"reply not a number", "12,5\n", cmd::MeasQuery, RequestOutcome::Unreadable},
        {"setting whose read-back never came", nullptr, cmd::Outp, RequestOutcome::Unanswered},
        {"command the instrument does not answer", nullptr, cmd::Cls, RequestOutcome::Sent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        done.clear();
        // A query an earlier case left unanswered is owed no reply after the horizon.
        clock.advance(ReplyAttribution::kLateReplyHorizonMs + 1);
        const RequestNumber number = session.Submit(RequestOrigin::Remote, c.id, "ON");
        tick();
        if (c.reply != nullptr) {
            reply(c.reply);
        } else {
            session.TimerExpired();
        }
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0].number, number);
        EXPECT_EQ(done[0].outcome, c.outcome);
        EXPECT_EQ(done[0].reply, c.reply != nullptr ? QString(c.reply) : QString());
    }
}

TEST_F(SessionTest, RequestsThatCannotBeSentAreRefusedAfterTheCallReturns) {
    // Not connected: nothing is queued, and the owner hears so from the event loop.
    const RequestNumber early = session.Submit(RequestOrigin::Remote, cmd::IdnQuery);
    EXPECT_TRUE(done.empty());
    EXPECT_TRUE(UserQueue->isEmpty());
    connectConfirmed();
    const RequestNumber unsent = session.Submit(RequestOrigin::Remote, cmd::Reset);  // no sender
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.size() == 2; }, 5000));
    EXPECT_EQ(done[0].number, early);
    EXPECT_EQ(done[0].outcome, RequestOutcome::Refused);
    EXPECT_EQ(done[0].reason, "not connected to the instrument");
    EXPECT_EQ(done[1].number, unsent);
    EXPECT_EQ(done[1].outcome, RequestOutcome::Refused);
    EXPECT_TRUE(UserQueue->isEmpty());
    EXPECT_EQ(session.PendingRequests(), 0u);
}

// The board's limits, the last line of defence: whatever an origin checked, a setpoint above
// them is refused with the breach and never queued; other commands pass.
TEST_F(SessionTest, SettingsAboveTheBoardsLimitsAreRefusedForEveryOrigin) {
    connectConfirmed();
    session.SetLimits({5.0, 1.0});
    struct Case {
        RequestOrigin origin;
        CommandId id;
        const char* argument;
        const char* refusal;  // "" when queued
    };
    const Case cases[] = {
        {RequestOrigin::Sequencer, cmd::Apply, "24,1",
         "refused: 24 V is above the board's limit of 5 V"},
        {RequestOrigin::Remote, cmd::Apply, "5,1.5",
         "refused: 1.5 A is above the board's limit of 1 A"},
        {RequestOrigin::Remote, cmd::Apply, "5,1", ""},
        {RequestOrigin::Sequencer, cmd::VoltProt, "30", ""},
        {RequestOrigin::Alarm, cmd::Outp, "OFF", ""},
    };
    std::vector<RequestNumber> numbers;
    for (const Case& c : cases) {
        numbers.push_back(session.Submit(c.origin, c.id, c.argument));
    }
    EXPECT_EQ(session.PendingRequests(), 3u);
    EXPECT_EQ(UserQueue->size(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.size() == 2; }, 5000));
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(done[i].number, numbers[i]);
        EXPECT_EQ(done[i].outcome, RequestOutcome::Refused);
        EXPECT_EQ(done[i].reason.toStdString(), cases[i].refusal);
    }
    tick();
    EXPECT_EQ(wire(), ":APPL 5,1\n:APPL?\n");

    // Without limits the same setting is queued as before.
    session.SetLimits({});
    session.Submit(RequestOrigin::Sequencer, cmd::Apply, "24,1");
    EXPECT_EQ(session.PendingRequests(), 4u);
}

// A request placed at the front goes out before everything waiting, the operator's own
// commands and their read-backs included; the others keep their order behind it.
TEST_F(SessionTest, ARequestAtTheFrontGoesAheadOfEverythingWaiting) {
    connectConfirmed();
    QueueUserCommand(cmd::Apply, "3,1");
    session.Submit(RequestOrigin::Sequencer, cmd::Apply, "2,0.5");
    QueueUserCommand(cmd::VoltProt, "30", {{cmd::VoltProtQuery, "0"}});
    const RequestNumber off =
        session.Submit(RequestOrigin::Alarm, cmd::Outp, "OFF", QueuePlace::Front);
    ASSERT_EQ(UserQueue->size(), 5);
    EXPECT_EQ(QueueEntryRequest(UserQueue->front()), off);
    EXPECT_EQ(QueueEntryId(UserQueue->front()), cmd::Outp);
    const QStringList behind = UserQueue->mid(1);
    EXPECT_EQ(QueueEntryId(behind[0]), cmd::Apply);
    EXPECT_FALSE(QueueEntryRequest(behind[0]).has_value());  // the operator's
    EXPECT_EQ(QueueEntryId(behind[1]), cmd::Apply);
    EXPECT_TRUE(QueueEntryRequest(behind[1]).has_value());  // the sequencer's
    EXPECT_EQ(QueueEntryId(behind[2]), cmd::VoltProt);
    EXPECT_EQ(QueueEntryId(behind[3]), cmd::VoltProtQuery);
    tick();
    EXPECT_EQ(wire(), ":OUTP OFF\n:OUTP?\n");  // with its read-back
}

TEST_F(SessionTest, ALostLineDropsEveryRequestAndNothingOfThemIsSentAfterTheReconnect) {
    connectConfirmed();
    const RequestNumber inFlight = session.Submit(RequestOrigin::Sequencer, cmd::Apply, "7,0.25");
    const RequestNumber queued = session.Submit(RequestOrigin::Remote, cmd::Outp, "ON");
    QueueUserCommand(cmd::VoltProt, "30");
    tick();
    EXPECT_EQ(wire(), ":APPL 7,0.25\n:APPL?\n");
    QSignalSpy dropped(&session, &Session::queueDropped);
    QSignalSpy lost(&session, &Session::lineLost);

    session.LineLost();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].number, inFlight);
    EXPECT_EQ(done[1].number, queued);
    for (const Done& d : done) {
        EXPECT_EQ(d.outcome, RequestOutcome::Dropped);
        EXPECT_FALSE(d.reason.isEmpty());
    }
    // The panel counts the operator's settings; the other origins were told of their own.
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped.at(0).at(0).toInt(), 1);
    ASSERT_EQ(lost.count(), 1);
    EXPECT_EQ(lost.at(0).at(0).toInt(), 1);
    EXPECT_EQ(connectionEvents, std::vector<std::string>{"error"});
    EXPECT_EQ(SessionPhase, kSessionIdle);
    EXPECT_EQ(LinkConfirmed, 0);

    connectConfirmed();
    tick();
    tick();
    EXPECT_EQ(wire(), ":OUTP?\n:CURR:PROT:TRIP?\n");
    EXPECT_EQ(done.size(), 2u);
}

TEST_F(SessionTest, EveryObserverFollowsTheLinkAndTheSnapshotWithThem) {
    connectConfirmed();
    std::vector<LinkState> first;
    std::vector<QString> second;
    QObject::connect(&session, &Session::linkStateChanged,
                     [&](LinkState state, const QString&) { first.push_back(state); });
    QObject::connect(&session, &Session::linkStateChanged,
                     [&](LinkState, const QString& reason) { second.push_back(reason); });
    for (int i = 0; i < kUnansweredCommandsForSilent; ++i) {
        tick();
        session.TimerExpired();
    }
    EXPECT_EQ(first, std::vector<LinkState>{LinkState::Silent});
    EXPECT_EQ(second, std::vector<QString>{"no reply from instrument"});
    EXPECT_EQ(session.State().link, LinkState::Silent);

    reply("OFF\n");  // the instrument answers again
    EXPECT_EQ(first.back(), LinkState::Live);
    EXPECT_EQ(second.back(), QString());
    EXPECT_EQ(session.State().link, LinkState::Live);
}

// An operator's scenario, run by the scheduler and the dispatcher on bare controls and once
// more with a session object in front of them: the lines and the pauses between them must not
// change.
struct WireRecord {
    std::string lines;
    std::vector<std::uint32_t> sleeps;
};

WireRecord RunOperatorScenario(bool withSessionObject) {
    DispatcherRig rig;
    PtyPair line{PtySlave::Raw};
    std::unique_ptr<Session> session;
    if (withSessionObject) {
        session = std::make_unique<Session>(rig.controls);
    }
    rig.cm1.SetCommName(line.SlaveName());
    rig.cm1.StartComm();
    if (session) {
        session->Begin();
    } else {
        rig.controls.linkHealth->SessionStarted();
    }
    SessionPhase = kSessionPolling;
    LinkConfirmed = 1;
    rig.clock.clearSleeps();

    QueueUserCommand(cmd::Apply, "5,1");
    QueueUserCommand(cmd::Outp, "ON");
    rig.tick();
    for (const char* reply :
         {"5.000,1.000\n", "ON\n", "ON\n", "OFF\n", "OFF\n", "5.001\n", "0.999\n"}) {
        rig.receive(reply);
    }
    QueueUserCommand(cmd::VoltProt, "31");
    rig.receive("4.996\n");
    rig.receive("31.000\n");
    rig.clock.advance(500);
    cmd_timerTimer(rig.controls);  // this poll goes unanswered
    return {line.Receive(std::size_t{64} * 1024, 200), rig.clock.sleeps()};
}

TEST(SessionWire, TheSessionObjectLeavesTheOperatorsWireAndPacingAsTheyWere) {
    const WireRecord bare = RunOperatorScenario(false);
    const WireRecord fronted = RunOperatorScenario(true);
    EXPECT_EQ(fronted.lines, bare.lines);
    EXPECT_EQ(fronted.sleeps, bare.sleeps);
    EXPECT_EQ(bare.lines,
              ":APPL 5,1\n:APPL?\n:OUTP ON\n:OUTP?\n:OUTP?\n:CURR:PROT:TRIP?\n"
              ":VOLT:PROT:TRIP?\n:MEAS?\n:MEAS:CURR?\n:MEAS:POW?\n:VOLT:PROT 31\n:VOLT:PROT?\n"
              ":OUTP?\n:CURR:PROT:TRIP?\n");
    EXPECT_FALSE(bare.sleeps.empty());
}

}  // namespace
