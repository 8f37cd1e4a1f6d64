#pragma once
// A request to the instrument from someone other than the operator's own controls: who
// asked, and how it ended. The operator's actions queue their commands as they always did
// (UserQueue, merged by id); a request of another origin is queued beside them, first come
// first served, never merged, and its owner is told when it is done.

#include <QString>
#include <cstdint>

enum class RequestOrigin : std::uint8_t {
    Operator,   // the panel's own controls
    Sequencer,  // a test sequence run by the panel
    Remote,     // a client of the automation port
    Alarm,      // an alarm of the panel's own that switches the output off
};

// Where a request joins the queue: behind everything waiting, or ahead of it all.
enum class QueuePlace : std::uint8_t { Back, Front };

// "operator", "sequencer", "remote client", "alarm".
QString RequestOriginName(RequestOrigin origin);

enum class RequestOutcome : std::uint8_t {
    Answered,    // its reply came and was read (for a setting: the read-back that follows it)
    Sent,        // a command the instrument does not answer went out, and its time passed
    Unanswered,  // no reply came in time
    Unreadable,  // a reply came, but not in the form its command expects
    Dropped,     // the link ended or failed first; what was not sent is never sent later
    Refused,     // not queued: not a command the panel sends, or no connection to send it on
};

struct RequestResult {
    RequestOutcome outcome = RequestOutcome::Dropped;
    QString reply;   // the reply as it came, for Answered and Unreadable
    QString reason;  // why, for Dropped and Refused
};

// Numbers a request for its owner; 0 is never used.
using RequestNumber = std::uint64_t;
