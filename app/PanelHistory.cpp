#include "app/PanelHistory.h"

#include <QMessageBox>

#include "recording/RecordingController.h"
#include "recording/RecordingDialogs.h"
#include "recording/RecordingStatusPanel.h"
#include "trend/TrendWindow.h"

PanelHistory::PanelHistory(samples::SamplePublisher& publisher, TStatusBar& statusBar,
                           QWidget* window)
    : QObject(window),
      window_(window),
      recorder_(new recording::RecordingController(publisher, this)),
      statusPanel_(new recording::RecordingStatusPanel(&statusBar, *recorder_, this)),
      trend_(std::make_unique<trend::TrendWindow>(publisher)) {
    // The program ends when its main window closes, whether the trend window is open or not.
    trend_->setAttribute(Qt::WA_QuitOnClose, false);
    connect(trend_.get(), &trend::TrendWindow::recordClicked, this,
            [this] { recording::ToggleRecording(*recorder_, trend_.get()); });
    connect(recorder_, &recording::RecordingController::recordingChanged, trend_.get(),
            &trend::TrendWindow::showRecording);
    // A write failure stops the recording; the panel goes on polling and says why in a
    // message that waits for nobody.
    connect(recorder_, &recording::RecordingController::recordingFailed, this,
            [this](const QString& message) {
                auto* box =
                    new QMessageBox(QMessageBox::Warning, QStringLiteral("Recording"), message,
                                    QMessageBox::Ok, trend_->isVisible() ? trend_.get() : window_);
                box->setObjectName(QStringLiteral("recordingFailedMessage"));
                box->setAttribute(Qt::WA_DeleteOnClose);
                box->setModal(false);
                box->show();
            });
}

PanelHistory::~PanelHistory() {
    // The recorder's file is closed before the trend window goes, both while the publisher
    // they observe still exists.
    recorder_->Stop();
}

void PanelHistory::ShowTrend() {
    trend_->show();
    trend_->raise();
    trend_->activateWindow();
}

bool PanelHistory::StartRecording(const QString& file, QString* error) {
    return recorder_->Start(file, error);
}
