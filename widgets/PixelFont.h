#pragma once
// The application's font at a size in pixels: the windows are laid out in pixels, so their
// text is sized in pixels too and keeps its place whatever the screen's resolution.

#include <QFont>

namespace widgets {

inline QFont PixelFont(int pixels, bool bold = false) {
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace widgets
