// The port's socket on the loopback: a query's round trip, at most four clients, and a
// client's lock freed when its connection ends.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTcpSocket>
#include <memory>
#include <vector>

#include "remote/RemoteServer.h"
#include "tests/remote/RemoteRig.h"
#include "tests/remote/SocketClient.h"

namespace {

using remote_test::RemoteRig;

using remote_test::Ask;
using remote_test::ConnectTo;
using remote_test::WaitUntilClosed;

// Each test gets its own rig and server; rig is declared before server, so its hub already exists
// when the server is built from it, and the server is destroyed first.
class RemoteServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        remote::ListenAddress where;  // the loopback, the system's pick of port
        QString error;
        // A failed Listen ends the test here with the server's error text, so no test runs against
        // a port that is not open.
        ASSERT_TRUE(server.Listen(where, {}, &error)) << error.toStdString();
        ASSERT_NE(server.Port(), 0);
    }

    RemoteRig rig;
    remote::RemoteServer server{rig.hub};
};

TEST_F(RemoteServerTest, AnswersAQueryOverTheSocket) {
    auto client = ConnectTo(server.Port());
    // The rig's identification ends in CR LF, yet the answer ends in a single LF.
    EXPECT_EQ(Ask(*client, "*IDN?\n"), "PSU,SIM,0001,1.0\n");
    // Two queries on one line come back as one line joined by ';': 4.998 is the rig's voltage
    // reading and ON its output state, and the CR before the LF is accepted.
    EXPECT_EQ(Ask(*client, ":MEAS?;:OUTP?\r\n"), "4.998;ON\n");
}

TEST_F(RemoteServerTest, RefusesAFifthClientAtOnce) {
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (int i = 0; i < 4; ++i) {
        clients.push_back(ConnectTo(server.Port()));
        EXPECT_EQ(Ask(*clients.back(), "*IDN?\n"), "PSU,SIM,0001,1.0\n");
    }
    EXPECT_EQ(rig.hub.ClientCount(), 4U);
    auto fifth = ConnectTo(server.Port());
    // The fifth connection is taken by the socket and then closed without any answer to the query
    // it sent, and the hub's count stays at four.
    fifth->write("*IDN?\n");
    EXPECT_TRUE(WaitUntilClosed(*fifth));
    EXPECT_TRUE(fifth->readAll().isEmpty());
    EXPECT_EQ(rig.hub.ClientCount(), 4U);

    // One goes: its place and its lock are free again.
    EXPECT_EQ(Ask(*clients[0], ":SYST:LOCK:REQ?\n"), "1\n");
    // The spy is made before the disconnect so the clientsChanged that follows it cannot be
    // missed.
    QSignalSpy changed(&rig.hub, &remote::RemoteHub::clientsChanged);
    clients[0]->disconnectFromHost();
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(rig.hub.ClientCount(), 3U);
    // Another client is granted the lock, which shows that the departed client's lock was freed
    // along with its place.
    EXPECT_EQ(Ask(*clients[1], ":SYST:LOCK:REQ?\n"), "1\n");
    auto another = ConnectTo(server.Port());
    EXPECT_EQ(Ask(*another, "*IDN?\n"), "PSU,SIM,0001,1.0\n");
}

TEST_F(RemoteServerTest, StoppingClosesThePortAndEveryClient) {
    auto client = ConnectTo(server.Port());
    EXPECT_EQ(Ask(*client, "*IDN?\n"), "PSU,SIM,0001,1.0\n");
    const quint16 port = server.Port();
    server.Stop();
    EXPECT_FALSE(server.Listening());
    EXPECT_EQ(rig.hub.ClientCount(), 0U);
    EXPECT_TRUE(WaitUntilClosed(*client));
    QTcpSocket late;
    QSignalSpy failed(&late, &QTcpSocket::errorOccurred);
    late.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_EQ(late.error(), QAbstractSocket::ConnectionRefusedError);
}

}  // namespace
