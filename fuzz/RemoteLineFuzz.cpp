// The automation port's line reader and command table on any bytes: two clients of a hub in
// front of a scripted, live instrument; the input, cut into pieces as a socket delivers
// them, alternates between the clients, and the instrument ends each request in a way the
// input picks. Every answer is one line, a client never has more than its limit of settings
// waiting, and the lock stays with a client that exists.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/FuzzApplication.h"
#include "tests/remote/RemoteRig.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Each write is whole answer lines: line ends only at the end.
void RequireLines(const std::string& written) {
    Require(written.empty() || written.back() == '\n');
}

constexpr RequestOutcome kOutcomes[] = {RequestOutcome::Answered,   RequestOutcome::Sent,
                                        RequestOutcome::Unanswered, RequestOutcome::Unreadable,
                                        RequestOutcome::Dropped,    RequestOutcome::Refused};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzref::EnsureApplication();
    remote_test::RemoteRig rig;
    const remote::ClientId clients[] = {rig.Connect("127.0.0.1:1"), rig.Connect("127.0.0.1:2")};
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t turn = 0;
    std::size_t finished = 0;
    while (!input.empty()) {
        // A control byte: the piece's length, then what the instrument does meanwhile.
        const auto control = static_cast<std::uint8_t>(input.front());
        input.remove_prefix(1);
        const std::size_t length = std::min<std::size_t>(input.size(), (control & 0x3F) + 1);
        const remote::ClientId client = clients[turn++ % 2];
        if (rig.hub.Client(client) != nullptr) {
            rig.written[client].clear();
            if (!rig.hub.Receive(client, input.substr(0, length))) {
                rig.hub.RemoveClient(client);
            }
            RequireLines(rig.written[client]);
        }
        input.remove_prefix(length);
        if ((control & 0x40) != 0 && finished < rig.instrument.numbers.size()) {
            rig.hub.RequestDone(rig.instrument.numbers[finished++],
                                {kOutcomes[control % 6], "1.000\n", "fuzz"});
        }
        if ((control & 0x80) != 0) {
            rig.hub.PollingCycleComplete();
        }
        for (const remote::ClientId id : clients) {
            if (const remote::RemoteClient* c = rig.hub.Client(id)) {
                Require(c->PendingSettings() <= remote::RemoteClient::kMostPendingSettings + 1);
            }
        }
        const remote::ClientId holder = rig.hub.Lock().Holder();
        Require(holder == 0 || rig.hub.Client(holder) != nullptr);
    }
    return 0;
}
