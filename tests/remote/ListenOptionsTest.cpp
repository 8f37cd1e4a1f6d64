// Where the port listens and whom it lets in.
#include <gtest/gtest.h>

#include "remote/ListenOptions.h"

namespace {

// One input text and what parsing it should give; the address, port and addressGiven are checked
// only when the text is valid.
struct ListenCase {
    const char* text;
    bool valid;
    const char* address;
    quint16 port;
    bool addressGiven;
};

TEST(RemoteListen, ReadsAPortOrAnAddressWithAPort) {
    const ListenCase cases[] = {
        {"5025", true, "127.0.0.1", 5025, false},
        {"0.0.0.0:5025", true, "0.0.0.0", 5025, true},
        {"192.168.1.10:6000", true, "192.168.1.10", 6000, true},
        {"[::1]:5025", true, "::1", 5025, true},
        {"0", false, "", 0, false},
        {"70000", false, "", 0, false},
        {"port", false, "", 0, false},
        {"host.example:5025", false, "", 0, false},
        {"1.2.3.4:", false, "", 0, false},
    };
    for (const ListenCase& c : cases) {
        QString error;
        const auto where = remote::ParseListenAddress(c.text, &error);
        ASSERT_EQ(where.has_value(), c.valid) << c.text;
        // A refused text must come with an error message, and nothing else is checked for it.
        if (!c.valid) {
            EXPECT_FALSE(error.isEmpty()) << c.text;
            continue;
        }
        EXPECT_EQ(where->address, QHostAddress(QString(c.address))) << c.text;
        EXPECT_EQ(where->port, c.port) << c.text;
        EXPECT_EQ(where->addressGiven, c.addressGiven) << c.text;
    }
}

TEST(RemoteListen, LetsInTheLoopbackAlwaysAndOthersOnlyFromTheAllowList) {
    // A fresh list, before anything is added, already lets both loopback addresses in.
    remote::AllowList allowed;
    QString error;
    EXPECT_TRUE(allowed.Allows(QHostAddress("127.0.0.1")));
    EXPECT_TRUE(allowed.Allows(QHostAddress("::1")));
    EXPECT_FALSE(allowed.Allows(QHostAddress("192.168.1.7")));
    ASSERT_TRUE(allowed.Add("192.168.1.0/24", &error));
    ASSERT_TRUE(allowed.Add("10.0.0.7", &error));
    EXPECT_TRUE(allowed.Allows(QHostAddress("192.168.1.7")));
    // An IPv4-mapped IPv6 peer matches the IPv4 network it maps to.
    EXPECT_TRUE(allowed.Allows(QHostAddress("::ffff:192.168.1.7")));
    EXPECT_FALSE(allowed.Allows(QHostAddress("192.168.2.7")));
    EXPECT_TRUE(allowed.Allows(QHostAddress("10.0.0.7")));
    EXPECT_FALSE(allowed.Allows(QHostAddress("10.0.0.8")));
    EXPECT_FALSE(allowed.Add("not-a-network", &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
