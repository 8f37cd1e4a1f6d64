#pragma once
// What the scheduler and the dispatcher tell the session object as they run: the steps
// others follow (a reply applied, a polling cycle complete, the link confirmed) and the
// points at which a queued request is sent and concluded. Optional in SessionControls, so
// the scheduler and the dispatcher still run on bare controls in tests.

#include <QString>
#include <string_view>

#include "scpi/CommandId.h"
#include "session/LinkHealth.h"

class SessionEvents {
  public:
    virtual ~SessionEvents() = default;

    // A UserQueue entry was taken and its command sent; entry is the entry's text.
    virtual void QueuedCommandSent(const QString& entry) = 0;
    // cmd_timer ran out: the command sent last got no reply in time (or needed none).
    virtual void CommandUnanswered() = 0;
    // The reply to the command in flight was read under id, and applied if readable.
    virtual void ReplyApplied(CommandId id, ReplyReading reading, std::string_view reply) = 0;
    // The reply that ends a polling cycle was handled, readable or not.
    virtual void PollingCycleComplete() = 0;
    // The last synchronisation reply confirmed the link.
    virtual void LinkConfirmedNow() = 0;

  protected:
    SessionEvents() = default;
    SessionEvents(const SessionEvents&) = default;
    SessionEvents& operator=(const SessionEvents&) = default;
};
