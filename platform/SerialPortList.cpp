#include "platform/SerialPortList.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include "platform/SerialDevice.h"

namespace {

// Where udev names each USB serial adapter by its vendor, model and serial number.
const QString kStableNameFolder = QStringLiteral("/dev/serial/by-id");

}  // namespace

void ListSerialPorts(QStringList& strings) {
    strings.clear();
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        strings.append(port.portName());
    }
    strings.append(StableNamesIn(kStableNameFolder));
}

void AddPortInUse(QStringList& strings, const QString& portName) {
    if (portName.isEmpty() || strings.contains(portName)) {
        return;
    }
    const std::string path = platform::SerialDevice::PathForName(portName.toStdString());
    if (QFileInfo::exists(QString::fromStdString(path))) {
        strings.append(portName);
    }
}

QStringList StableNamesIn(const QString& folder) {
    QStringList names;
    const QDir dir(folder);
    // Devices count as system files; a link whose adapter was pulled dangles, and only the
    // ones that still lead somewhere are offered.
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.exists()) {
            names.append(entry.absoluteFilePath());
        }
    }
    return names;
}
