/*
 * Keeps the automation clients in a map keyed by ever-increasing numbers, and a second map from
 * each request number the session hands out to the client that submitted it, so a finished request
 * reaches only its own client. Polling cycles and link changes go to every client through a copy
 * of their numbers. The hub also records whether each measurement query has been read back while
 * the link is live. When the lock holder's watchdog has expired, it submits output off and frees
 * the lock.
 */
#include "remote/RemoteHub.h"

#include <vector>

namespace remote {

RemoteHub::RemoteHub(InstrumentAccess& access, QObject* parent)
    : QObject(parent), access_(access) {}

RemoteHub::~RemoteHub() = default;

ClientId RemoteHub::AddClient(const QString& name, RemoteClient::Writer writer) {
    // Numbers start at 1 because lastId_ starts at 0 and is incremented first; a removed client's
    // number is never handed out again.
    const ClientId id = ++lastId_;
    clients_.emplace(id, std::make_unique<RemoteClient>(id, name, *this, std::move(writer)));
    emit clientsChanged();
    return id;
}

void RemoteHub::RemoveClient(ClientId id) {
    // An unknown number changes nothing and emits no signal.
    if (clients_.erase(id) == 0) {
        return;
    }
    // After this, a RequestDone for one of the removed client's requests finds no entry and is
    // dropped, while the session still runs the request.
    for (auto it = requests_.begin(); it != requests_.end();) {
        it = it->second == id ? requests_.erase(it) : std::next(it);
    }
    lock_.Release(id);
    emit clientsChanged();
}

bool RemoteHub::Receive(ClientId id, std::string_view bytes) {
    RemoteClient* client = Client(id);
    // An unknown client gives true, so the caller does not close any connection for it.
    return client == nullptr || client->Receive(bytes);
}

RemoteClient* RemoteHub::Client(ClientId id) const {
    const auto found = clients_.find(id);
    return found == clients_.end() ? nullptr : found->second.get();
}

std::vector<const RemoteClient*> RemoteHub::Clients() const {
    std::vector<const RemoteClient*> clients;
    clients.reserve(clients_.size());
    for (const auto& [id, client] : clients_) {
        clients.push_back(client.get());
    }
    return clients;
}

QString RemoteHub::ClientName(ClientId id) const {
    const RemoteClient* client = Client(id);
    return client == nullptr ? QString() : client->Name();
}

RequestNumber RemoteHub::Submit(RemoteClient& client, CommandId id, const QString& argument) {
    // The number is recorded only after the session returns it; RequestDone looks it up here.
    const RequestNumber number = access_.Submit(id, argument);
    requests_[number] = client.Id();
    return number;
}

void RemoteHub::RequestDone(RequestNumber number, const RequestResult& result) {
    const auto found = requests_.find(number);
    if (found == requests_.end()) {
        return;
    }
    const ClientId id = found->second;
    // The entry is erased before the client is called, so each request number reaches a client at
    // most once.
    requests_.erase(found);
    if (RemoteClient* client = Client(id)) {
        client->RequestDone(number, result);
    }
}

template <typename Call>
void RemoteHub::ForEachClient(Call call) {
    // Walks a copy of the numbers: a client may be removed while another is handled.
    std::vector<ClientId> ids;
    ids.reserve(clients_.size());
    for (const auto& [id, client] : clients_) {
        ids.push_back(id);
    }
    for (const ClientId id : ids) {
        if (RemoteClient* client = Client(id)) {
            call(*client);
        }
    }
}

void RemoteHub::PollingCycleComplete() {
    ForEachClient([](RemoteClient& client) { client.PollingCycleComplete(); });
}

void RemoteHub::LinkStateChanged(LinkState state) {
    if (state != LinkState::Live) {
        // What was measured before a gap is not what the instrument measures now.
        voltageFresh_ = false;
        currentFresh_ = false;
        powerFresh_ = false;
    }
    ForEachClient([state](RemoteClient& client) { client.LinkStateChanged(state); });
}

void RemoteHub::ReplyApplied(CommandId id, ReplyReading reading) {
    // A measurement becomes fresh only from a readable reply while the link is live;
    // LinkStateChanged clears all three flags when the link leaves Live.
    if (reading != ReplyReading::Readable || access_.State().link != LinkState::Live) {
        return;
    }
    if (id == cmd::MeasQuery) {
        voltageFresh_ = true;
    } else if (id == cmd::MeasCurrQuery) {
        currentFresh_ = true;
    } else if (id == cmd::MeasPowQuery) {
        powerFresh_ = true;
    }
}

bool RemoteHub::Fresh(CommandId query) const {
    if (access_.State().link != LinkState::Live) {
        return false;
    }
    if (query == cmd::MeasQuery) {
        return voltageFresh_;
    }
    if (query == cmd::MeasCurrQuery) {
        return currentFresh_;
    }
    // Any query other than the three measurements is never fresh.
    return query == cmd::MeasPowQuery && powerFresh_;
}

bool RemoteHub::WatchdogArmed() const {
    const RemoteClient* holder = Client(lock_.Holder());
    return holder != nullptr && holder->Armed();
}

void RemoteHub::CheckWatchdog() {
    RemoteClient* holder = Client(lock_.Holder());
    // Nothing happens when the lock's holder is not among the clients or its watchdog has not
    // expired.
    if (holder == nullptr || !holder->Dog().Expired()) {
        return;
    }
    // The script that held the instrument is gone or hangs: leave the bench safe. The
    // request is the port's own, so no client is told how it ends.
    access_.Submit(cmd::Outp, QStringLiteral("OFF"));
    holder->Dog().Arm(0);
    lock_.Release(holder->Id());
    const QString name = holder->Name();
    emit clientsChanged();
    emit watchdogExpired(name);
}

}  // namespace remote
