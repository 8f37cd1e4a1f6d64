/*
 * Keeps a trip lamp's tool tip and pointer in step with whether a click clears the trip, and turns
 * a left press on the lamp into the clear action. The constructor installs this object as event
 * filter on the lamp and on the usable-with widget, so that widget's enabled changes and presses
 * on the lamp both arrive in eventFilter. The lamp's OnChange callback refreshes the hint whenever
 * the lamp reports a change.
 */
#include "controls/TripLampClicks.h"

#include <QAction>
#include <QEvent>
#include <QMouseEvent>

#include "widgets/TiLedRectangle.h"

namespace controls {

TripLampClicks::TripLampClicks(TiLedRectangle* lamp, QWidget* usableWith, QAction* clear)
    : QObject(lamp), lamp_(lamp), usableWith_(usableWith), clear_(clear) {
    lamp_->installEventFilter(this);
    if (usableWith_ != nullptr) {
        usableWith_->installEventFilter(this);
    }
    // The lamp goes before this child of it is deleted, so the callback never outlives it.
    lamp_->OnChange = [this](TiLedRectangle*) { ShowClickable(); };
    ShowClickable();
}

bool TripLampClicks::Clickable() const {
    return lamp_->Active() && usableWith_ != nullptr && usableWith_->isEnabled() &&
           clear_ != nullptr;
}

bool TripLampClicks::eventFilter(QObject* watched, QEvent* event) {
    if (watched == usableWith_ && event->type() == QEvent::EnabledChange) {
        ShowClickable();
    } else if (watched == lamp_ && event->type() == QEvent::MouseButtonPress &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && Clickable()) {
        clear_->trigger();
        // Returning true consumes the press, so the lamp itself never receives it.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TripLampClicks::ShowClickable() {
    if (Clickable()) {
        lamp_->setToolTip(kClearTripToolTip);
        lamp_->setCursor(Qt::PointingHandCursor);
    } else {
        lamp_->setToolTip(QString());
        lamp_->unsetCursor();
    }
}

}  // namespace controls
