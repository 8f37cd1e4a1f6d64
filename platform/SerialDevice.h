#pragma once
// One open serial device on a POSIX system: opened exclusively, configured through
// termios, read and written without blocking the caller beyond what is asked, and always
// waiting together with a stop event so that a worker can be told to finish at once.
//
// Errors in the platform layer: nothing here throws, because its callers include the serial
// workers, which have nobody to throw to.
// - An open that fails returns null and says why in an OpenFailure: a closed set of causes
//   and the errno, which the serial layer alone puts into words for the operator.
// - A read or a write returns an IoStatus, so that a worker can tell a stop request or a
//   descriptor already taken away (it ends quietly) from a device that is gone or failed
//   (the line is lost).
// - Anything else returns false, 0, null or an empty list where the system refused, and the
//   caller decides what that means. A system call whose failure would change nothing for
//   the caller goes unchecked, with a comment saying why.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Event.h"
#include "platform/SerialLineEvents.h"
#include "platform/SerialLineSettings.h"

namespace platform {

// Why an open attempt failed: a closed set of causes, each one a person can act on. The
// serial layer words each one once (serial/CommsError); the kind also decides which of
// the component's messages it raises, so the checks that find it keep their order: the
// open itself, the lock, the kind of file, the line settings.
enum class OpenError {
    None,
    NoName,              // no port chosen: the name is empty
    NoSuchDevice,        // nothing at the path, or no hardware behind the node (unplugged)
    InUse,               // another program holds it (its lock, or the terminal's exclusive mode)
    NoPermission,        // the user may not open the device (not in its group, as a rule)
    Refused,             // open(2) failed for another reason: systemError says which
    NotCharacterDevice,  // it opened, but is a regular file, a fifo...
    NotTerminal,         // a character device without line settings, such as /dev/null
};

struct OpenFailure {
    OpenError error = OpenError::None;
    int systemError = 0;  // errno of the call that refused, 0 when no call did
};

// Read time-outs, in milliseconds; 0 switches a limit off. A read waits for its first
// byte until the total limit (multiplier per byte asked for plus constant) and then ends
// when no byte follows within the interval, when the buffer is full, or at the total
// limit. Writes have no time-out here: a write always goes on until every byte is out or
// the stop event is set, so the two write values are kept for the caller only.
struct Timeouts {
    std::uint32_t readInterval = 0;
    std::uint32_t readTotalMultiplier = 0;
    std::uint32_t readTotalConstant = 0;
    std::uint32_t writeTotalMultiplier = 0;
    std::uint32_t writeTotalConstant = 0;
};

enum class IoStatus {
    Done,
    Stopped,        // the stop event was set
    Gone,           // the device hung up or vanished (EIO, POLLHUP, end of file)
    InvalidHandle,  // the descriptor is no longer valid
    Failed,         // any other error
};

struct ReadResult {
    IoStatus status = IoStatus::Failed;
    std::size_t count = 0;
};

// Modem status bits returned by ModemStatus().
inline constexpr std::uint32_t kModemStatusCts = 0x10;
inline constexpr std::uint32_t kModemStatusDsr = 0x20;
inline constexpr std::uint32_t kModemStatusRing = 0x40;
inline constexpr std::uint32_t kModemStatusCarrier = 0x80;

// How a failed open(2) or lock of the device is reported, from its errno.
[[nodiscard]] OpenError OpenErrorForErrno(int error);

class SerialDevice {
  public:
    // A name containing '/' is a path; any other name is a device under /dev/.
    [[nodiscard]] static std::string PathForName(const std::string& name);
    // Returns null and says why in failure when the device cannot be had.
    [[nodiscard]] static std::unique_ptr<SerialDevice> Open(const std::string& name,
                                                            OpenFailure& failure);

    ~SerialDevice();
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;

    // The path it was opened by.
    const std::string& Path() const { return path_; }

    // Returns false when the device refused part of the settings.
    [[nodiscard]] bool ApplyLineSettings(const LineSettings& settings);
    // Takes effect from the next Read.
    void SetTimeouts(const Timeouts& timeouts);
    Timeouts GetTimeouts() const;

    void PurgeReceive();
    void PurgeTransmit();
    // The kModemStatus bits, or 0 when the device cannot tell.
    std::uint32_t ModemStatus() const;

    // Fills buffer under the time-out rules; line errors and modem changes seen meanwhile
    // are handed to onLineEvents. Reader thread only.
    [[nodiscard]] ReadResult Read(char* buffer, std::size_t capacity, const Event& stop,
                                  const std::function<void(const LineEvents&)>& onLineEvents);
    // Writes every byte, advancing over partial writes. Writer thread only.
    [[nodiscard]] IoStatus Write(const char* data, std::size_t count, const Event& stop);

  private:
    SerialDevice(int fd, std::string path);
    void ReportLineEvents(const std::function<void(const LineEvents&)>& onLineEvents);

    const int fd_;
    const std::string path_;
    // Changed by the owner's thread while the port is open and taken by the reader at the
    // start of each read: under the mutex.
    mutable std::mutex timeoutsMutex_;
    Timeouts timeouts_;
    // Set with the line settings by the owner's thread, read by the reader after each read.
    std::atomic<bool> discardNulls_{false};
    // Set when the driver keeps line counters; only the reader reads them afterwards.
    bool countersSupported_ = false;
    LineCounters lastCounters_{};
};

}  // namespace platform
