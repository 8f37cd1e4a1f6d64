// Input no script should send: an overlong line, a flood of settings, binary garbage, and
// more than may wait while the client is held up. An error or the connection closed, and
// the client goes on where it can.
#include <gtest/gtest.h>

#include <string>

#include "remote/RemoteClient.h"
#include "tests/remote/RemoteRig.h"

namespace {

using remote_test::RemoteRig;

TEST(RemoteBadInput, AnOverlongLineIsSkippedToItsEndWithAnError) {
    RemoteRig rig;
    const auto client = rig.Connect();
    // In pieces, as a socket delivers it.
    const std::string longLine(remote::RemoteClient::kLongestLine + 10, 'A');
    EXPECT_EQ(rig.Send(client, longLine.substr(0, 3000)), "");
    EXPECT_EQ(rig.Send(client, longLine.substr(3000) + ";*IDN?\n*IDN?\n"), "PSU,SIM,0001,1.0\n");
    EXPECT_EQ(rig.NextError(client), "-363,\"Input buffer overrun;line longer than 4096 bytes\"\n");
    EXPECT_EQ(rig.NextError(client), "0,\"No error\"\n");
    // A line of exactly the limit is taken.
    const std::string fits = ":OUTP?" + std::string(remote::RemoteClient::kLongestLine - 6, ' ');
    EXPECT_EQ(rig.Send(client, fits + "\n"), "ON\n");
}

TEST(RemoteBadInput, AFloodOfSettingsIsCutAtSixtyFourWaiting) {
    RemoteRig rig;
    const auto client = rig.Connect();
    std::string flood;
    for (int i = 0; i < 70; ++i) {
        flood += ":OUTP ON\n";
    }
    rig.Send(client, flood);
    EXPECT_EQ(rig.hub.Client(client)->PendingSettings(), 64U);
    EXPECT_EQ(rig.instrument.submitted.size(), 1U);
    EXPECT_EQ(rig.Send(client, ":SYST:ERR:COUN?\n"), "6\n");
    EXPECT_EQ(rig.NextError(client), "-350,\"Queue overflow;more than 64 settings waiting\"\n");
}

TEST(RemoteBadInput, BinaryGarbageIsAnUndefinedHeaderAndNothingElse) {
    RemoteRig rig;
    const auto client = rig.Connect();
    std::string garbage;
    for (int i = 0; i < 2000; ++i) {
        garbage.push_back(static_cast<char>((i * 37 + 11) % 256));
    }
    rig.Send(client, garbage + "\n");
    EXPECT_TRUE(rig.instrument.submitted.empty());
    EXPECT_EQ(rig.Send(client, "*IDN?\n"), "PSU,SIM,0001,1.0\n");
    EXPECT_NE(rig.NextError(client), "0,\"No error\"\n");
}

TEST(RemoteBadInput, TooMuchWaitingBehindAHeldUpClientClosesIt) {
    RemoteRig rig;
    const auto client = rig.Connect();
    rig.Send(client, ":OUTP ON\n*WAI\n");  // held up until the setting is done
    std::string more;
    while (more.size() <= remote::RemoteClient::kMostBufferedBytes) {
        more += "*IDN?\n";
    }
    EXPECT_FALSE(rig.hub.Receive(client, more));
}

}  // namespace
