#include "app/PanelHistory.h"

#include <QMessageBox>
#include <QScreen>

#include "app/WindowPlacement.h"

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

namespace {
// Room between the main window and the trend window beside it.
constexpr int kWindowGap = 4;
}  // namespace

void PanelHistory::ShowTrendAtStartUp() {
    if (!trendPlaced_) {
        trendPlaced_ = true;
        PlaceTrend(true);
    }
    ShowTrend();
}

void PanelHistory::ShowTrend() {
    if (!trendPlaced_) {
        trendPlaced_ = true;
        PlaceTrend(false);
    }
    trend_->show();
    trend_->raise();
    trend_->activateWindow();
}

void PanelHistory::PlaceTrend(bool moveMainWindow) {
    const QScreen* screen = window_->screen();
    if (screen == nullptr) {
        return;
    }
    const QRect owner = window_->frameGeometry();
    // A window's frame is known only once it was shown: the trend window's is taken to be the
    // main window's.
    const QSize frame = owner.size() - window_->size();
    const QSize preferred = trend_->size() + frame;
    const QSize least = trend_->minimumSizeHint().expandedTo(trend_->minimumSize()) + frame;
    const QRect area = screen->availableGeometry();
    WindowPair pair{owner, {}};
    if (moveMainWindow) {
        pair = ArrangeBeside(owner, preferred, least, area, kWindowGap);
    } else {
        pair.placed = PlaceBeside(owner, preferred, least, area, kWindowGap);
    }
    if (pair.owner.topLeft() != owner.topLeft()) {
        window_->move(pair.owner.topLeft());
    }
    trend_->resize(pair.placed.size() - frame);
    trend_->move(pair.placed.topLeft());
}

void PanelHistory::SetInstrument(const QString& identification) {
    trend_->SetInstrument(identification);
}

bool PanelHistory::StartRecording(const QString& file, QString* error) {
    return recorder_->Start(file, error);
}
