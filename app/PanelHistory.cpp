#include "app/PanelHistory.h"

#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <utility>

#include "app/WindowBeside.h"

#include "history/HistoryModel.h"
#include "recording/RecordingController.h"
#include "recording/RecordingDialogs.h"
#include "recording/RecordingStatusPanel.h"
#include "trend/TrendWindow.h"

PanelHistory::PanelHistory(samples::SamplePublisher& publisher, TStatusBar& statusBar,
                           QWidget* window)
    : QObject(window),
      window_(window),
      model_(new history::HistoryModel(publisher, {}, this)),
      recorder_(new recording::RecordingController(publisher, this)),
      statusPanel_(new recording::RecordingStatusPanel(&statusBar, *recorder_, this)) {
    // Kept here for the trend window, which may not exist when a recording starts or stops.
    connect(recorder_, &recording::RecordingController::recordingChanged, this,
            [this](bool recording, const QString& file) {
                recording_ = recording;
                recordingFile_ = file;
                if (trend_) {
                    trend_->showRecording(recording, file);
                }
            });
    // A write failure stops the recording; the panel goes on polling and says why in a
    // message that waits for nobody.
    connect(recorder_, &recording::RecordingController::recordingFailed, this,
            [this](const QString& message) {
                QWidget* parent = trend_ && trend_->isVisible() ? trend_.get() : window_;
                auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Recording"),
                                            message, QMessageBox::Ok, parent);
                box->setObjectName(QStringLiteral("recordingFailedMessage"));
                box->setAttribute(Qt::WA_DeleteOnClose);
                box->setModal(false);
                box->show();
            });
}

PanelHistory::~PanelHistory() {
    // The recorder's file is closed and the trend window goes before the history it shows,
    // all while the publisher they observe still exists.
    recorder_->Stop();
    trend_.reset();
    closedTrend_.reset();
}

trend::TrendWindow& PanelHistory::Trend() {
    if (!trend_) {
        MakeTrend();
    }
    return *trend_;
}

void PanelHistory::MakeTrend() {
    trend_ = std::make_unique<trend::TrendWindow>(*model_);
    // The program ends when its main window closes, whether the trend window is open or not.
    trend_->setAttribute(Qt::WA_QuitOnClose, false);
    trend_->installEventFilter(this);
    trend_->SetInstrument(instrument_);
    trend_->ShowViewChoice(trendView_);
    trend_->showRecording(recording_, recordingFile_);
    connect(trend_.get(), &trend::TrendWindow::recordClicked, this,
            [this] { recording::ToggleRecording(*recorder_, trend_.get()); });
    for (const Feature& feature : features_) {
        trend_->AddFeature(feature.section, feature.action, feature.label);
    }
    trend_->ShowRegulation(regulation_);
    if (trendPlace_) {
        trend_->resize(trendPlace_->size());
        trend_->move(trendPlace_->topLeft());
    }
}

bool PanelHistory::eventFilter(QObject* watched, QEvent* event) {
    if (trend_ && watched == trend_.get() && event->type() == QEvent::Close) {
        // Closed, the window goes: the history lives on in the model, and the next window
        // comes back where this one was, showing what it showed. It is deleted once its close
        // has been handled, and a window asked for meanwhile is a new one.
        trendPlace_ = QRect(trend_->pos(), trend_->size());
        trendView_ = trend_->ViewChoice();
        closedTrend_ = std::move(trend_);
        QTimer::singleShot(0, this, [this] { closedTrend_.reset(); });
    }
    return QObject::eventFilter(watched, event);
}

void PanelHistory::ShowTrendAtStartUp() {
    OpenTrend(true);
}

void PanelHistory::ShowTrend() {
    OpenTrend(false);
}

void PanelHistory::OpenTrend(bool moveMainWindow) {
    Trend();
    if (!trendPlace_) {
        PlaceTrend(moveMainWindow);
        // Placed once: afterwards the window stays where the operator puts it.
        trendPlace_ = QRect(trend_->pos(), trend_->size());
    }
    trend_->show();
    trend_->raise();
    trend_->activateWindow();
}

void PanelHistory::PlaceTrend(bool moveMainWindow) {
    PlaceWindowBeside(*window_, *trend_, moveMainWindow);
}

void PanelHistory::SetInstrument(const QString& identification) {
    instrument_ = identification;
    if (trend_) {
        trend_->SetInstrument(identification);
    }
}

void PanelHistory::AddFeature(trend::FeatureSection section, QAction* action,
                              const QString& label) {
    features_.push_back({section, action, label});
    if (trend_) {
        trend_->AddFeature(section, action, label);
    }
}

void PanelHistory::ShowRegulation(const QString& text) {
    regulation_ = text;
    if (trend_) {
        trend_->ShowRegulation(text);
    }
}

bool PanelHistory::StartRecording(const QString& file, QString* error) {
    return recorder_->Start(file, error);
}
