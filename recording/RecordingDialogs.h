#pragma once
// What the Record button does: stop a running recording, or ask for a file and start one,
// warning when the file cannot be written.

#include <QString>
#include <functional>

class QWidget;

namespace recording {

class RecordingController;

// Asks where to record, suggesting a time-stamped name in the documents folder; empty when
// the operator cancelled. Qt's save dialog asks before replacing an existing file (its
// DontConfirmOverwrite option is left off), native or not.
QString AskRecordingFile(QWidget* parent);

// Shows why a recording could not start or stopped: a message from RecordingController.
void WarnRecording(QWidget* parent, const QString& message);

// Stops the recording when one runs; otherwise asks for a file (AskRecordingFile unless
// askFile is given) and starts recording to it, warning on failure.
void ToggleRecording(RecordingController& controller, QWidget* parent,
                     const std::function<QString(QWidget*)>& askFile = AskRecordingFile);

}  // namespace recording
