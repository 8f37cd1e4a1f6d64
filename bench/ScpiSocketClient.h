#pragma once
// A script's side of the automation port for the benchmarks: a blocking loopback socket on
// its own thread, so the panel's event loop on the main thread answers it as it would a
// script in another process.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace bench {

class ScpiSocketClient {
  public:
    explicit ScpiSocketClient(unsigned short port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~ScpiSocketClient() { ::close(fd_); }
    ScpiSocketClient(const ScpiSocketClient&) = delete;
    ScpiSocketClient& operator=(const ScpiSocketClient&) = delete;

    bool Connected() const { return connected_; }

    bool Send(const std::string& line) {
        return ::send(fd_, line.data(), line.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(line.size());
    }

    // The next answer line, without its line end; empty when the connection ended.
    std::string ReadLine() {
        while (true) {
            const std::size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            char chunk[4096];
            const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
            if (got <= 0) {
                return {};
            }
            buffer_.append(chunk, static_cast<std::size_t>(got));
        }
    }

    // Answer lines already here, without waiting.
    int TakeAvailableLines() {
        char chunk[4096];
        ssize_t got = 0;
        while ((got = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT)) > 0) {
            buffer_.append(chunk, static_cast<std::size_t>(got));
        }
        int lines = 0;
        for (std::size_t end = buffer_.find('\n'); end != std::string::npos;
             end = buffer_.find('\n')) {
            buffer_.erase(0, end + 1);
            ++lines;
        }
        return lines;
    }

  private:
    int fd_;
    bool connected_ = false;
    std::string buffer_;
};

}  // namespace bench
