#pragma once
// Moves a window of the panel beside the main window, as app/WindowPlacement.h works out:
// the trend window and the sequence window open this way.

class QWidget;

// owner: the main window; placed: the window to place, at its present size as the size it
// would like. moveOwner: the two open together (at start-up), so the owner may move too.
void PlaceWindowBeside(QWidget& owner, QWidget& placed, bool moveOwner);
