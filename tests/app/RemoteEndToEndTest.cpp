// The automation port of the running panel against the simulated instrument, in real time:
// a client that polls while the line is pulled gets the SCPI not-a-number and -230, never
// the last value, and fresh values once the panel has reconnected.
#include <QTcpSocket>
#include <QTemporaryDir>

#include "app/LinkSupervision.h"
#include "remote/RemotePort.h"
#include "serial/TComm.h"
#include "session/Session.h"
#include "tests/app/PanelFixture.h"
#include "tests/remote/SocketClient.h"

namespace {

using remote_test::Ask;

class RemoteEndToEndTest : public LinkPathFixture {
  protected:
    void SetUp() override {
        LinkPathFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        QString error;
        ASSERT_TRUE(Form1->Remote().Listen({}, {}, &error)) << error.toStdString();
        client = remote_test::ConnectTo(Form1->Remote().Port());
        ASSERT_EQ(client->state(), QAbstractSocket::ConnectedState);
    }

    std::unique_ptr<QTcpSocket> client;
};

TEST_F(RemoteEndToEndTest, APulledLineGivesNotANumberNeverTheLastValueAndFreshValuesAfter) {
    instrument->setLoadOhms(10);
    ConnectAndWaitForTheLink();
    ASSERT_EQ(Ask(*client, ":APPL 5,1;:OUTP ON\n*OPC?\n", 15000), "1\n");
    EXPECT_EQ(Ask(*client, ":MEAS?;:MEAS:CURR?\n"), "5.000;0.500\n");
    EXPECT_EQ(Ask(*client, ":SYST:ERR?\n"), "0,\"No error\"\n");

    // The line goes at the next command; meanwhile the load changes, so a value from before
    // the loss could not pass for one from after it.
    sim::FaultSettings drop;
    drop.dropAfterCommands = 1;
    instrument->setFaults(drop);
    ASSERT_TRUE(WaitFor(
        [&] {
            Ask(*client, ":MEAS:CURR?\n");  // a client polling as the line goes
            return Form1->Supervision().WatchingForPort();
        },
        10000));
    instrument->setLoadOhms(20);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Ask(*client, ":MEAS?;:MEAS:CURR?\n"), "9.91E+37;9.91E+37\n");
    }
    EXPECT_EQ(Ask(*client, ":SYST:LINK?\n"), "LOST\n");
    EXPECT_EQ(Ask(*client, ":SYST:ERR?\n").left(5), "-230,");

    instrument->stop();
    instrument->setFaults({});
    std::string error;
    ASSERT_TRUE(instrument->start(&error)) << error;  // a new pseudo-terminal, the same link
    // Polled through the reconnect: not a number until the instrument measures again, and
    // then what it measures now, never what it measured before the loss.
    QByteArray answer;
    ASSERT_TRUE(WaitFor(
        [&] {
            answer = Ask(*client, ":MEAS:CURR?\n");
            EXPECT_NE(answer, "0.500\n");
            return answer != "9.91E+37\n";
        },
        30000));
    EXPECT_EQ(answer, "0.250\n");
    EXPECT_EQ(Ask(*client, ":SYST:LINK?\n"), "LIVE\n");
}

}  // namespace
