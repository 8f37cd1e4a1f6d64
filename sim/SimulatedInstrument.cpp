/*
 * Runs the instrument model behind a pseudo-terminal on a worker thread. start opens the pty, the
 * optional symlink and a wake pipe. run then loops on ppoll: client bytes are cut into lines and
 * executed by the model under the mutex. Each answer is shaped by the faults, garbled when the
 * client's line settings differ, and queued for arrival plus latency; transmit writes due bytes
 * and records them. The mutex guards the model, faults, records, path and drop flag for the
 * accessors; the input and output buffers are touched only by start before launch and by the
 * worker.
 */
#include "sim/SimulatedInstrument.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "sim/AnswerFaults.h"
#include "sim/LineCheck.h"

namespace sim {
namespace {

// Microseconds on the steady clock's own epoch, so the records compare with steadyMicros but not
// with wall time.
std::int64_t micros(SteadyTime t) {
    return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}

// A due time already past gives a zero timeout, so ppoll returns at once; 1.5 s left becomes {1,
// 500000000}.
timespec untilDue(SteadyTime due, SteadyTime now) {
    const auto wait = std::max(due - now, SteadyTime::duration::zero());
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
    return {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

}  // namespace

std::int64_t steadyMicros() {
    return micros(std::chrono::steady_clock::now());
}

// Both the fault choice and the garbling start from options_.seed.
SimulatedInstrument::SimulatedInstrument(SimOptions options)
    : options_(std::move(options)),
      model_(options_),
      faults_(options_.faults),
      faultRandom_(options_.seed),
      garbleState_(options_.seed) {}

SimulatedInstrument::~SimulatedInstrument() {
    stop();
}

// A worker that ended on its own, after a dropped line or an error, still counts as running here
// until stop joins it. Every failing step goes through fail, which releases whatever was opened so
// far. The pty opens with the line settings the model holds now.
bool SimulatedInstrument::start(std::string* error) {
    if (thread_.joinable()) {
        if (error != nullptr) {
            *error = "the simulated instrument is already running";
        }
        return false;
    }
    std::string reason;
    const auto fail = [&] {
        if (error != nullptr) {
            *error = reason;
        }
        link_.reset();
        pty_.reset();
        wakeRead_.reset();
        wakeWrite_.reset();
        return false;
    };
    LineSettings line;
    {
        std::lock_guard lock(mutex_);
        line = model_.state().line;
    }
    pty_ = PtyLine::open(line, &reason);
    if (!pty_) {
        return fail();
    }
    if (!options_.linkPath.empty()) {
        link_ = DeviceLink::create(options_.linkPath, pty_->path(), &reason);
        if (!link_) {
            return fail();
        }
    }
    std::array<int, 2> wake{};
    // The wake pipe lets stop interrupt a ppoll that has no timeout; its non-blocking write end
    // keeps stop from ever blocking on it.
    if (pipe2(wake.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        reason = std::string("cannot create the stop signal: ") + std::strerror(errno);
        return fail();
    }
    wakeRead_.reset(wake[0]);
    wakeWrite_.reset(wake[1]);
    {
        std::lock_guard lock(mutex_);
        path_ = pty_->path();
        lineDropped_ = false;
    }
    output_ = OutputQueue();
    inputLine_.clear();
    discardingLine_ = false;
    pendingWrite_.clear();
    commandsSeen_ = 0;
    dropPending_ = false;
    stopRequested_ = false;
    running_ = true;
    thread_ = std::thread([this] { run(); });
    return true;
}

void SimulatedInstrument::stop() {
    if (!thread_.joinable()) {
        return;
    }
    // The flag is set before the wake byte is written, so the woken worker sees it at the top of
    // its loop. The records stay readable after stop.
    stopRequested_ = true;
    const char wakeByte = 1;
    // The pipe holds far more than one byte; a full pipe already wakes the worker.
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite_.get(), &wakeByte, 1);
    thread_.join();
    running_ = false;
    link_.reset();
    pty_.reset();
    wakeRead_.reset();
    wakeWrite_.reset();
}

void SimulatedInstrument::run() {
    std::optional<SteadyTime> dropReadyAt;
    SteadyTime clientLastBusy{};
    while (!stopRequested_.load()) {
        const SteadyTime now = std::chrono::steady_clock::now();
        // No due time means ppoll waits with no timeout, for input or for the wake byte.
        std::optional<SteadyTime> due = output_.nextDue();
        if (dropPending_ && output_.empty() && pendingWrite_.empty()) {
            // Pull the plug once the client has the last answer: closing the master throws
            // away what the client has not read yet, and bytes written reach the slave's
            // queue only a little later, so its queue must stay empty for a while. A client
            // that never reads does not keep the line up for long.
            if (!dropReadyAt) {
                dropReadyAt = now;
                clientLastBusy = now;
            }
            if (clientHasUnreadBytes()) {
                clientLastBusy = now;
            }
            // Drops once the slave's queue has stayed empty for longer than kDropSettle, or in any
            // case once kDropGrace has passed since the last answer left.
            if (now - clientLastBusy > kDropSettle || now - *dropReadyAt > kDropGrace) {
                pty_->drop();
                // A pulled adapter takes its name with it: without the link, a pseudo-terminal
                // that gets the freed number later is not taken for the instrument coming back.
                link_.reset();
                std::lock_guard lock(mutex_);
                lineDropped_ = true;
                break;
            }
            // While waiting to drop, the loop wakes every 2 ms to check the slave's queue again.
            due = now + std::chrono::milliseconds(2);
        }
        timespec timeout{};
        if (due) {
            timeout = untilDue(*due, now);
        }
        // POLLOUT is asked for only while bytes wait to be written; a master with room would
        // otherwise wake the loop straight away every time.
        std::array<pollfd, 2> fds{{
            {pty_->master(), static_cast<short>(POLLIN | (pendingWrite_.empty() ? 0 : POLLOUT)), 0},
            {wakeRead_.get(), POLLIN, 0},
        }};
        const int ready = ppoll(fds.data(), fds.size(), due ? &timeout : nullptr, nullptr);
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if (ready > 0 && (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            break;  // the line is gone
        }
        if (ready > 0 && (fds[0].revents & POLLIN) != 0 && !readInput()) {
            break;
        }
        // transmit runs after every wake, whether it came from input, a due time or a timeout.
        if (!transmit(std::chrono::steady_clock::now())) {
            break;
        }
    }
    running_ = false;
}

// FIONREAD on the slave counts bytes already written to the master that the client has not read
// yet.
bool SimulatedInstrument::clientHasUnreadBytes() const {
    int unread = 0;
    return ioctl(pty_->slave(), FIONREAD, &unread) == 0 && unread > 0;
}

// Reads until read reports EAGAIN, so one wake drains all available input. A zero count or an
// error other than EINTR returns false and ends the worker. Lines end at a line feed only, and all
// bytes of one read share one arrival time. A line longer than kMaxLineLength is reported once to
// the model, and the rest of it, up to the next line feed, is thrown away unexecuted.
bool SimulatedInstrument::readInput() {
    std::array<char, 256> buffer{};
    while (true) {
        const ssize_t count = ::read(pty_->master(), buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && errno == EAGAIN) {
            return true;
        }
        if (count <= 0) {
            return false;
        }
        const SteadyTime arrival = std::chrono::steady_clock::now();
        for (ssize_t i = 0; i < count; ++i) {
            const char c = buffer[static_cast<std::size_t>(i)];
            if (c == '\n') {
                if (!discardingLine_) {
                    handleLine(inputLine_, arrival);
                }
                inputLine_.clear();
                discardingLine_ = false;
            } else if (!discardingLine_) {
                inputLine_.push_back(c);
                if (inputLine_.size() > kMaxLineLength) {
                    inputLine_.clear();
                    discardingLine_ = true;
                    std::lock_guard lock(mutex_);
                    model_.rejectOverlongLine();
                }
            }
        }
    }
}

// Records every line, even those ignored once a drop is pending. The model runs, and the faults
// and line settings are copied, under one lock, so a concurrent setFaults applies to a whole
// answer. With dropAfterCommands 3, the third line's answer still goes out and later lines are
// only recorded.
void SimulatedInstrument::handleLine(const std::string& line, SteadyTime arrival) {
    std::optional<std::string> answer;
    FaultSettings faults;
    LineSettings configured;
    {
        std::lock_guard lock(mutex_);
        received_.push_back({line, micros(arrival)});
        if (dropPending_) {
            return;  // the line is about to go; nothing more is understood
        }
        answer = model_.execute(line);
        faults = faults_;
        configured = model_.state().line;
    }
    ++commandsSeen_;
    if (faults.dropAfterCommands > 0 && commandsSeen_ >= faults.dropAfterCommands) {
        dropPending_ = true;
    }
    if (!answer) {
        return;
    }
    std::vector<OutgoingPart> parts =
        shapeAnswer(*answer + "\n", faults, faultRandom_, garbleState_);
    // The shaped parts are garbled again when the line settings read from the pty differ from the
    // ones the instrument is configured for.
    if (clientLineGarbles(readLineSettings(pty_->master()), configured)) {
        for (OutgoingPart& part : parts) {
            part.bytes = garbleBytes(part.bytes, garbleState_);
        }
    }
    // The answer is due replyLatencyMs after the line arrived, not after it was executed.
    output_.schedule(parts, arrival + std::chrono::milliseconds(options_.replyLatencyMs),
                     configured.baud);
}

// Moves due bytes into pendingWrite_ and records each finished part with its first and last byte
// times. A partial write leaves the rest in pendingWrite_; EAGAIN returns true so that run polls
// for room, and any other write error ends the worker.
bool SimulatedInstrument::transmit(SteadyTime now) {
    std::vector<OutputQueue::FinishedPart> finished;
    pendingWrite_ += output_.takeDue(now, finished);
    if (!finished.empty()) {
        std::lock_guard lock(mutex_);
        for (OutputQueue::FinishedPart& part : finished) {
            sent_.push_back({std::move(part.bytes), micros(part.firstByte), micros(part.lastByte)});
        }
    }
    while (!pendingWrite_.empty()) {
        const ssize_t written = ::write(pty_->master(), pendingWrite_.data(), pendingWrite_.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0 && errno == EAGAIN) {
            return true;  // the client is not reading; poll for room
        }
        if (written < 0) {
            return false;
        }
        pendingWrite_.erase(0, static_cast<std::size_t>(written));
    }
    return true;
}

std::string SimulatedInstrument::slavePath() const {
    std::lock_guard lock(mutex_);
    return path_;
}

// Returns a copy taken under the mutex, so a caller on another thread never sees a half-updated
// state.
InstrumentState SimulatedInstrument::state() const {
    std::lock_guard lock(mutex_);
    return model_.state();
}

void SimulatedInstrument::setLoadOhms(double ohms) {
    std::lock_guard lock(mutex_);
    model_.setLoadOhms(ohms);
}

FaultSettings SimulatedInstrument::faults() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

void SimulatedInstrument::setFaults(const FaultSettings& faults) {
    std::lock_guard lock(mutex_);
    faults_ = faults;
}

bool SimulatedInstrument::lineDropped() const {
    std::lock_guard lock(mutex_);
    return lineDropped_;
}

std::vector<ReceivedLine> SimulatedInstrument::receivedLines() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<SentAnswer> SimulatedInstrument::answersSent() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

// Clears both records in one locked step; the instrument keeps running.
void SimulatedInstrument::clearRecords() {
    std::lock_guard lock(mutex_);
    received_.clear();
    sent_.clear();
}

}  // namespace sim
