#pragma once
// The device session as one object: the only writer of the session's phase, its list
// positions, the link's confirmation and the command lists once the panel runs. The main
// window's connection actions, its timer and its port's events are thin calls into it, in
// the order of steps they always had; the scheduler and the dispatcher are its parts.
//
// It owns what the session knows besides the controls (the link's health, the reply
// attribution, the published samples, the snapshot of the instrument's state) and the
// requests of origins other than the operator. Others follow it through its signals, any
// number of them, and never write its state: the link supervision shows the link's health,
// the history keeps the samples, and a sequencer or a remote client learns how each of its
// requests ended.
//
// Lives on the GUI thread, as the controls do.
//
// Errors in the session: nothing here throws or returns an error code. What goes wrong on the
// link is a state of the instrument, not of the program: a reply that cannot be read is an
// unreadable reading, a missing one an unanswered command, both counted by the link's
// health; a lost line is the serial component's hang-up request; a request that could not
// be done ends with its outcome and reason. Only act_connect's opening of the port can
// raise (`ECommsError`), and that passes through to the action's error message.

#include <QObject>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>

#include "scpi/CommandId.h"
#include "session/DeviceLimits.h"
#include "session/InstrumentState.h"
#include "session/LinkHealth.h"
#include "session/MeasurementSamples.h"
#include "session/ReplyAttribution.h"
#include "session/Requests.h"
#include "session/SessionControls.h"
#include "session/SessionEvents.h"

class Session : public QObject, private SessionEvents {
    Q_OBJECT

  public:
    // controls: the main window's, which must outlive this object; the session hands the
    // scheduler and the dispatcher its own parts through them.
    explicit Session(SessionControls& controls, QObject* parent = nullptr);
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    LinkHealth& Health() { return health_; }
    const LinkHealth& Health() const { return health_; }
    ReplyAttribution& Attribution() { return attribution_; }
    samples::SamplePublisher& Samples() { return samples_; }
    // Everything the instrument has reported, as applied to the controls.
    const InstrumentState& State() const { return state_; }

    // The steps of the main window's actions and events.
    void Reset();         // the window's first show: idle, lists filled
    void Begin();         // act_connect, once the port is open
    void Tick();          // act_cmd_timer
    void TimerExpired();  // cmd_timer's tick
    void Receive(const char* bytes, std::uint16_t count);  // cm1's receive event
    void End();                                            // act_disconnect
    void LinkFailed();                                     // act_connect_error
    void LineLost();  // cm1's hang-up request: the line is gone

    // Empties the queue, so nothing asked for so far is sent later; requests of other
    // origins are reported dropped. Returns the operator's settings removed (queueDropped
    // tells too).
    int DropQueue();

    // Queues a command for origin, behind everything already queued; its read-back, if its
    // command has one, is part of it. The result numbers the request in requestDone. A
    // command the panel does not send, or a request while the link is not confirmed (not
    // connected, still synchronising, failed or lost), is refused: requestDone tells so
    // once control returns to the event loop.
    //
    // A setting beyond the board's limits (Limits()) is refused too, with the breach as the
    // reason: whatever an origin checked before, nothing above them reaches the instrument.
    // place Front puts the request ahead of everything waiting (the operator's commands
    // included), for a setting that must not wait, such as an alarm switching the output off.
    RequestNumber Submit(RequestOrigin origin, CommandId id, const QString& argument = {},
                         QueuePlace place = QueuePlace::Back);
    // The highest voltage and current the board on the bench may be given; none by default.
    const DeviceLimits& Limits() const { return limits_; }
    void SetLimits(const DeviceLimits& limits);

    // Requests queued or in flight, not yet done.
    std::size_t PendingRequests() const { return pending_.size(); }

  signals:
    // The link's health changed; reason is a short text for any state but Live.
    void linkStateChanged(LinkState state, const QString& reason);
    // The instrument's whole state was read: the link is confirmed.
    void linkConfirmed();
    // A reply to the command in flight was read under id (and applied when readable).
    void replyApplied(CommandId id, ReplyReading reading);
    // The last command of the polling list was answered (or not readably): a cycle ended.
    void pollingCycleComplete();
    // A request of another origin ended.
    void requestDone(RequestNumber number, RequestOrigin origin, const RequestResult& result);
    // The queue was emptied; settings: how many of the operator's settings in it were not
    // sent (requests of other origins are told to their owners).
    void queueDropped(int settings);
    // The line was lost and the port closed; settingsNotSent: as queueDropped told.
    void lineLost(int settingsNotSent);
    // SetLimits changed the limits.
    void limitsChanged(const DeviceLimits& limits);

  private:
    struct PendingRequest {
        RequestOrigin origin;
        CommandId id;
    };
    struct InFlight {
        RequestNumber number;
        bool expectsReply;
    };

    // SessionEvents, from the scheduler and the dispatcher.
    void QueuedCommandSent(const QString& entry) override;
    void CommandUnanswered() override;
    void ReplyApplied(CommandId id, ReplyReading reading, std::string_view reply) override;
    void PollingCycleComplete() override;
    void LinkConfirmedNow() override;

    void HealthChanged(LinkState state);
    void Conclude(RequestNumber number, const RequestResult& result);
    void ConcludeInFlight(const RequestResult& result);
    // Reports every request of another origin dropped, removing its queue entries.
    void DropRequests(const QString& reason);
    void RefuseLater(RequestNumber number, RequestOrigin origin, const QString& reason);

    SessionControls& controls_;
    LinkHealth health_;
    ReplyAttribution attribution_;
    samples::SamplePublisher samples_;
    InstrumentState state_;
    DeviceLimits limits_;
    std::map<RequestNumber, PendingRequest> pending_;
    std::optional<InFlight> inFlight_;
    RequestNumber lastNumber_ = 0;
};
