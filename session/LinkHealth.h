#pragma once
// Whether what the panel shows is still the instrument's: watches what already flows on the
// link (each reply and whether it could be read, each tick the timer started because the
// previous command went unanswered, the serial component's hang-up request) and holds one
// state. It sends nothing and changes nothing on the wire; the main window shows the state.
// Times are read from the platform clock, so the tests run on the virtual clock.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

enum class LinkState {
    Disconnected,  // no session: before the first connect, after disconnecting
    Live,          // replies come in and can be read
    Silent,        // several commands in a row went unanswered
    Unreadable,    // replies come in, but their bytes or numbers cannot be read
    Late,          // replies come in, but only after the next command went out
    Lost,          // the serial device went away or failed
};

// The state's name in lower case ("live", "silent", ...): the metrics' label, the headless
// log's word, and upper-cased the automation port's answer.
std::string_view LinkStateName(LinkState state);

// How the dispatcher read one reply.
enum class ReplyReading {
    Readable,    // in the form its command expects
    Unreadable,  // in any other form: garbled, cut short, doubled, a number that does not parse
};

// The thresholds. Unanswered commands count in a row, up to the next reply of any kind;
// unreadable and late replies count over a run that the next readable reply in time ends. A
// healthy line may answer one command late (one unanswered command, one late reply), split
// one reply in two (two unreadable replies) or catch one noise burst (one reply with foreign
// bytes); none of these raises a warning. A line at the wrong rate garbles every reply, so
// two in a run are enough to tell it from a burst.
inline constexpr int kUnansweredCommandsForSilent = 3;
inline constexpr int kUnreadableRepliesForUnreadable = 3;
inline constexpr int kForeignByteRepliesForUnreadable = 2;
inline constexpr int kLateRepliesForLate = 2;

// True when the reply holds a byte that is neither printable ASCII nor a line end (CR, LF):
// what a receiver set to the wrong rate or frame makes of the instrument's answers.
bool HoldsForeignBytes(std::string_view reply);

// What the link carried since the program started, over every session: counts only rise.
struct LinkTotals {
    std::uint64_t replies = 0;      // every reply read while a session ran
    std::uint64_t unreadable = 0;   // of those, not in the form expected or with foreign bytes
    std::uint64_t lateDropped = 0;  // replies that came after the next command, dropped
    std::uint64_t losses = 0;       // times the line was lost
};

class LinkHealth {
  public:
    // Called after every change of state, with the new state.
    std::function<void(LinkState)> OnStateChange;

    LinkState State() const { return state_; }

    // A connect begins a new session: live until the link shows otherwise.
    void SessionStarted();
    // The operator disconnected.
    void SessionEnded();

    // One receive event, after the dispatcher handled it.
    void ReplyReceived(std::string_view reply, ReplyReading reading);
    // A reply came after the next command had gone out, and was dropped.
    void LateReplyDropped();
    // Received data was thrown away unread because it came faster than it could be read.
    void ReceivedDataDiscarded();
    // The serial component's count of receive events it threw away since the port opened:
    // any rise since the last call counts as one unreadable reply.
    void NoteDiscardedReceives(std::uint64_t totalSinceOpen);
    // The timer ran a tick: the command sent before it got no reply in time.
    void CommandUnanswered();
    // The serial component asked to hang up: the device is gone or failed.
    void LineLost();

    // The platform tick of the last reply that could be read, if any came since connecting.
    std::optional<std::uint32_t> LastGoodReplyTick() const { return lastGoodReplyTick_; }
    // Milliseconds from the last readable reply to now (platform clock), if there was one.
    std::optional<std::uint32_t> MsSinceLastGoodReply() const;

    const LinkTotals& Totals() const { return totals_; }

  private:
    void Reassess();
    void Enter(LinkState state);

    LinkState state_ = LinkState::Disconnected;
    int unansweredCommands_ = 0;
    int unreadableReplies_ = 0;
    int lateReplies_ = 0;
    std::uint64_t discardedReceivesSeen_ = 0;
    int foreignByteReplies_ = 0;
    std::optional<std::uint32_t> lastGoodReplyTick_;
    LinkTotals totals_;
};
