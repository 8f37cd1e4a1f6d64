#pragma once
// Without a window to look at (a service, -platform offscreen), what the operator would see
// goes to standard error instead, one line each with the port, so the journal holds it: the
// link's changes and the errors the panel would show in a message box.

#include <QString>

#include "session/LinkHealth.h"

class TApplication;
class TForm1;

// True when the platform shows no window (offscreen, minimal).
bool ShowsNoWindow(const QString& platformName);

// One line, without its line end: "psu-panel: PORT: link lost: the serial device went away".
QString LinkChangeLine(const QString& port, LinkState state, const QString& reason);
QString ErrorLine(const QString& port, const QString& message);

// Sends the link's changes and the errors of app to standard error.
void LogToStandardError(TApplication& app, TForm1& window);
