/*
 * Builds one CycleReadings per polling cycle from the replies the session applies, and hands it on
 * at the end of the cycle. It does so only when the link was live for the whole cycle. Any link
 * change empties the readings and marks the cycle in progress as not live, so the first cycle
 * handed on is the next full one.
 */
#include "guards/CycleWatch.h"

#include "session/Session.h"

namespace guards {

namespace {

std::optional<double> ValueOf(const std::optional<MeasuredValue>& measured) {
    return measured ? std::optional<double>(measured->value) : std::nullopt;
}

}  // namespace

CycleWatch::CycleWatch(Session& session, QObject* parent) : QObject(parent), session_(session) {
    connect(&session, &Session::replyApplied, this, &CycleWatch::ReplyApplied);
    connect(&session, &Session::pollingCycleComplete, this, &CycleWatch::CycleComplete);
    connect(&session, &Session::linkStateChanged, this,
            [this](LinkState state, const QString&) { LinkChanged(state == LinkState::Live); });
    // A line pulled out while already failing ends the picture without a state change.
    connect(&session, &Session::lineLost, this, [this] { LinkChanged(false); });
    live_ = session.State().link == LinkState::Live;
}

void CycleWatch::ReplyApplied(CommandId id, ReplyReading reading) {
    // The field keeps its value; since readings_ is emptied at every cycle end, it stays nullopt
    // unless another readable reply fills it.
    if (reading != ReplyReading::Readable) {
        return;  // the reading stays missing for this cycle
    }
    const InstrumentState& state = session_.State();
    // The value is read from the session's state after the reply was applied. Replies to other
    // commands are ignored.
    if (id == cmd::MeasQuery) {
        readings_.voltage = ValueOf(state.voltage);
    } else if (id == cmd::MeasCurrQuery) {
        readings_.current = ValueOf(state.current);
    } else if (id == cmd::MeasPowQuery) {
        readings_.power = ValueOf(state.power);
    }
}

void CycleWatch::CycleComplete() {
    const CycleReadings readings = readings_;
    // All three must agree: live now, live when the cycle began, and the session's own link state
    // at this moment.
    const bool handOn = live_ && cycleLive_ && session_.State().link == LinkState::Live;
    readings_ = {};
    // The next cycle counts only if the link is live as this one ends. Example: the link goes live
    // mid-cycle; LinkChanged set cycleLive_ false, so this cycle is dropped and the next one is
    // handed on.
    cycleLive_ = live_;
    if (handOn) {
        emit liveCycle(readings);
    }
}

void CycleWatch::LinkChanged(bool live) {
    readings_ = {};
    cycleLive_ = false;
    // A repeated report, such as lineLost after a state change to not live, still empties the
    // readings but emits nothing.
    if (live == live_) {
        return;
    }
    live_ = live;
    emit liveChanged(live);
}

}  // namespace guards
