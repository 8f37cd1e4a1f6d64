/*
 * Runs one automation client's connection. Receive cuts the byte stream into lines; Run takes each
 * line as a message of semicolon-separated commands; Execute looks each command up in the command
 * table and calls its handler; FinishMessage writes the message's answers as one line. Settings
 * and instrument queries queue as Pending entries, sent to the hub one step at a time, and
 * RequestDone advances that queue. *WAI, *OPC? or a forwarded query sets waiting_, which pauses
 * Run until Resume is called from RequestDone, a polling cycle or a link change.
 */
#include "remote/RemoteClient.h"

#include <utility>

#include "remote/CommandTable.h"
#include "remote/RemoteHub.h"
#include "scpisyntax/ScpiLine.h"

namespace remote {

namespace {

using scpisyntax::ScpiErrorCode;

// A whole polling cycle after the last read-back: the one it fell into ends first.
constexpr int kCyclesAfterSetting = 2;

// The commands of a message, split at the semicolons outside quoted strings.
std::deque<std::string> SplitMessage(std::string_view line) {
    std::deque<std::string> commands;
    std::string current;
    // quote holds the opening quote character while inside a string, so a semicolon there stays
    // text: "A 'x;y';B" gives "A 'x;y'" and "B".
    char quote = 0;
    for (const char c : line) {
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            commands.push_back(std::move(current));
            current.clear();
            continue;
        }
        current.push_back(c);
    }
    // The last command is pushed even when empty, so "A;" gives "A" and "", and Execute skips the
    // empty one.
    commands.push_back(std::move(current));
    return commands;
}

bool IsBlank(std::string_view text) {
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\r') {
            return false;
        }
    }
    return true;
}

std::string_view TrimStart(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text;
}

// The header path a command leaves for the commands after it in the same message: its
// header without the last mnemonic ("VOLT:PROT:STAT" leaves "VOLT:PROT:").
std::string PathOf(const std::string& header) {
    const std::size_t colon = header.rfind(':');
    // A header with no colon leaves an empty path, so the next relative command is matched from
    // the root.
    return colon == std::string::npos ? std::string() : header.substr(0, colon + 1);
}

}  // namespace

RemoteClient::RemoteClient(ClientId id, QString name, RemoteHub& hub, Writer writer)
    : id_(id), name_(std::move(name)), hub_(hub), writer_(std::move(writer)) {}

bool RemoteClient::Receive(std::string_view bytes) {
    // Any bytes feed the watchdog, even an unfinished line.
    watchdog_.Feed();
    for (const char c : bytes) {
        if (c == '\n') {
            if (overlong_) {
                overlong_ = false;  // the overlong line ends here; its error is queued
            } else {
                TakeLine(std::move(partial_));
            }
            partial_.clear();
            continue;
        }
        if (overlong_) {
            continue;
        }
        // At kLongestLine bytes the error is queued once, and every byte up to the next newline is
        // dropped.
        if (partial_.size() >= kLongestLine) {
            PushError(scpisyntax::kInputBufferOverrun, "line longer than 4096 bytes");
            partial_.clear();
            overlong_ = true;
            continue;
        }
        partial_.push_back(c);
    }
    // When lines waiting to run exceed kMostBufferedBytes, Receive returns false before running
    // any of them.
    if (bufferedBytes_ > kMostBufferedBytes) {
        return false;
    }
    Run();
    return true;
}

void RemoteClient::TakeLine(std::string line) {
    // A trailing carriage return is stripped, so CRLF line ends read the same as LF.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    bufferedBytes_ += line.size() + 1;  // with its line end, as it came
    lines_.push_back(std::move(line));
}

void RemoteClient::Run() {
    // Run stops as soon as a handler sets waiting_. The rest of the message stays in commands_,
    // and messageOpen_ stays true until Resume runs it.
    while (waiting_ == Waiting::Nothing) {
        if (!messageOpen_) {
            if (lines_.empty()) {
                return;
            }
            std::string line = std::move(lines_.front());
            lines_.pop_front();
            bufferedBytes_ -= line.size() + 1;
            if (IsBlank(line)) {
                // A blank line opens no message, so it produces no answer line.
                continue;
            }
            commands_ = SplitMessage(line);
            // The header path and the answers start fresh with each message.
            path_.clear();
            answers_.clear();
            messageOpen_ = true;
        }
        // Once every command has run, the answer line goes out and the loop moves to the next
        // line.
        if (commands_.empty()) {
            FinishMessage();
            continue;
        }
        const std::string command = std::move(commands_.front());
        commands_.pop_front();
        Execute(command);
    }
}

void RemoteClient::Execute(std::string_view command) {
    if (IsBlank(command)) {
        return;  // "a;;b" or a trailing semicolon: nothing to run
    }
    command = TrimStart(command);
    // The blank check above guarantees a non-empty command here, so front() is valid.
    const bool common = command.front() == '*';
    const bool absolute = command.front() == ':';
    scpisyntax::ScpiLine parsed = scpisyntax::splitScpiLine(command);
    const CommandRow* row = nullptr;
    std::string header = parsed.header;
    if (!common && !absolute && !path_.empty()) {
        // A command without a leading colon continues the path of the one before it; a
        // script that writes every command from the root is understood as well.
        row = FindCommandRow(path_ + header, parsed.query);
        if (row != nullptr) {
            header = path_ + header;
        }
    }
    if (row == nullptr) {
        row = FindCommandRow(header, parsed.query);
    }
    if (row == nullptr) {
        PushError(scpisyntax::kUndefinedHeader, std::string(command.substr(0, 40)));
        return;
    }
    if (!common) {
        // Common commands leave the path unchanged, so a relative command after "*OPC" continues
        // from the command before it.
        path_ = PathOf(header);
    }
    if (parsed.params.size() < row->minParams) {
        PushError(scpisyntax::kMissingParameter);
        return;
    }
    if (parsed.params.size() > row->maxParams) {
        PushError(scpisyntax::kParameterNotAllowed);
        return;
    }
    // The lock is checked only after the parameter counts pass, and only for rows marked as
    // settings.
    if (row->setting && !hub_.Lock().MaySet(id_)) {
        PushError(scpisyntax::kSettingsConflict,
                  "lock held by " + hub_.ClientName(hub_.Lock().Holder()).toStdString());
        return;
    }
    // Handlers return nothing for settings and for answers that come later; only a returned string
    // joins the line.
    if (std::optional<std::string> answer = row->handler(*this, parsed.params)) {
        answers_.push_back(std::move(*answer));
    }
}

void RemoteClient::FinishMessage() {
    messageOpen_ = false;
    // A message made only of settings writes nothing back.
    if (answers_.empty()) {
        return;
    }
    // The answers of one message go back as one line, as an instrument's do.
    std::string line;
    for (std::size_t i = 0; i < answers_.size(); ++i) {
        if (i > 0) {
            line.push_back(';');
        }
        line += answers_[i];
    }
    answers_.clear();
    line.push_back('\n');
    writer_(line);
}

void RemoteClient::Resume(const std::string& answerPart) {
    waiting_ = Waiting::Nothing;
    if (!answerPart.empty()) {
        answers_.push_back(answerPart);
    }
    Run();
}

void RemoteClient::PushError(const ScpiErrorCode& error, const std::string& detail) {
    // The stored text is the message, then ";" and the detail when one is given.
    std::string text = error.message;
    if (!detail.empty()) {
        text += ";" + detail;
    }
    errors_.push(error.code, std::move(text));
}

const InstrumentState& RemoteClient::State() const {
    return hub_.State();
}

std::size_t RemoteClient::PendingSettings() const {
    return pending_.size();
}

void RemoteClient::QueueSetting(std::vector<SettingStep> steps) {
    // A full queue refuses the whole entry: none of its steps is sent.
    if (pending_.size() >= kMostPendingSettings) {
        PushError(scpisyntax::kQueueOverflow, "more than 64 settings waiting");
        return;
    }
    pending_.push_back({std::move(steps), false});
    SubmitNext();
}

void RemoteClient::AskInstrument(CommandId query) {
    // waiting_ is set before submitting, so Run stops after this command even if the hub answers
    // at once.
    waiting_ = Waiting::InstrumentAnswer;
    pending_.push_back({{{query, QString()}}, true});
    SubmitNext();
}

void RemoteClient::WaitForSettings(bool answer) {
    waiting_ = Waiting::Settings;
    waitAnswers_ = answer;
    CheckSettingsWait();
}

void RemoteClient::SubmitNext() {
    // Only one request is in flight at a time (0 means none), and only the front step of the front
    // entry goes out.
    if (inFlight_ != 0 || pending_.empty()) {
        return;
    }
    const SettingStep& step = pending_.front().steps.front();
    inFlight_ = hub_.Submit(*this, step.id, step.argument);
}

void RemoteClient::RequestDone(RequestNumber number, const RequestResult& result) {
    // A result for any number but the one in flight is ignored.
    if (number != inFlight_ || pending_.empty()) {
        return;
    }
    inFlight_ = 0;
    const bool done =
        result.outcome == RequestOutcome::Answered || result.outcome == RequestOutcome::Sent;
    const QString reason =
        result.reason.isEmpty() ? QStringLiteral("no reply came") : result.reason;
    // A dropped or refused request clears the whole queue, answers and settings alike.
    if (result.outcome == RequestOutcome::Dropped || result.outcome == RequestOutcome::Refused) {
        DropPending(reason);  // the link is gone or not confirmed: nothing later goes out
        CheckSettingsWait();
        return;
    }
    Pending& front = pending_.front();
    // An answer entry holds one query. Its result is the trimmed reply, or not-a-number with an
    // error, and it is handed over only if the client is still waiting for it.
    if (front.answers) {
        pending_.pop_front();
        std::string answer = kNotANumber;
        if (done) {
            answer = result.reply.trimmed().toStdString();
        } else {
            PushError(scpisyntax::kDataStale, "no answer: " + reason.toStdString());
        }
        SubmitNext();
        if (waiting_ == Waiting::InstrumentAnswer) {
            Resume(answer);
        }
        return;
    }
    if (!done) {
        // A failed step discards the rest of its own entry, but later entries are still sent.
        pending_.pop_front();
        settingFailed_ = true;
        PushError(scpisyntax::kExecutionError, "setting not confirmed: " + reason.toStdString());
        SubmitNext();
        CheckSettingsWait();
        return;
    }
    // A confirmed step makes way for the next step of the same entry. When the entry is finished,
    // the cycle count restarts, so a wait lasts two more polling cycles.
    front.steps.erase(front.steps.begin());
    if (front.steps.empty()) {
        pending_.pop_front();
        cyclesSinceSetting_ = 0;
    }
    SubmitNext();
    CheckSettingsWait();
}

void RemoteClient::DropPending(const QString& reason) {
    std::size_t settings = 0;
    std::deque<Pending> dropped;
    dropped.swap(pending_);
    for (const Pending& p : dropped) {
        if (!p.answers) {
            ++settings;
        }
    }
    if (settings > 0) {
        settingFailed_ = true;
        PushError(scpisyntax::kExecutionError,
                  std::to_string(settings) + " setting(s) not done: " + reason.toStdString());
    }
    // Entries that are not settings are instrument queries.
    const bool answerDropped = dropped.size() > settings;
    if (answerDropped && waiting_ == Waiting::InstrumentAnswer) {
        PushError(scpisyntax::kDataStale, "no answer: " + reason.toStdString());
        Resume(kNotANumber);
    }
}

bool RemoteClient::SettingsDone() const {
    for (const Pending& p : pending_) {
        if (!p.answers) {
            return false;
        }
    }
    return true;
}

void RemoteClient::CheckSettingsWait() {
    // Only settings hold up a wait; an instrument query still queued does not.
    if (waiting_ != Waiting::Settings || !SettingsDone()) {
        return;
    }
    // A failed setting or a link that stopped answering ends the wait at once: the error
    // queue says why, and the script does not hang on a cycle that will not come.
    const bool live = State().link == LinkState::Live;
    // The wait ends after kCyclesAfterSetting cycles, after a failed setting, or when the link is
    // not live. For example, a setting confirmed at count 0 is followed by two completed cycles,
    // taking the count to 1 and then 2.
    if (cyclesSinceSetting_ < kCyclesAfterSetting && !settingFailed_ && live) {
        return;
    }
    if (cyclesSinceSetting_ < kCyclesAfterSetting && !settingFailed_) {
        PushError(scpisyntax::kDataStale, "the link is not live");
    }
    settingFailed_ = false;
    // Setting the count to its end means a later *WAI with no new setting returns at once.
    cyclesSinceSetting_ = kCyclesAfterSetting;
    // *OPC? answers "1"; for *WAI the empty string adds no answer.
    Resume(waitAnswers_ ? "1" : "");
}

void RemoteClient::PollingCycleComplete() {
    // Cycles are counted only while no setting is outstanding, so a cycle that passes mid-setting
    // does not shorten the wait.
    if (cyclesSinceSetting_ < kCyclesAfterSetting && SettingsDone()) {
        ++cyclesSinceSetting_;
    }
    CheckSettingsWait();
}

void RemoteClient::LinkStateChanged(LinkState /*state*/) {
    CheckSettingsWait();
}

}  // namespace remote
