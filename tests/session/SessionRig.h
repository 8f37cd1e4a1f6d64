#pragma once
// The session object on bare controls with a pseudo-terminal for its line: a connect that
// read the whole state, what went out on the wire, and replies handed in as the port would.

#include <string>
#include <string_view>

#include "session/Session.h"
#include "session/SessionState.h"
#include "tests/session/DispatcherRig.h"
#include "tests/support/PtyPair.h"

class SessionRig : public DispatcherRig {
  public:
    // As a connect that read the whole state: the port open, polling, the link confirmed.
    void connectConfirmed() {
        ASSERT_TRUE(link.IsOpen());
        cm1.SetCommName(link.SlaveName());
        cm1.StartComm();
        session.Begin();
        SessionPhase = kSessionPolling;
        LinkConfirmed = 1;
    }
    // Everything the instrument received since the last call.
    std::string wire() { return link.Receive(std::size_t{64} * 1024, 200); }
    void reply(std::string_view text) {
        session.Receive(text.data(), static_cast<std::uint16_t>(text.size()));
    }

    PtyPair link{PtySlave::Raw};
    Session session{controls};
};
