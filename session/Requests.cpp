/*
 * Gives each request origin its fixed text for messages; a value outside the four enumerators
 * falls through the switch and gets an empty string.
 */
#include "session/Requests.h"

QString RequestOriginName(RequestOrigin origin) {
    switch (origin) {
        case RequestOrigin::Operator:
            return QStringLiteral("operator");
        case RequestOrigin::Sequencer:
            return QStringLiteral("sequencer");
        case RequestOrigin::Remote:
            return QStringLiteral("remote client");
        case RequestOrigin::Alarm:
            return QStringLiteral("alarm");
    }
    return {};
}
