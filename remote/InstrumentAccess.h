#pragma once
// What the automation port needs of the device session: the instrument's reported state and
// a way to queue a request as a remote client. The session's adapter (SessionAccess.h) is the
// one implementation in the panel; tests put a scripted instrument behind it.

#include <QString>

#include "scpi/CommandId.h"
#include "session/DeviceLimits.h"
#include "session/InstrumentState.h"
#include "session/Requests.h"

namespace remote {

class InstrumentAccess {
  public:
    virtual ~InstrumentAccess() = default;
    virtual const InstrumentState& State() const = 0;
    // Queues id with argument as a remote client's request; how it ends comes back to
    // RemoteHub::RequestDone under the number returned.
    virtual RequestNumber Submit(CommandId id, const QString& argument) = 0;
    // The board's limits a setting is checked against before it is queued; none unless the
    // session holds some.
    virtual DeviceLimits Limits() const { return {}; }
};

}  // namespace remote
