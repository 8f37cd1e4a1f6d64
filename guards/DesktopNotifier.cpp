/*
 * Looks for the notification service on the session bus on every call. When the service is there,
 * it sends a Notify method call without waiting for the reply. Every failure returns false and
 * shows nothing.
 */
#include "guards/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include "ProgramInfo.h"

namespace guards {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
// The server picks how long a notification stays.
constexpr int kServerDefaultTimeout = -1;

}  // namespace

bool DesktopNotifier::Available() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr) {
        return false;
    }
    // value() waits for the bus's answer to the query about the service.
    return bus.interface()->isServiceRegistered(kService).value();
}

bool DesktopNotifier::Notify(const QString& summary, const QString& body) {
    if (!Available()) {
        return false;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/Notifications"),
                                       kService, QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout
    call << QString::fromUtf8(kProgramName) << 0U << QString() << summary << body << QStringList()
         << QVariantMap() << kServerDefaultTimeout;
    // send only reports whether the message went out, not whether a notification was shown.
    return QDBusConnection::sessionBus().send(call);
}

}  // namespace guards
