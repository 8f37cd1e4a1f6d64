#pragma once
// Names of the serial ports present, as the port dialog offers them.

#include <QString>
#include <QStringList>

// Clears strings and fills it with the port names: first those the system reports (device
// names under /dev, such as ttyUSB0), in the order it reports them, then the stable names
// of USB adapters (full paths under /dev/serial/by-id/, which keep naming the same adapter
// whichever ttyUSB number it gets next time). No removal of duplicates: an adapter is
// offered under both of its names.
void ListSerialPorts(QStringList& strings);

// Appends portName unless it is listed already or nothing exists at its path: a port the
// system does not report (a pseudo-terminal, a link made by hand) stays on offer while it
// is there, so a dialog selecting it never replaces it with the first port listed.
void AddPortInUse(QStringList& strings, const QString& portName);

// The entries of a folder of stable device names, as full paths sorted by name; links
// whose device is gone are left out. Empty when the folder does not exist.
QStringList StableNamesIn(const QString& folder);
