/*
 * Tests the HTTP endpoint that serves a metrics collector's snapshot. Each fixture test fills the
 * shared collector with FullSnapshot, starts the endpoint on a port the system picks, and talks to
 * it through the helpers Get, Open and ReadAnswer. The tests cover exact path matching, which
 * addresses are bound and let in, clients that stall or send too much, refusal of IPv6, and the
 * name/value options handed to the server. A single test may call Start more than once to listen
 * again with another address or allow list.
 */
#include <gtest/gtest.h>

#include <QNetworkInterface>
#include <vector>

#include "metrics/MetricsCollector.h"
#include "metrics/MetricsEndpoint.h"
#include "tests/metrics/FullSnapshot.h"
#include "tests/metrics/HttpGet.h"

namespace {

using metrics_test::Get;
using metrics_test::Open;
using metrics_test::ReadAnswer;

remote::ListenAddress AnyPortOn(const char* address) {
    remote::ListenAddress where;
    where.address = QHostAddress(QString::fromLatin1(address));
    where.addressGiven = where.address != QHostAddress(QHostAddress::LocalHost);
    where.port = 0;
    return where;
}

class MetricsEndpointTest : public ::testing::Test {
  protected:
    // The snapshot goes in before listening, so the first request already finds values such as
    // psu_voltage_volts. A failed ASSERT here ends only this helper, as with any gtest subroutine.
    // A port of 0 afterwards would mean the chosen port was never read back.
    void Start(const char* address = "127.0.0.1", const remote::AllowList& allowed = {}) {
        collector_->Update(metrics_test::FullSnapshot());
        QString error;
        ASSERT_TRUE(endpoint_.Start(AnyPortOn(address), allowed, &error)) << error.toStdString();
        port_ = endpoint_.Port();
        ASSERT_NE(port_, 0);
    }

    // collector_ is declared before endpoint_, so it is built first and endpoint_ gets a live
    // collector. Because the pointer is shared, Update in Start changes what the endpoint serves.
    std::shared_ptr<metrics::MetricsCollector> collector_ =
        std::make_shared<metrics::MetricsCollector>();
    metrics::MetricsEndpoint endpoint_{collector_};
    quint16 port_ = 0;
};

TEST_F(MetricsEndpointTest, ServesTheMetricsPathAndNothingElse) {
    Start();
    const auto answer = Get(port_, "/metrics");
    EXPECT_EQ(answer.status, 200);
    // The newline on each side makes this match one whole line, not the prefix of a longer name or
    // value.
    EXPECT_TRUE(answer.body.contains("\npsu_voltage_volts 4.998\n")) << answer.body.toStdString();
    // Trailing slash, suffixes, dot segments and percent-encoded dots must all give 404, so only
    // the exact path "/metrics" is served.
    for (const QByteArray path :
         {"/", "/metrics/", "/metrics/x", "/metricsx", "/metrics/../metrics", "/./metrics",
          "/../../etc/passwd", "/%2e%2e/metrics"}) {
        EXPECT_EQ(Get(port_, path).status, 404) << path.toStdString();
    }
}

TEST_F(MetricsEndpointTest, TheLoopbackOnlyUnlessAnAddressAndItsNetworkAreGiven) {
    QHostAddress outside;
    // Takes the first IPv4 address that is not the loopback, so a request can reach the endpoint
    // by a route other than the loopback.
    for (const QHostAddress& each : QNetworkInterface::allAddresses()) {
        if (each.protocol() == QAbstractSocket::IPv4Protocol && !each.isLoopback()) {
            outside = each;
            break;
        }
    }
    if (outside.isNull()) {
        GTEST_SKIP() << "this computer has no IPv4 address besides the loopback";
    }
    Start();  // the loopback only: the other address is not even bound
    // A status of 0 means no answer was read at all.
    EXPECT_EQ(Get(port_, "/metrics", outside).status, 0);

    Start("0.0.0.0");  // bound everywhere, but nobody besides the loopback let in
    EXPECT_EQ(Get(port_, "/metrics").status, 200);
    // Any outcome but 200 passes, whether the connection is closed or answered with an error.
    EXPECT_NE(Get(port_, "/metrics", outside).status, 200);

    remote::AllowList allowed;
    QString error;
    // A /32 network holds exactly this one address, so nothing else is let in.
    ASSERT_TRUE(allowed.Add(outside.toString() + "/32", &error));
    Start("0.0.0.0", allowed);
    EXPECT_EQ(Get(port_, "/metrics", outside).status, 200);
}

TEST_F(MetricsEndpointTest, BadClientsAreClosedAndOthersStillServed) {
    Start();
    // A client that never finishes its request holds a worker only until the time-out.
    auto slow = Open(port_);
    slow->write("GET /metr");
    ASSERT_TRUE(slow->waitForBytesWritten(1000));
    EXPECT_EQ(Get(port_, "/metrics").status, 200);
    // Waits 5 s longer than the server's request time-out, so the close seen here comes from the
    // server.
    const auto slowAnswer = ReadAnswer(*slow, metrics::kRequestTimeoutMs + 5000);
    EXPECT_NE(slowAnswer.status, 200);
    EXPECT_EQ(slow->state(), QAbstractSocket::UnconnectedState) << "closed by the server";

    // A request line of 100 KiB is refused, not read into memory.
    auto huge = Open(port_);
    huge->write("GET /" + QByteArray(100 * 1024, 'a') + " HTTP/1.0\r\n\r\n");
    EXPECT_NE(ReadAnswer(*huge).status, 200);

    // A hundred clients at once are all answered.
    std::vector<std::unique_ptr<QTcpSocket>> many;
    // All hundred requests are written before any answer is read, so every connection is open at
    // once. The Get after them checks that the server still answers.
    for (int i = 0; i < 100; ++i) {
        many.push_back(Open(port_));
        many.back()->write("GET /metrics HTTP/1.0\r\n\r\n");
    }
    int served = 0;
    for (auto& socket : many) {
        served += ReadAnswer(*socket).status == 200 ? 1 : 0;
    }
    EXPECT_EQ(served, 100);
    EXPECT_EQ(Get(port_, "/metrics").status, 200);
}

TEST_F(MetricsEndpointTest, RefusesIpv6WithItsReason) {
    remote::AllowList v6Network;
    QString error;
    ASSERT_TRUE(v6Network.Add("fd00::/64", &error));
    // The first two cases ask to listen on an IPv6 address. The third listens on IPv4 but allows
    // an IPv6 network. Every case must fail with a reason that names IPv4 and leave the endpoint
    // not serving.
    const struct {
        const char* address;
        const remote::AllowList* allowed;
    } cases[] = {{"::1", nullptr}, {"::", nullptr}, {"0.0.0.0", &v6Network}};
    for (const auto& c : cases) {
        error.clear();
        EXPECT_FALSE(endpoint_.Start(
            AnyPortOn(c.address), c.allowed != nullptr ? *c.allowed : remote::AllowList{}, &error))
            << c.address;
        EXPECT_TRUE(error.contains("IPv4")) << error.toStdString();
        EXPECT_FALSE(endpoint_.Serving());
    }
}

// ServerOptions returns a flat list of name, value pairs. Listening on the loopback needs no
// access list. Any other address gets deny-all first, then the loopback /8, then each allowed
// entry, with a single address written as /32.
TEST(MetricsEndpointOptionsTest, AccessListOnlyBeyondTheLoopback) {
    remote::AllowList allowed;
    QString error;
    ASSERT_TRUE(allowed.Add("10.1.0.0/16", &error));
    ASSERT_TRUE(allowed.Add("192.168.7.9", &error));
    struct Case {
        const char* address;
        quint16 port;
        std::string listening;
        std::string acl;  // empty: no access list
    };
    const Case cases[] = {
        {"127.0.0.1", 9101, "127.0.0.1:9101", ""},
        {"0.0.0.0", 9102, "0.0.0.0:9102", "-0.0.0.0/0,+127.0.0.0/8,+10.1.0.0/16,+192.168.7.9/32"},
        {"192.168.7.1", 9103, "192.168.7.1:9103",
         "-0.0.0.0/0,+127.0.0.0/8,+10.1.0.0/16,+192.168.7.9/32"},
    };
    for (const Case& c : cases) {
        remote::ListenAddress where = AnyPortOn(c.address);
        where.port = c.port;
        const std::vector<std::string> options = metrics::ServerOptions(where, allowed);
        std::string listening;
        std::string acl;
        // Steps two at a time, and i + 1 < size skips a trailing name that has no value.
        for (std::size_t i = 0; i + 1 < options.size(); i += 2) {
            if (options[i] == "listening_ports") {
                listening = options[i + 1];
            } else if (options[i] == "access_control_list") {
                acl = options[i + 1];
            }
        }
        EXPECT_EQ(listening, c.listening) << c.address;
        EXPECT_EQ(acl, c.acl) << c.address;
    }
}

}  // namespace
