/*
 * Turns the platform's reasons for a failed open, and errno values from later steps, into
 * ECommsError pairs: a fixed message that callers may compare, plus a hint of the form "<port>:
 * <reason>". OpenFailedError gives each named open error its own message and hint. Refused and
 * None fall through to the generic open message, with the system's words as the reason.
 * StartStepError pairs a step's fixed message with that same system text.
 */
#include "serial/CommsError.h"

#include <cctype>
#include <system_error>

#include "platform/SerialDevice.h"

namespace {

constexpr const char* kCannotOpen = "Error opening serial port";

// "<port>: <reason>", the form of every second line.
std::string AtPort(const std::string& path, const std::string& reason) {
    return path + ": " + reason;
}

// The system's own words for an errno, in lower case to follow the port's name.
std::string SystemReason(int systemError) {
    // An errno of 0 means the system gave no reason; it is reported as a lack of resources.
    if (systemError == 0) {
        return "out of system resources";
    }
    std::string text = std::generic_category().message(systemError);
    if (!text.empty()) {
        // The character is cast to unsigned char because std::tolower on a negative char is
        // undefined. Example: "No such file or directory" becomes "no such file or directory".
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    }
    return text;
}

}  // namespace

ECommsError OpenFailedError(const platform::OpenFailure& failure, const std::string& path) {
    using platform::OpenError;
    switch (failure.error) {
        case OpenError::NoName:
            return ECommsError(kCannotOpen, "no port chosen: pick one in the port dialog");
        case OpenError::NoSuchDevice:
            return ECommsError(kCannotOpen,
                               AtPort(path, "no such device: is the adapter plugged in?"));
        case OpenError::InUse:
            return ECommsError(kCannotOpen, AtPort(path, "in use by another program"));
        case OpenError::NoPermission:
            return ECommsError(kCannotOpen,
                               AtPort(path,
                                      "no permission: add your user to the dialout group "
                                      "(sudo usermod -aG dialout $USER), then log out and in "
                                      "again"));
        // The hint is the same as for NotTerminal, but the fixed message differs, so callers can
        // tell the two cases apart.
        case OpenError::NotCharacterDevice:
            return ECommsError("File handle is not a comm handle ",
                               AtPort(path, "not a serial port"));
        case OpenError::NotTerminal:
            return ECommsError("Cannot setup comm buffer", AtPort(path, "not a serial port"));
        case OpenError::Refused:
        case OpenError::None:
            break;
    }
    // Refused and None reach this line, and the hint carries the errno from the failure.
    return ECommsError(kCannotOpen, AtPort(path, SystemReason(failure.systemError)));
}

ECommsError AlreadyOpenError(const std::string& path) {
    return ECommsError("This serial port already opened",
                       AtPort(path, "already open in this panel"));
}

ECommsError StartStepError(const char* message, const std::string& path, int systemError) {
    return ECommsError(message, AtPort(path, SystemReason(systemError)));
}
