/*
 * Formats the link's state changes and the panel's error messages as single lines of the form
 * "psu-panel: PORT: ...", and writes each one to standard error. LogToStandardError connects the
 * session's linkStateChanged signal and sets the application's OnException handler to print these
 * lines. The port name is read anew for each line, so a port chosen later is the one shown.
 */
#include "app/HeadlessLog.h"

#include <cstdio>

#include "app/TApplication.h"
#include "app/Unit1.h"
#include "serial/TComm.h"
#include "session/LinkHealth.h"
#include "session/Session.h"

namespace {

QString OneLine(const QString& text) {
    // Leading and trailing white space is dropped first. Each inner line end then becomes ": ", so
    // "a\nb" prints as "a: b".
    return text.trimmed().replace(QLatin1Char('\n'), QStringLiteral(": "));
}

void Print(const QString& line) {
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    // Flushing after every line means each message reaches the journal as it happens, not only
    // when the buffer fills.
    std::fflush(stderr);
}

}  // namespace

bool ShowsNoWindow(const QString& platformName) {
    return platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal");
}

QString LinkChangeLine(const QString& port, LinkState state, const QString& reason) {
    const std::string_view name = LinkStateName(state);
    QString line = QStringLiteral("psu-panel: ") + port + QStringLiteral(": link ") +
                   QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    if (!reason.isEmpty()) {
        line += QStringLiteral(": ") + OneLine(reason);
    }
    return line;
}

QString ErrorLine(const QString& port, const QString& message) {
    return QStringLiteral("psu-panel: ") + port + QStringLiteral(": error: ") + OneLine(message);
}

void LogToStandardError(TApplication& app, TForm1& window) {
    // The lambda reads cm1's name at call time instead of capturing the name once.
    auto port = [&window] { return QString::fromStdString(window.cm1->CommName()); };
    QObject::connect(&window.DeviceSession(), &Session::linkStateChanged, &window,
                     [port](LinkState state, const QString& reason) {
                         Print(LinkChangeLine(port(), state, reason));
                     });
    app.OnException = [port](const QString& message) { Print(ErrorLine(port(), message)); };
}
