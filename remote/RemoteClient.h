#pragma once
// One client of the automation port, without its socket: the bytes it sent, cut into lines
// and the lines into commands; its error queue; its settings waiting for the instrument, one
// of them in the session's queue at a time; and what it waits for (an answer from the
// instrument, "*OPC?", "*WAI"). Everything it writes back goes through its writer.
//
// A setting is overlapped, as on the instrument: the next command runs at once, and a query
// right behind a setting still sees the old value. "*OPC?" answers once every setting of
// this client has been read back and a whole polling cycle has run after the last of them.

#include <QString>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "remote/LockOwner.h"
#include "remote/Watchdog.h"
#include "scpi/CommandId.h"
#include "scpisyntax/ErrorQueue.h"
#include "scpisyntax/ScpiErrors.h"
#include "session/InstrumentState.h"
#include "session/Requests.h"

namespace remote {

class RemoteHub;

// One command the panel sends for a setting, with its argument.
struct SettingStep {
    CommandId id;
    QString argument;
};

class RemoteClient {
  public:
    static constexpr std::size_t kLongestLine = 4096;         // bytes before the line feed
    static constexpr std::size_t kMostPendingSettings = 64;   // waiting for the instrument
    static constexpr std::size_t kMostBufferedBytes = 65536;  // lines received, not yet run
    // The SCPI not-a-number: the answer of a value the panel does not have.
    static constexpr const char* kNotANumber = "9.91E+37";

    using Writer = std::function<void(const std::string& text)>;

    RemoteClient(ClientId id, QString name, RemoteHub& hub, Writer writer);

    ClientId Id() const { return id_; }
    // The peer's address and port, as the status bar and ":SYST:LOCK:OWN?" name it.
    const QString& Name() const { return name_; }

    // Takes bytes as received and runs every whole line. False when the client has sent more
    // than may wait while it is held up: its connection is to be closed.
    bool Receive(std::string_view bytes);

    // The hub's events.
    void RequestDone(RequestNumber number, const RequestResult& result);
    void PollingCycleComplete();
    void LinkStateChanged(LinkState state);

    Watchdog& Dog() { return watchdog_; }
    bool Armed() const { return watchdog_.Armed(); }
    std::size_t PendingSettings() const;

    // For the command table.
    const InstrumentState& State() const;
    RemoteHub& Hub() { return hub_; }
    void PushError(const scpisyntax::ScpiErrorCode& error, const std::string& detail = {});
    scpisyntax::ErrorQueue& Errors() { return errors_; }
    // Queues a setting's steps behind this client's others; refused (with its error) when
    // too many wait.
    void QueueSetting(std::vector<SettingStep> steps);
    // The answer of the current query comes from the instrument: the client waits for it.
    void AskInstrument(CommandId query);
    // "*OPC?" (answer "1") or "*WAI": the client waits until its settings are done.
    void WaitForSettings(bool answer);

  private:
    enum class Waiting { Nothing, InstrumentAnswer, Settings };
    struct Pending {
        std::vector<SettingStep> steps;
        bool answers = false;  // a query whose reply is the client's answer
    };

    void TakeLine(std::string line);
    void Run();
    void Execute(std::string_view command);
    void FinishMessage();
    void Resume(const std::string& answerPart);
    void SubmitNext();
    void DropPending(const QString& reason);
    bool SettingsDone() const;
    void CheckSettingsWait();

    ClientId id_;
    QString name_;
    RemoteHub& hub_;
    Writer writer_;
    scpisyntax::ErrorQueue errors_;
    Watchdog watchdog_;

    std::string partial_;    // bytes of a line not yet ended
    bool overlong_ = false;  // the current line passed kLongestLine: skipped to its end
    std::deque<std::string> lines_;
    std::size_t bufferedBytes_ = 0;

    // The message being run: its commands still to run, the header path for commands
    // without a leading colon, and the answers so far.
    std::deque<std::string> commands_;
    std::string path_;
    std::vector<std::string> answers_;
    bool messageOpen_ = false;

    std::deque<Pending> pending_;
    RequestNumber inFlight_ = 0;
    // Polling cycles completed since the last setting was read back; starts satisfied.
    int cyclesSinceSetting_ = 2;
    bool settingFailed_ = false;  // since the last "*OPC?" or "*WAI"
    Waiting waiting_ = Waiting::Nothing;
    bool waitAnswers_ = false;
};

}  // namespace remote
