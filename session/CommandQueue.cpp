/*
 * Keeps two parallel lists, with UserQueue holding each entry's text and UserQueueArgs its
 * argument at the same index. Every function here changes both together, so the indices stay
 * paired. An operator's entry is the bare id, e.g. "12"; another origin's is "12#7", the id, '#'
 * and the request number. QueueEntryId reads the part before '#' and QueueEntryRequest the part
 * after. The drop functions empty everything, or only the tagged entries.
 */
#include "session/CommandQueue.h"

#include "scpi/CommandCatalogue.h"
#include "session/SessionState.h"

namespace {

constexpr QChar kRequestTag = QLatin1Char('#');

// A setting writes to the instrument and reads the result back; a query only reads. The
// operator's actions queue nothing else (no *CLS, no remote or local switch).
bool IsSetting(const QString& entry) {
    const std::optional<CommandId> id = QueueEntryId(entry);
    const CommandRow* row = id ? FindCommand(*id) : nullptr;
    // An entry that does not parse, or an uncatalogued id, counts as no setting.
    return row != nullptr && row->pacing == Pacing::SettingThenQuery;
}

}  // namespace

bool QueueUserCommand(int id, const QString& argument,
                      const std::vector<std::pair<int, QString>>& followUps) {
    const QString idText = QString::number(id);
    // indexOf matches whole texts, so a tagged "12#7" never takes an operator's "12"; only the
    // first match's argument is replaced.
    if (const auto waiting = UserQueue->indexOf(idText); waiting >= 0) {
        (*UserQueueArgs)[waiting] = argument;
        return false;
    }
    UserQueue->append(idText);
    UserQueueArgs->append(argument);
    for (const auto& [followUpId, followUpArgument] : followUps) {
        UserQueue->append(QString::number(followUpId));
        UserQueueArgs->append(followUpArgument);
    }
    return true;
}

void QueueRequestCommand(CommandId id, const QString& argument, RequestNumber number,
                         QueuePlace place) {
    const QString entry = QString::number(id) + kRequestTag + QString::number(number);
    if (place == QueuePlace::Front) {
        UserQueue->prepend(entry);
        UserQueueArgs->prepend(argument);
        return;
    }
    UserQueue->append(entry);
    UserQueueArgs->append(argument);
}

std::optional<CommandId> QueueEntryId(const QString& entry) {
    bool isNumber = false;
    // Without '#' section returns the whole text, so "12" and "12#7" both give 12; "abc" gives
    // nullopt.
    const CommandId id = entry.section(kRequestTag, 0, 0).toInt(&isNumber);
    return isNumber ? std::optional<CommandId>(id) : std::nullopt;
}

std::optional<RequestNumber> QueueEntryRequest(const QString& entry) {
    const qsizetype tag = entry.indexOf(kRequestTag);
    if (tag < 0) {
        return std::nullopt;
    }
    bool isNumber = false;
    // "12#" or "12#0" gives nullopt, so such an entry counts as the operator's.
    const RequestNumber number = entry.mid(tag + 1).toULongLong(&isNumber);
    return isNumber && number != 0 ? std::optional<RequestNumber>(number) : std::nullopt;
}

int DropUserCommands() {
    int settings = 0;
    for (const QString& entry : *UserQueue) {
        settings += IsSetting(entry) ? 1 : 0;
    }
    UserQueue->clear();
    UserQueueArgs->clear();
    return settings;
}

std::vector<RequestNumber> DropRequestCommands() {
    std::vector<RequestNumber> removed;
    // Walking backwards keeps removeAt from shifting unvisited indices; inserting at the front
    // restores queue order, e.g. "3","5#1","4","6#2" gives {1,2}.
    for (qsizetype i = UserQueue->size() - 1; i >= 0; --i) {
        if (const auto number = QueueEntryRequest(UserQueue->at(i))) {
            removed.insert(removed.begin(), *number);
            UserQueue->removeAt(i);
            UserQueueArgs->removeAt(i);
        }
    }
    return removed;
}
