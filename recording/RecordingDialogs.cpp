/*
 * Handles the Record button: stops a running recording, or asks for a file and starts recording to
 * it, warning when the start fails.
 */
#include "recording/RecordingDialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>

#include "platform/Clock.h"
#include "recording/RecordingController.h"

namespace recording {

QString AskRecordingFile(QWidget* parent) {
    // The local time gives a suggested name of the form recording-yyyyMMdd-HHmmss.csv, so names
    // from separate starts differ.
    const QString stamp = QDateTime::fromMSecsSinceEpoch(platform::WallClockMs())
                              .toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the platform reports no documents folder or it does not
    // exist.
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QDir::homePath();
    }
    const QString suggested = QDir(folder).filePath(QStringLiteral("recording-%1.csv").arg(stamp));
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Record measurements"), suggested,
                                        QStringLiteral("CSV files (*.csv);;All files (*)"));
}

void WarnRecording(QWidget* parent, const QString& message) {
    QMessageBox::warning(parent, QStringLiteral("Recording"), message);
}

void ToggleRecording(RecordingController& controller, QWidget* parent,
                     const std::function<QString(QWidget*)>& askFile) {
    if (controller.Recording()) {
        controller.Stop();
        return;
    }
    const QString path = askFile(parent);
    // An empty path means the dialog was cancelled: nothing starts and no warning is shown.
    if (path.isEmpty()) {
        return;
    }
    QString error;
    if (!controller.Start(path, &error)) {
        // The error text comes from Start and names the file along with the system's reason.
        WarnRecording(parent, error);
    }
}

}  // namespace recording
