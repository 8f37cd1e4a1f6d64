#include "app/WindowPlacement.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

enum class Side { Right, Left, Below, Above };
constexpr std::array<Side, 4> kSides{Side::Right, Side::Left, Side::Below, Side::Above};

bool Across(Side side) {
    return side == Side::Right || side == Side::Left;
}

// Keeps a rectangle on the screen, moving it, as far as it fits.
QRect KeptOn(QRect rect, const QRect& screen) {
    rect.moveLeft(std::clamp(rect.left(), screen.left(),
                             std::max(screen.left(), screen.right() + 1 - rect.width())));
    rect.moveTop(std::clamp(rect.top(), screen.top(),
                            std::max(screen.top(), screen.bottom() + 1 - rect.height())));
    return rect;
}

// The room beside the owner on a side, across the side (width for left and right).
int RoomOn(Side side, const QRect& owner, const QRect& screen, int gap) {
    switch (side) {
        case Side::Right:
            return screen.right() - owner.right() - gap;
        case Side::Left:
            return owner.left() - screen.left() - gap;
        case Side::Below:
            return screen.bottom() - owner.bottom() - gap;
        case Side::Above:
            break;
    }
    return owner.top() - screen.top() - gap;
}

// A rectangle of this size against the owner's side, lined up with its top or left edge.
QRect Against(Side side, QSize size, const QRect& owner, int gap) {
    switch (side) {
        case Side::Right:
            return {QPoint(owner.right() + 1 + gap, owner.top()), size};
        case Side::Left:
            return {QPoint(owner.left() - gap - size.width(), owner.top()), size};
        case Side::Below:
            return {QPoint(owner.left(), owner.bottom() + 1 + gap), size};
        case Side::Above:
            break;
    }
    return {QPoint(owner.left(), owner.top() - gap - size.height()), size};
}

// The first side with room for the window: at its full size, or made as small as least.
std::optional<QRect> Beside(const QRect& owner, QSize size, QSize least, const QRect& screen,
                            int gap) {
    for (const Side side : kSides) {
        const int room = RoomOn(side, owner, screen, gap);
        QSize fitted = size;
        if (Across(side)) {
            fitted.setWidth(std::min(fitted.width(), room));
        } else {
            fitted.setHeight(std::min(fitted.height(), room));
        }
        if (fitted.width() >= least.width() && fitted.height() >= least.height()) {
            return KeptOn(Against(side, fitted, owner, gap), screen);
        }
    }
    return std::nullopt;
}

// Both centred on the screen, the new window right of the owner or below it, at its full
// size or made as small as least, whichever leaves it the larger.
std::optional<WindowPair> Centred(QSize owner, QSize size, QSize least, const QRect& screen,
                                  int gap) {
    std::optional<WindowPair> best;
    const auto area = [](QSize s) { return static_cast<long long>(s.width()) * s.height(); };
    for (const bool across : {true, false}) {
        QSize fitted = size;
        if (across) {
            fitted.setWidth(std::min(fitted.width(), screen.width() - owner.width() - gap));
        } else {
            fitted.setHeight(std::min(fitted.height(), screen.height() - owner.height() - gap));
        }
        const QSize block = across ? QSize(owner.width() + gap + fitted.width(),
                                           std::max(owner.height(), fitted.height()))
                                   : QSize(std::max(owner.width(), fitted.width()),
                                           owner.height() + gap + fitted.height());
        if (fitted.width() < least.width() || fitted.height() < least.height() ||
            block.width() > screen.width() || block.height() > screen.height() ||
            (best && area(best->placed.size()) >= area(fitted))) {
            continue;
        }
        const QPoint corner = screen.topLeft() + QPoint((screen.width() - block.width()) / 2,
                                                        (screen.height() - block.height()) / 2);
        const QRect ownerRect(corner, owner);
        best = WindowPair{ownerRect,
                          Against(across ? Side::Right : Side::Below, fitted, ownerRect, gap)};
    }
    return best;
}

// The side on which a window of the least size covers the least of the owner.
QRect LeastCovering(const QRect& owner, QSize least, const QRect& screen, int gap) {
    QRect best;
    long long leastCovered = -1;
    for (const Side side : kSides) {
        const QRect rect = KeptOn(Against(side, least, owner, gap), screen);
        const QRect covered = rect.intersected(owner);
        const long long area =
            covered.isEmpty() ? 0LL : static_cast<long long>(covered.width()) * covered.height();
        if (leastCovered < 0 || area < leastCovered) {
            best = rect;
            leastCovered = area;
        }
    }
    return best;
}

}  // namespace

QRect PlaceBeside(const QRect& owner, QSize preferred, QSize least, const QRect& screen, int gap) {
    // Never more than the screen, never less than the least size.
    const QSize most = preferred.boundedTo(screen.size()).expandedTo(least);
    if (const auto full = Beside(owner, most, most, screen, gap)) {
        return *full;
    }
    if (const auto smaller = Beside(owner, most, least, screen, gap)) {
        return *smaller;
    }
    return LeastCovering(owner, least, screen, gap);
}

WindowPair ArrangeBeside(const QRect& owner, QSize preferred, QSize least, const QRect& screen,
                         int gap) {
    const QSize most = preferred.boundedTo(screen.size()).expandedTo(least);
    if (const auto full = Beside(owner, most, most, screen, gap)) {
        return {owner, *full};
    }
    if (const auto pair = Centred(owner.size(), most, most, screen, gap)) {
        return *pair;
    }
    if (const auto smaller = Beside(owner, most, least, screen, gap)) {
        return {owner, *smaller};
    }
    if (const auto pair = Centred(owner.size(), most, least, screen, gap)) {
        return *pair;
    }
    return {owner, LeastCovering(owner, least, screen, gap)};
}
