#pragma once
// Counts the link supervision's looks for a lost port as they happen. Each look is an expiry
// of its watch timer, which an application-wide event filter sees (the timer is the
// supervision's own, so the filter knows it by its period while the watch runs). A test that
// must let the watch look a few times waits for the looks, not for a guess at the time.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QTimerEvent>

#include "app/LinkSupervision.h"
#include "app/Unit1.h"

class PortWatchLooks : public QObject {
  public:
    PortWatchLooks() { QCoreApplication::instance()->installEventFilter(this); }
    ~PortWatchLooks() override { QCoreApplication::instance()->removeEventFilter(this); }
    PortWatchLooks(const PortWatchLooks&) = delete;
    PortWatchLooks& operator=(const PortWatchLooks&) = delete;

    int Count() const { return count_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer && Form1 != nullptr &&
            Form1->Supervision().WatchingForPort()) {
            const auto* timer = qobject_cast<const QTimer*>(watched);
            if (timer != nullptr && timer->interval() == LinkSupervision::kPortCheckMs &&
                timer->timerId() == static_cast<QTimerEvent*>(event)->timerId()) {
                ++count_;
            }
        }
        return false;
    }

  private:
    int count_ = 0;
};
