#pragma once
// Creates the program's windows in order (the main window first) and wires them together.

#include <QString>

class TApplication;
struct PanelOptions;

void CreateWindows(TApplication& app, const QString& initialPort, const QString& simulatedPort);

// Opens the views the command line asks for (--trend, --big) once the event loop runs, after
// the main window's first showing.
void ShowViewsAsked(const PanelOptions& options);
