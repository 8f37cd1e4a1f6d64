// Desktop notifications on a session bus of the test's own (a private dbus-daemon): skipped
// quietly while nobody offers the notification service, delivered with the summary and body
// once a stand-in registers it.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QTest>
#include <QVariantMap>

#include "guards/DesktopNotifier.h"

namespace {

// The notification service's Notify, as a desktop's notification daemon offers it.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

  public:
    QString summary;
    QString body;
    QString appName;

  public slots:
    uint Notify(const QString& app, uint /*replacesId*/, const QString& /*icon*/,
                const QString& summaryText, const QString& bodyText, const QStringList& /*actions*/,
                const QVariantMap& /*hints*/, int /*timeout*/) {
        appName = app;
        summary = summaryText;
        body = bodyText;
        return 1;
    }
};

TEST(DesktopNotifier, SkipsQuietlyWithoutTheServiceAndDeliversWithIt) {
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"),
                  QStringLiteral("--print-address=1")});
    if (!daemon.waitForStarted(5000) || !daemon.waitForReadyRead(5000)) {
        GTEST_SKIP() << "no dbus-daemon to run a session bus of the test's own";
    }
    const QByteArray address = daemon.readLine().trimmed();
    // Before the program's first use of the session bus: it connects to this one.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    EXPECT_FALSE(guards::DesktopNotifier::Available());
    EXPECT_FALSE(guards::DesktopNotifier::Notify("Alarm I>0.4", "nobody listens"));

    QDBusConnection desktop =
        QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("desktop"));
    ASSERT_TRUE(desktop.isConnected());
    NotificationService service;
    ASSERT_TRUE(desktop.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(desktop.registerService(QStringLiteral("org.freedesktop.Notifications")));

    EXPECT_TRUE(guards::DesktopNotifier::Available());
    EXPECT_TRUE(guards::DesktopNotifier::Notify("Alarm I>0.4", "0.500 A on two cycles"));
    EXPECT_TRUE(QTest::qWaitFor([&service] { return !service.summary.isEmpty(); }, 5000));
    EXPECT_EQ(service.summary, "Alarm I>0.4");
    EXPECT_EQ(service.body, "0.500 A on two cycles");
    EXPECT_FALSE(service.appName.isEmpty());

    QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
    daemon.terminate();
    daemon.waitForFinished(5000);
}

}  // namespace

#include "DesktopNotifierTest.moc"
