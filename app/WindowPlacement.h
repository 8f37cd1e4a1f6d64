#pragma once
// Where a window opens beside another so it hides none of it: to its right, else its left,
// else below, else above, lined up with its top (or left) edge and kept on the screen; at the
// size it would like where a side has room for that, else narrowed or shortened as far as
// its least size. Where no side has room even for the least size, the side on which it
// covers the least of the other window, at its least size. Pure geometry on outer (framed)
// rectangles, so it is tested as a table.

#include <QRect>
#include <QSize>

// owner: the window to stay clear of; preferred and least: the new window's outer size it
// would like and the smallest it can be; screen: the screen's available area; gap: the space
// left between the two. Returns the new window's outer rectangle.
QRect PlaceBeside(const QRect& owner, QSize preferred, QSize least, const QRect& screen,
                  int gap = 0);

struct WindowPair {
    QRect owner;
    QRect placed;
};

// The same for two windows opening together, before anyone placed the owner: where the new
// window does not fit beside the owner at its preferred size, the two are centred on the
// screen side by side, or the new one below the owner, as the screen has room for. Where
// even that does not fit, as PlaceBeside with the owner where it is.
WindowPair ArrangeBeside(const QRect& owner, QSize preferred, QSize least, const QRect& screen,
                         int gap = 0);
