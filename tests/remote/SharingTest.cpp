// What clients share and how a setting ends: the lock, "*OPC?" after the read-back and a
// whole polling cycle, answers that are never stale, a client's settings one at a time and
// dropped when it goes.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "platform/Clock.h"
#include "tests/remote/RemoteRig.h"

namespace {

using remote_test::RemoteRig;

TEST(RemoteSharing, OneClientHoldsTheLockOthersMayOnlyQueryUntilItGoes) {
    RemoteRig rig;
    const auto first = rig.Connect("127.0.0.1:40001");
    const auto second = rig.Connect("127.0.0.1:40002");
    // The names given at Connect are what the lock owner query reports; with no holder it answers
    // NONE in quotes.
    EXPECT_EQ(rig.Send(first, ":SYST:LOCK:OWN?\n"), "\"NONE\"\n");
    EXPECT_EQ(rig.Send(first, ":SYST:LOCK:REQ?\n"), "1\n");
    EXPECT_EQ(rig.Send(first, ":SYST:LOCK:REQ?\n"), "1\n");  // asking again is granted
    EXPECT_EQ(rig.Send(second, ":SYST:LOCK:REQ?\n"), "0\n");
    EXPECT_EQ(rig.Send(second, ":SYST:LOCK:OWN?\n"), "\"127.0.0.1:40001\"\n");

    // The setting in this line is refused and queues -221, but the query after it on the same line
    // is still answered.
    EXPECT_EQ(rig.Send(second, ":OUTP OFF;:MEAS?\n"), "4.998\n");
    EXPECT_EQ(rig.NextError(second), "-221,\"Settings conflict;lock held by 127.0.0.1:40001\"\n");
    EXPECT_TRUE(rig.instrument.submitted.empty());
    // A release by one who does not hold it changes nothing.
    rig.Send(second, ":SYST:LOCK:REL\n");
    // The holder's setting is still submitted, so the other client's release did not free the
    // lock.
    rig.Send(first, ":OUTP OFF\n");
    ASSERT_EQ(rig.instrument.submitted.size(), 1U);

    // Removing the holder, as a closed connection does, frees the lock for the remaining client.
    rig.hub.RemoveClient(first);
    EXPECT_EQ(rig.Send(second, ":SYST:LOCK:OWN?\n"), "\"NONE\"\n");
    EXPECT_EQ(rig.Send(second, ":SYST:LOCK:REQ?\n"), "1\n");
    rig.Send(second, ":SYST:LOCK:REL\n");
    EXPECT_EQ(rig.Send(second, ":SYST:LOCK:OWN?\n"), "\"NONE\"\n");
}

TEST(RemoteSharing, OpcAnswersOnlyAfterTheReadBackAndAWholePollingCycle) {
    RemoteRig rig;
    const auto client = rig.Connect();
    EXPECT_EQ(rig.Send(client, "*OPC?\n"), "1\n");  // nothing sent: done at once
    // The APPL is submitted and *OPC? is held, so nothing comes back yet; Finish below ends that
    // APPL, as it is the last request submitted.
    EXPECT_EQ(rig.Send(client, ":APPL 5,1\n*OPC?\n"), "");
    rig.hub.PollingCycleComplete();  // a cycle before the read-back does not count
    EXPECT_EQ(rig.written[client], "");
    rig.Finish(RequestOutcome::Answered, "5.000,1.000\n");
    rig.hub.PollingCycleComplete();  // the cycle the read-back fell into
    EXPECT_EQ(rig.written[client], "");
    rig.hub.PollingCycleComplete();  // a whole cycle after it
    EXPECT_EQ(rig.written[client], "1\n");
    // The read-back was answered, so *OPC? leaves no error behind.
    EXPECT_EQ(rig.NextError(client), "0,\"No error\"\n");
}

TEST(RemoteSharing, WaiHoldsTheNextCommandsUntilTheSettingsAreDone) {
    RemoteRig rig;
    const auto client = rig.Connect();
    // *WAI holds the :OUTP? after it until the OUTP ON is read back and a whole cycle has passed,
    // so the line answers nothing at first.
    EXPECT_EQ(rig.Send(client, ":OUTP ON;*WAI;:OUTP?\n"), "");
    rig.Finish(RequestOutcome::Answered, "ON\n");
    rig.hub.PollingCycleComplete();
    rig.hub.PollingCycleComplete();
    EXPECT_EQ(rig.written[client], "ON\n");
}

struct EndCase {
    RequestOutcome outcome;
    const char* error;
};

TEST(RemoteSharing, ASettingThatFailsEndsTheWaitWithAnError) {
    // Dropped and Refused report both settings as not done, while after Unanswered the second
    // setting still goes on and only the first is reported; in every case *OPC? answers 1 without
    // a single polling cycle, and the failure is queued as an error instead.
    const EndCase cases[] = {
        {RequestOutcome::Dropped, "-200,\"Execution error;2 setting(s) not done: line lost\"\n"},
        {RequestOutcome::Refused, "-200,\"Execution error;2 setting(s) not done: line lost\"\n"},
        {RequestOutcome::Unanswered, "-200,\"Execution error;setting not confirmed: line lost\"\n"},
    };
    // A fresh rig for each case, so no request, error or written text carries over.
    for (const EndCase& c : cases) {
        RemoteRig rig;
        const auto client = rig.Connect();
        rig.Send(client, ":APPL 5,1\n:OUTP ON\n*OPC?\n");
        // Only what ending the requests writes is compared below.
        rig.written[client].clear();
        rig.Finish(c.outcome, {}, "line lost");
        if (c.outcome == RequestOutcome::Unanswered) {
            rig.Finish(RequestOutcome::Answered, "ON\n");  // the second one goes on
        }
        EXPECT_EQ(rig.written[client], "1\n");
        EXPECT_EQ(rig.NextError(client), c.error);
    }
}

TEST(RemoteSharing, OpcDoesNotWaitForCyclesOnceTheLinkIsGone) {
    RemoteRig rig;
    const auto client = rig.Connect();
    rig.Send(client, ":OUTP ON\n*OPC?\n");
    rig.Finish(RequestOutcome::Answered, "ON\n");
    // Losing the link answers the waiting *OPC? at once, without the polling cycles a live link
    // needs, and queues -230.
    rig.SetLink(LinkState::Lost);
    EXPECT_EQ(rig.written[client], "1\n");
    EXPECT_EQ(rig.NextError(client), "-230,\"Data corrupt or stale;the link is not live\"\n");
}

TEST(RemoteSharing, MeasurementsAreNeverAnsweredFromBeforeAGap) {
    RemoteRig rig;
    const auto client = rig.Connect();
    EXPECT_EQ(rig.Send(client, ":MEAS?\n"), "4.998\n");
    for (const LinkState gap :
         {LinkState::Silent, LinkState::Lost, LinkState::Unreadable, LinkState::Disconnected}) {
        rig.SetLink(gap);
        // During a gap each measurement query answers 9.91E+37 instead of the last reading, and a
        // -230 is queued.
        EXPECT_EQ(rig.Send(client, ":MEAS?;:MEAS:CURR?\n"), "9.91E+37;9.91E+37\n");
        EXPECT_EQ(rig.NextError(client),
                  "-230,\"Data corrupt or stale;no measurement since the link became live\"\n");
        // Back to live, the old values stay unanswered until the instrument measures again.
        rig.SetLink(LinkState::Live);
        EXPECT_EQ(rig.Send(client, ":MEAS?\n"), "9.91E+37\n");
        rig.instrument.state.voltage = MeasuredValue{3.25, {}};
        // Only a fresh voltage reading marked as applied brings :MEAS? back; it is formatted to
        // three decimals, 3.25 as 3.250.
        rig.hub.ReplyApplied(cmd::MeasQuery, ReplyReading::Readable);
        EXPECT_EQ(rig.Send(client, ":MEAS?\n"), "3.250\n");
        // Clearing the error queue keeps each pass's NextError to the error of that pass.
        rig.Send(client, "*CLS\n");
    }
    // A setting kept from before the gap is answered, with an error that says so.
    rig.SetLink(LinkState::Silent);
    // The setpoints 5 V and 1 A kept from LiveState are answered as 5.000,1.000 while the link is
    // silent.
    EXPECT_EQ(rig.Send(client, ":APPL?\n"), "5.000,1.000\n");
    EXPECT_EQ(rig.NextError(client), "-230,\"Data corrupt or stale;the link is not live\"\n");
    EXPECT_EQ(rig.Send(client, ":SYST:LINK?\n"), "SILENT\n");
}

TEST(RemoteSharing, AClientsSettingsGoOneAtATimeAndAreDroppedWhenItGoes) {
    RemoteRig rig;
    const auto client = rig.Connect();
    rig.Send(client, ":APPL 1,1;:APPL 2,1;:APPL 3,1\n");
    // Three settings on one line go to the instrument one at a time: only the first is submitted
    // until it finishes.
    ASSERT_EQ(rig.instrument.submitted.size(), 1U);
    rig.Finish(RequestOutcome::Answered, "1.000,1.000\n");
    ASSERT_EQ(rig.instrument.submitted.size(), 2U);
    rig.hub.RemoveClient(client);
    // The request in flight when the client went still ends normally, but the client's third
    // setting is discarded.
    rig.Finish(RequestOutcome::Answered, "2.000,1.000\n");
    EXPECT_EQ(rig.instrument.submitted.size(), 2U);  // the third is never sent
}

TEST(RemoteWatchdog, SwitchesTheOutputOffWhenTheLockHolderFallsSilent) {
    platform::VirtualClock clock(1000);
    // The override is made before the rig and outlives it, so the rig runs on the virtual clock,
    // starting at 1000 ms, from its construction on.
    platform::ScopedClockOverride useClock(clock);
    RemoteRig rig;
    QSignalSpy expired(&rig.hub, &remote::RemoteHub::watchdogExpired);
    const auto holder = rig.Connect("127.0.0.1:40001");
    const auto other = rig.Connect("127.0.0.1:40002");
    rig.Send(holder, ":SYST:LOCK:REQ?\n:SYST:WDOG 2\n");
    EXPECT_EQ(rig.Send(holder, ":SYST:WDOG?\n"), "2\n");
    // An armed watchdog of a client without the lock watches nothing.
    rig.Send(other, ":SYST:WDOG 1\n");
    // At 2500 ms, 1.5 s after arming, the holder's 2 s watchdog has not run out, while the other
    // client's 1 s one would have if it watched anything.
    clock.advance(1500);
    rig.hub.CheckWatchdog();
    rig.Send(holder, "*IDN?\n");  // anything it sends feeds it
    // From the feed at 2500 ms, 1999 ms later is 1 ms short; the next advance to 4500 ms reaches
    // exactly 2 s and trips it.
    clock.advance(1999);
    rig.hub.CheckWatchdog();
    EXPECT_TRUE(rig.instrument.submitted.empty());
    EXPECT_EQ(expired.count(), 0);
    clock.advance(1);
    rig.hub.CheckWatchdog();
    ASSERT_EQ(rig.instrument.submitted.size(), 1U);
    // On expiry the hub submits output OFF, names the holder in watchdogExpired and releases the
    // lock.
    EXPECT_EQ(rig.instrument.submitted[0], std::make_pair(cmd::Outp, QString("OFF")));
    ASSERT_EQ(expired.count(), 1);
    EXPECT_EQ(expired[0][0].toString(), "127.0.0.1:40001");
    EXPECT_EQ(rig.Send(other, ":SYST:LOCK:OWN?\n"), "\"NONE\"\n");
    rig.hub.CheckWatchdog();  // once only
    EXPECT_EQ(rig.instrument.submitted.size(), 1U);
}

TEST(RemoteWatchdog, RefusesTimesThatAreNoWholeSecondsInRange) {
    RemoteRig rig;
    const auto client = rig.Connect();
    rig.Send(client, ":SYST:WDOG -1\n:SYST:WDOG 1.5\n:SYST:WDOG 86401\n");
    // Errors come out in the order the three values were sent; none of them changes the watchdog,
    // which stays 0.
    EXPECT_EQ(rig.NextError(client), "-222,\"Data out of range;0 to 86400 seconds\"\n");
    EXPECT_EQ(rig.NextError(client), "-104,\"Data type error;whole seconds expected\"\n");
    EXPECT_EQ(rig.NextError(client), "-222,\"Data out of range;0 to 86400 seconds\"\n");
    EXPECT_EQ(rig.Send(client, ":SYST:WDOG?\n"), "0\n");
}

}  // namespace
