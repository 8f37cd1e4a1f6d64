#pragma once
// Clearing a tripped protection from its lamp: while the OVP or OCP lamp is lit and the
// protection settings are usable, its tool tip offers the clear and a left click runs the
// clear action. An unlit lamp, or one while the settings are not usable, is only a lamp.

#include <QObject>
#include <QPointer>

class QAction;
class QWidget;
class TiLedRectangle;

namespace controls {

inline constexpr char kClearTripToolTip[] = "Click to clear the trip";

class TripLampClicks : public QObject {
    Q_OBJECT

  public:
    // Watches lamp (and becomes its child) and usableWith, the group whose enabled state
    // says whether the protection settings can be changed now. Takes the lamp's OnChange.
    TripLampClicks(TiLedRectangle* lamp, QWidget* usableWith, QAction* clear);

    bool Clickable() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The tool tip and the pointer say whether a click clears the trip.
    void ShowClickable();

    TiLedRectangle* lamp_;
    QPointer<QWidget> usableWith_;
    QPointer<QAction> clear_;
};

}  // namespace controls
