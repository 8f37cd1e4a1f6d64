#pragma once
// The operator's way into the scheduler: every operator action queues its command here and
// the scheduler sends it ahead of polling. Requests of other origins wait in the same queue,
// in the order they came, each entry tagged with its request's number so that it is never
// merged with an operator's entry and its owner can be told when it is done.

#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "scpi/CommandId.h"
#include "session/Requests.h"

// Queues id with its argument. When id is already waiting, only its argument is replaced,
// in place, no follow-up is added and the result is false. Otherwise id and then each
// follow-up (id with its own argument) are appended and the result is true.
bool QueueUserCommand(int id, const QString& argument,
                      const std::vector<std::pair<int, QString>>& followUps = {});

// Queues id with its argument for a request of another origin, as "<id>#<number>": appended,
// or with place Front ahead of every entry waiting.
void QueueRequestCommand(CommandId id, const QString& argument, RequestNumber number,
                         QueuePlace place = QueuePlace::Back);

// The command id of a queue entry (or of a synchronisation or polling list entry); nullopt
// for a text that is no entry.
std::optional<CommandId> QueueEntryId(const QString& entry);
// The request number a queue entry is tagged with; nullopt for the operator's own entries.
std::optional<RequestNumber> QueueEntryRequest(const QString& entry);

// Empties UserQueue and UserQueueArgs, so nothing the operator asked for before is sent
// later. Returns how many of the removed entries were settings; the read-back queries that
// follow them are not counted.
int DropUserCommands();

// Removes the entries of other origins only, leaving the operator's as they are; returns
// the request numbers removed, in queue order.
std::vector<RequestNumber> DropRequestCommands();
