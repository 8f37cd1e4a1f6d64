#pragma once
// A hub of the automation port in front of a scripted instrument: the state is set by the
// test, every request is recorded, and each client's writes are collected.

#include <QString>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "remote/InstrumentAccess.h"
#include "remote/RemoteHub.h"
#include "scpi/CommandId.h"

namespace remote_test {

struct ScriptedInstrument : remote::InstrumentAccess {
    InstrumentState state;
    std::vector<std::pair<CommandId, QString>> submitted;
    std::vector<RequestNumber> numbers;
    DeviceLimits limits;

    const InstrumentState& State() const override { return state; }
    DeviceLimits Limits() const override { return limits; }
    RequestNumber Submit(CommandId id, const QString& argument) override {
        submitted.emplace_back(id, argument);
        numbers.push_back(numbers.size() + 1);
        return numbers.back();
    }
};

// A connected, live instrument that has reported all it reports, measurements included.
inline InstrumentState LiveState() {
    InstrumentState s;
    s.identification = "PSU,SIM,0001,1.0\r\n";
    s.scpiVersion = "1999.0\r\n";
    s.voltageSetpoint = 5;
    s.currentSetpoint = 1;
    s.voltageMaximum = 30;
    s.currentMaximum = 5;
    s.ovpLevel = 31;
    s.ovpMaximum = 33;
    s.ovpEnabled = true;
    s.ovpTripped = false;
    s.ocpLevel = 5.1;
    s.ocpMaximum = 5.5;
    s.ocpEnabled = false;
    s.ocpTripped = false;
    s.outputOn = true;
    s.range = "HIGH";
    s.memorySlot = 2;
    s.voltage = MeasuredValue{4.998, {}};
    s.current = MeasuredValue{0.5, {}};
    s.power = MeasuredValue{2.499, {}};
    s.link = LinkState::Live;
    return s;
}

class RemoteRig {
  public:
    RemoteRig() : hub(instrument) {
        instrument.state = LiveState();
        MeasureAll();
    }

    // Every measurement read again while the link is live.
    void MeasureAll() {
        for (const CommandId id : {cmd::MeasQuery, cmd::MeasCurrQuery, cmd::MeasPowQuery}) {
            hub.ReplyApplied(id, ReplyReading::Readable);
        }
    }

    remote::ClientId Connect(const QString& name = "127.0.0.1:40001") {
        const remote::ClientId id = ++lastWriter_;
        const remote::ClientId client =
            hub.AddClient(name, [this, id](const std::string& text) { written[id] += text; });
        return client;
    }

    // Sends text and returns what the client was written back since.
    std::string Send(remote::ClientId client, const std::string& text) {
        written[client].clear();
        hub.Receive(client, text);
        return written[client];
    }

    // The link's health changes, as the session tells it.
    void SetLink(LinkState state) {
        instrument.state.link = state;
        hub.LinkStateChanged(state);
    }

    std::string NextError(remote::ClientId client) { return Send(client, ":SYST:ERR?\n"); }

    // Ends the request in flight (the last one submitted) as the session would.
    void Finish(RequestOutcome outcome, const QString& reply = {}, const QString& reason = {}) {
        hub.RequestDone(instrument.numbers.back(), {outcome, reply, reason});
    }

    ScriptedInstrument instrument;
    remote::RemoteHub hub;
    std::map<remote::ClientId, std::string> written;

  private:
    remote::ClientId lastWriter_ = 0;
};

}  // namespace remote_test
