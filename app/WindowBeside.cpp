#include "app/WindowBeside.h"

#include <QScreen>
#include <QWidget>

#include "app/WindowPlacement.h"

namespace {
// Room between the main window and a window beside it.
constexpr int kWindowGap = 4;
}  // namespace

void PlaceWindowBeside(QWidget& owner, QWidget& placed, bool moveOwner) {
    const QScreen* screen = owner.screen();
    if (screen == nullptr) {
        return;
    }
    const QRect ownerFrame = owner.frameGeometry();
    // A window's frame is known only once it was shown: the placed window's is taken to be
    // the owner's.
    const QSize frame = ownerFrame.size() - owner.size();
    const QSize preferred = placed.size() + frame;
    const QSize least = placed.minimumSizeHint().expandedTo(placed.minimumSize()) + frame;
    const QRect area = screen->availableGeometry();
    WindowPair pair{ownerFrame, {}};
    if (moveOwner) {
        pair = ArrangeBeside(ownerFrame, preferred, least, area, kWindowGap);
    } else {
        pair.placed = PlaceBeside(ownerFrame, preferred, least, area, kWindowGap);
    }
    if (pair.owner.topLeft() != ownerFrame.topLeft()) {
        owner.move(pair.owner.topLeft());
    }
    placed.resize(pair.placed.size() - frame);
    placed.move(pair.placed.topLeft());
}
