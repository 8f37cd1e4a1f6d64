#include "session/Session.h"

#include <QAction>
#include <QMetaObject>
#include <vector>

#include "scpi/CommandCatalogue.h"
#include "scpi/Scpi.h"
#include "serial/TComm.h"
#include "session/CommandQueue.h"
#include "session/Dispatcher.h"
#include "session/Scheduler.h"
#include "session/SessionReset.h"
#include "session/SessionState.h"
#include "session/Unit5.h"

namespace {

QString ReasonFor(LinkState state) {
    if (state == LinkState::Live) {
        return {};
    }
    const std::string_view text = samples::GapReasonText(samples::GapReasonFor(state));
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// What a request can be: a command the panel sends, whose reply (if any) it can read.
bool IsSendable(CommandId id) {
    const CommandRow* row = FindCommand(id);
    return row != nullptr && row->routed && row->firstLine != nullptr;
}

}  // namespace

Session::Session(SessionControls& controls, QObject* parent)
    : QObject(parent), controls_(controls) {
    health_.OnStateChange = [this](LinkState state) { HealthChanged(state); };
    controls_.linkHealth = &health_;
    controls_.replyAttribution = &attribution_;
    controls_.samples = &samples_;
    controls_.instrument = &state_;
    controls_.limits = &limits_;
    controls_.events = this;
}

Session::~Session() {
    // The controls outlive this object: nothing may reach its parts through them any more.
    controls_.linkHealth = nullptr;
    controls_.replyAttribution = nullptr;
    controls_.samples = nullptr;
    controls_.instrument = nullptr;
    controls_.limits = nullptr;
    controls_.events = nullptr;
}

void Session::Reset() {
    ResetSession();
    DropRequests(QStringLiteral("the session was reset"));
}

void Session::Begin() {
    attribution_.Reset();
    health_.SessionStarted();
    SessionPhase = kSessionSynchronising;
}

void Session::Tick() {
    SchedulerTick(controls_);
}

void Session::TimerExpired() {
    cmd_timerTimer(controls_);
}

void Session::Receive(const char* bytes, std::uint16_t count) {
    DispatchReply(controls_, bytes, count);
}

void Session::End() {
    LinkConfirmed = 0;
    health_.SessionEnded();
    DropRequests(QStringLiteral("the operator disconnected"));
}

void Session::LinkFailed() {
    DropRequests(QStringLiteral("the link to the instrument failed"));
}

void Session::LineLost() {
    // Both workers may ask; a hang-up after disconnecting concerns no session.
    const LinkState before = health_.State();
    if (before == LinkState::Disconnected || before == LinkState::Lost) {
        return;
    }
    health_.LineLost();
    DisarmCmdTimer(controls_);
    controls_.act_connect_error->trigger();
    // A setting asked for before the loss must not reach the instrument minutes later.
    const int dropped = DropQueue();
    if (controls_.Form5 != nullptr) {
        controls_.Form5->close();
    }
    // The next connect, by hand or by a watch for the port, starts a whole new
    // synchronisation.
    SessionPhase = kSessionIdle;
    SyncIndex = 0;
    LinkConfirmed = 0;
    // Closing the dead device lets the system give the returning one the same name.
    controls_.cm1->StopComm();
    emit lineLost(dropped);
}

int Session::DropQueue() {
    DropRequests(QStringLiteral("the line to the instrument was lost"));
    const int settings = DropUserCommands();
    emit queueDropped(settings);
    return settings;
}

void Session::SetLimits(const DeviceLimits& limits) {
    if (limits == limits_) {
        return;
    }
    limits_ = limits;
    emit limitsChanged(limits_);
}

RequestNumber Session::Submit(RequestOrigin origin, CommandId id, const QString& argument,
                              QueuePlace place) {
    const RequestNumber number = ++lastNumber_;
    if (!IsSendable(id)) {
        RefuseLater(number, origin,
                    QStringLiteral("command %1 is not one the panel sends").arg(id));
        return number;
    }
    if (const std::optional<QString> breach = CommandBreach(limits_, id, argument)) {
        RefuseLater(number, origin, RefusalText(*breach));
        return number;
    }
    // Only a confirmed link takes requests: while the state is being read the panel would
    // send them ahead of the check that confirms the link, and after a failed connect they
    // would wait for the next connect, to reach an instrument that may be another.
    const LinkState link = health_.State();
    const bool confirmed = SessionListsExist() && SessionPhase == kSessionPolling &&
                           LinkConfirmed == 1 && link != LinkState::Disconnected &&
                           link != LinkState::Lost;
    if (!confirmed) {
        RefuseLater(number, origin,
                    SessionPhase == kSessionSynchronising
                        ? QStringLiteral("the panel is still reading the instrument's state")
                        : QStringLiteral("not connected to the instrument"));
        return number;
    }
    pending_.emplace(number, PendingRequest{origin, id});
    QueueRequestCommand(id, argument, number, place);
    return number;
}

void Session::QueuedCommandSent(const QString& entry) {
    // Each command's end was told before the next tick sent this one; a request still in
    // flight here got neither a reply nor a timer's tick.
    ConcludeInFlight({RequestOutcome::Unanswered, {}, {}});
    const std::optional<RequestNumber> number = QueueEntryRequest(entry);
    if (number && pending_.count(*number) != 0) {
        inFlight_ = InFlight{*number, ExpectsReply(CurrentCommand.text)};
    }
}

void Session::CommandUnanswered() {
    if (inFlight_) {
        ConcludeInFlight(
            {inFlight_->expectsReply ? RequestOutcome::Unanswered : RequestOutcome::Sent, {}, {}});
    }
}

void Session::ReplyApplied(CommandId id, ReplyReading reading, std::string_view reply) {
    const QString text = QString::fromLatin1(reply.data(), static_cast<qsizetype>(reply.size()));
    ConcludeInFlight(
        {reading == ReplyReading::Readable ? RequestOutcome::Answered : RequestOutcome::Unreadable,
         text,
         {}});
    emit replyApplied(id, reading);
}

void Session::PollingCycleComplete() {
    emit pollingCycleComplete();
}

void Session::LinkConfirmedNow() {
    emit linkConfirmed();
}

void Session::HealthChanged(LinkState state) {
    state_.link = state;
    // A history keeps only what the instrument measured while the picture was live.
    samples_.LinkStateChanged(state);
    emit linkStateChanged(state, ReasonFor(state));
}

void Session::Conclude(RequestNumber number, const RequestResult& result) {
    const auto found = pending_.find(number);
    if (found == pending_.end()) {
        return;
    }
    const RequestOrigin origin = found->second.origin;
    pending_.erase(found);
    emit requestDone(number, origin, result);
}

void Session::ConcludeInFlight(const RequestResult& result) {
    if (!inFlight_) {
        return;
    }
    const RequestNumber number = inFlight_->number;
    inFlight_.reset();
    Conclude(number, result);
}

void Session::DropRequests(const QString& reason) {
    if (SessionListsExist()) {
        DropRequestCommands();
    }
    inFlight_.reset();
    // Told in the order they were asked for. An owner may ask again from its slot: only
    // what was pending before is dropped here.
    std::vector<RequestNumber> numbers;
    numbers.reserve(pending_.size());
    for (const auto& [number, request] : pending_) {
        numbers.push_back(number);
    }
    for (const RequestNumber number : numbers) {
        Conclude(number, {RequestOutcome::Dropped, {}, reason});
    }
}

void Session::RefuseLater(RequestNumber number, RequestOrigin origin, const QString& reason) {
    QMetaObject::invokeMethod(
        this,
        [this, number, origin, reason] {
            emit requestDone(number, origin, {RequestOutcome::Refused, {}, reason});
        },
        Qt::QueuedConnection);
}
