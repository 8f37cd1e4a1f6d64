#pragma once
// The one error the serial component raises, from StartComm (the serial layer's forms of
// failure are set out in serial/TComm.h), and how each of its causes reads.
//
// An ECommsError carries two lines: what() is one of the component's seven fixed messages
// ("Error opening serial port", ...), which callers may compare; Hint() names the port and
// the reason in words the operator can act on ("/dev/ttyUSB0: no such device: is the
// adapter plugged in?"), shown on a line of its own below the message. The platform layer
// reports why an open failed as a platform::OpenFailure and a later step's failure as an
// errno; the two functions below are the only place either is turned into text.

#include <stdexcept>
#include <string>
#include <utility>

namespace platform {
struct OpenFailure;
}

class ECommsError : public std::runtime_error {
  public:
    explicit ECommsError(const std::string& message, std::string hint = {})
        : std::runtime_error(message), hint_(std::move(hint)) {}
    // The second line: the port and the reason; empty when there is none.
    const std::string& Hint() const { return hint_; }

  private:
    std::string hint_;
};

// An open the platform refused, of the port at path.
ECommsError OpenFailedError(const platform::OpenFailure& failure, const std::string& path);

// StartComm on a component whose port at path is open already.
ECommsError AlreadyOpenError(const std::string& path);

// A step of StartComm after the open that failed: message is its fixed text, systemError
// the errno that says why (0 when the system did not say).
ECommsError StartStepError(const char* message, const std::string& path, int systemError);
