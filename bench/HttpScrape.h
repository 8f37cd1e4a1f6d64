#pragma once
// One scrape as a monitoring server makes it: connect to the loopback, GET /metrics, read to
// the end. Plain blocking sockets, for the benchmarks' client threads.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace bench {

// The bytes of the answer, status line and headers included; empty when it failed.
inline std::string Scrape(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return {};
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) {
        static constexpr char kRequest[] = "GET /metrics HTTP/1.1\r\nHost: bench\r\n\r\n";
        if (::send(fd, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL) ==
            static_cast<ssize_t>(sizeof kRequest - 1)) {
            char buffer[16384];
            ssize_t got = 0;
            while ((got = ::recv(fd, buffer, sizeof buffer, 0)) > 0) {
                answer.append(buffer, static_cast<std::size_t>(got));
            }
        }
    }
    ::close(fd);
    return answer.rfind("HTTP/1.1 200", 0) == 0 ? answer : std::string();
}

}  // namespace bench
