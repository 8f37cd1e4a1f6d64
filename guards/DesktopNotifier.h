#pragma once
// A desktop notification through the freedesktop notification service on the session bus
// (org.freedesktop.Notifications), where there is one. Without a session bus or without the
// service, as on a headless bench, it does nothing and says nothing: the panel's own status
// and the recording still tell.

#include <QString>

namespace guards {

class DesktopNotifier {
  public:
    // Whether the service is there now.
    static bool Available();
    // Sends the notification without waiting for an answer; false when it was not sent.
    static bool Notify(const QString& summary, const QString& body);
};

}  // namespace guards
