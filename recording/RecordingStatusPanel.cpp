/*
 * Keeps one status-bar panel in step with the controller's recording state. The constructor shows
 * the current state and then follows recordingChanged. Each call to Show removes any panel it
 * added before adding a new one, so the bar holds at most one of them.
 */
#include "recording/RecordingStatusPanel.h"

#include <QFileInfo>
#include <QFontMetrics>

#include "recording/RecordingController.h"
#include "widgets/TStatusBar.h"

namespace recording {

namespace {
// Room for the panel's frame and the text's inset on either side.
constexpr int kTextMargin = 12;
}  // namespace

RecordingStatusPanel::RecordingStatusPanel(TStatusBar* bar, RecordingController& controller,
                                           QObject* parent)
    : QObject(parent), bar_(bar) {
    connect(&controller, &RecordingController::recordingChanged, this, &RecordingStatusPanel::Show);
    Show(controller.Recording(), controller.File());
}

RecordingStatusPanel::~RecordingStatusPanel() {
    // Showing "not recording" on destruction removes the panel, so the bar keeps no entry for an
    // object that is gone.
    Show(false, QString());
}

QString RecordingStatusPanel::PanelText(const QString& file) {
    return QStringLiteral("REC ") + QFileInfo(file).fileName();
}

void RecordingStatusPanel::Show(bool recording, const QString& file) {
    if (bar_ == nullptr) {
        return;
    }
    if (panel_ >= 0) {
        bar_->RemovePanel(panel_);
        panel_ = -1;
    }
    if (recording) {
        const QString text = PanelText(file);
        // The width is the text's pixel advance plus kTextMargin: text 60 pixels wide gets a
        // 72-pixel panel.
        panel_ = bar_->AddPanel(bar_->fontMetrics().horizontalAdvance(text) + kTextMargin, text);
    }
}

}  // namespace recording
