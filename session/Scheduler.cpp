/*
 * Runs the command exchange on one timer: each SchedulerTick disarms cmd_timer, sends at most one
 * command for the session's phase, and re-arms it unless polling found the link unconfirmed. While
 * synchronising it walks SyncList once, adding progress dots on Form5, then switches to polling.
 * While polling, queued user commands go before the cyclic PollList. On expiry cmd_timerTimer
 * tells link health and the events that the command went unanswered and triggers act_cmd_timer.
 * The lists, their indexes and the phase are shared globals, which FillSyncList and FillPollList
 * fill from the fixed tables.
 */
#include "session/Scheduler.h"

#include <QAction>
#include <QLabel>
#include <QTimer>
#include <optional>

#include "scpi/CommandCatalogue.h"
#include "scpi/Scpi.h"
#include "session/CommandQueue.h"
#include "session/LinkHealth.h"
#include "session/ReplyAttribution.h"
#include "session/SessionEvents.h"
#include "session/SessionState.h"
#include "session/Unit5.h"

namespace {

// Reads the instrument's whole state; the reply to the last one confirms the link.
constexpr CommandId kSyncCommands[] = {
    cmd::SystRemote,        cmd::Cls,
    cmd::SystVersQuery,     cmd::IdnQuery,
    cmd::SystMemQuery,      cmd::OutpQuery,
    cmd::ApplyQuery,        cmd::MeasQuery,
    cmd::VoltProtQuery,     cmd::VoltProtStatQuery,
    cmd::VoltProtTripQuery, cmd::MeasCurrQuery,
    cmd::CurrProtQuery,     cmd::CurrProtStatQuery,
    cmd::CurrProtTripQuery, cmd::VoltRangQuery,
    cmd::StatOperQuery,     cmd::CurrMaxQuery,
    cmd::CurrProtMaxQuery,  cmd::VoltMaxQuery,
    cmd::VoltProtMaxQuery,
};

// Sent in this order, one per tick, whenever no queued command waits; PollIndex wraps to the first
// after the last.
constexpr CommandId kPollCommands[] = {
    cmd::OutpQuery, cmd::CurrProtTripQuery, cmd::VoltProtTripQuery,
    cmd::MeasQuery, cmd::MeasCurrQuery,     cmd::MeasPowQuery,
};

// Stores each id as its decimal text, replacing what the list held; Send reads entries back
// through QueueEntryId.
template <std::size_t N>
void Fill(QStringList& list, const CommandId (&ids)[N]) {
    list.clear();
    for (const CommandId id : ids) {
        list.append(QString::number(id));
    }
}

void Send(const SessionControls& controls, const QString& entry, const QString& argument) {
    // An entry QueueEntryId cannot read is skipped without sending anything, though the tick still
    // re-arms the timer.
    const std::optional<CommandId> entryId = QueueEntryId(entry);
    if (!entryId) {
        return;
    }
    const CommandId id = *entryId;
    const CommandRow* row = FindCommand(id);
    SendCommand(*controls.cm1, id, argument.toLatin1().toStdString());
    // Only commands whose catalogue row is routed are announced to the reply attribution, using
    // CurrentCommand as it stands after SendCommand returns.
    if (controls.replyAttribution != nullptr && row != nullptr && row->routed) {
        controls.replyAttribution->CommandSent(CurrentCommand.id, ExpectsReply(CurrentCommand.text),
                                               CurrentCommand.sendTick);
    }
}

void AddDot(TForm5* form) {
    form->Label3->setText(form->Label3->text() + QLatin1Char('.'));
}

void SynchronisationTick(const SessionControls& controls) {
    TForm5* form = controls.Form5;
    // SyncIndex 0 marks the start of a synchronisation: the progress text restarts at one dot and
    // the form is shown.
    if (SyncIndex == 0) {
        form->Label3->setText(QStringLiteral("."));
        form->show();
    }
    if (SyncIndex < SyncList->size()) {
        Send(controls, SyncList->at(SyncIndex), {});
        ++SyncIndex;
        AddDot(form);
        // With the 21 sync commands, the 21st tick sends the last one and switches to polling; the
        // next tick sends the first poll command and then checks LinkConfirmed.
        if (SyncIndex >= SyncList->size()) {
            form->close();
            SyncIndex = 0;
            PollIndex = 0;
            SessionPhase = kSessionPolling;
        }
    }
}

// Returns true when the link turned out unconfirmed: the timer then stays disarmed.
bool PollingTick(const SessionControls& controls) {
    // Queued commands take precedence; polling resumes at the PollIndex it had reached.
    if (UserQueue->isEmpty()) {
        if (PollIndex < PollList->size()) {
            Send(controls, PollList->at(PollIndex), {});
            ++PollIndex;
            if (PollIndex >= PollList->size()) {
                PollIndex = 0;
            }
            // LinkConfirmed is checked after every poll send, so a 0 at any point triggers
            // act_connect_error and ends ticking.
            if (LinkConfirmed == 0) {
                controls.act_connect_error->trigger();
                return true;
            }
        }
        return false;
    }
    // UserQueue and UserQueueArgs are parallel lists, taken from together so each entry keeps its
    // argument.
    const QString entry = UserQueue->takeFirst();
    const QString argument = UserQueueArgs->takeFirst();
    Send(controls, entry, argument);
    if (controls.events != nullptr) {
        controls.events->QueuedCommandSent(entry);
    }
    TForm5* form = controls.Form5;
    if (form->isVisible()) {
        AddDot(form);
    }
    // The form closes once the queue drains, whether or not it was showing.
    if (UserQueue->isEmpty()) {
        form->close();
    }
    return false;
}

}  // namespace

void DisarmCmdTimer(const SessionControls& controls) {
    controls.cmd_timer->stop();
}

void ArmCmdTimer(const SessionControls& controls) {
    // A coarse timer may fire up to 5 % early, which would cut the instrument's time short.
    controls.cmd_timer->setTimerType(Qt::PreciseTimer);
    controls.cmd_timer->start(kCmdTimerMs);
}

void FillSyncList() {
    Fill(*SyncList, kSyncCommands);
}

void FillPollList() {
    Fill(*PollList, kPollCommands);
}

void cmd_timerTimer(const SessionControls& controls) {
    if (controls.linkHealth != nullptr) {
        controls.linkHealth->CommandUnanswered();
    }
    if (controls.events != nullptr) {
        controls.events->CommandUnanswered();
    }
    controls.act_cmd_timer->trigger();
}

// Disarming first ensures no earlier countdown is still running when this tick sends; when
// PollingTick reports stop, the timer stays off.
void SchedulerTick(const SessionControls& controls) {
    DisarmCmdTimer(controls);
    // Receive events queued before the main window closed may still arrive; without the
    // lists there is no session left to run.
    if (!SessionListsExist()) {
        return;
    }
    bool stop = false;
    switch (SessionPhase) {
        case kSessionSynchronising:
            SynchronisationTick(controls);
            break;
        case kSessionPolling:
            stop = PollingTick(controls);
            break;
        default:
            break;  // idle before the first connect
    }
    if (!stop) {
        ArmCmdTimer(controls);
    }
}
