/*
 * Lays out a status bar as a row of panels, each holding a width, a text and an owner-draw flag.
 * PanelRect works out each panel's box on demand from the widths of the panels before it, and the
 * last panel stretches to fill the bar. The setters repaint only when an index is in range or a
 * value changes. paintEvent frames every panel, then either hands an owner-drawn panel to
 * OnDrawPanel or draws its text.
 */
#include "widgets/TStatusBar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {
    // Each panel box spans the whole bar height, so this fixes the height of every panel.
    setFixedHeight(22);
}

int TStatusBar::AddPanel(int width, const QString& text, bool ownerDraw) {
    panels_.push_back(Panel{width, text, ownerDraw});
    update();
    // The new panel is always last, so the first panel added gets 0.
    return PanelCount() - 1;
}

void TStatusBar::RemovePanel(int index) {
    if (index < 0 || index >= PanelCount()) {
        return;
    }
    panels_.erase(panels_.begin() + index);
    update();
}

QString TStatusBar::PanelText(int index) const {
    return index >= 0 && index < PanelCount() ? panels_[static_cast<size_t>(index)].Text
                                              : QString();
}

void TStatusBar::SetPanelText(int index, const QString& text) {
    if (index < 0 || index >= PanelCount()) {
        return;
    }
    Panel& panel = panels_[static_cast<size_t>(index)];
    if (panel.Text != text) {
        panel.Text = text;
        update();
    }
}

// Expects an index in range, as paintEvent passes; left is the sum of the widths of the earlier
// panels.
QRect TStatusBar::PanelRect(int index) const {
    int left = 0;
    for (int i = 0; i < index && i < PanelCount(); ++i) {
        left += panels_[static_cast<size_t>(i)].Width;
    }
    // The last panel takes any spare width. With widths 100 and 50 on a 300-pixel bar, panel 1
    // starts at 100 and gets max(50, 200) = 200.
    const bool last = index == PanelCount() - 1;
    const int width =
        last ? std::max(panels_[static_cast<size_t>(index)].Width, this->width() - left)
             : panels_[static_cast<size_t>(index)].Width;
    return {left, 0, width, height()};
}

void TStatusBar::SetTag(int tag) {
    if (tag_ != tag) {
        tag_ = tag;
        update();
    }
}

void TStatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    for (int i = 0; i < PanelCount(); ++i) {
        // Starts the frame 2 pixels down and ends it 2 pixels short of the next panel, leaving a
        // gap between neighbouring frames.
        const QRect box = PanelRect(i).adjusted(0, 2, -2, 0);
        // A sunken frame round each panel, as status bars of instrument software have.
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(box.topLeft(), box.topRight());
        painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomRight());
        const Panel& panel = panels_[static_cast<size_t>(i)];
        if (panel.OwnerDraw) {
            if (OnDrawPanel) {
                // Saving and restoring the painter keeps the handler's pen or font changes out of
                // the frames and text of later panels.
                painter.save();
                OnDrawPanel(this, painter, i, box);
                painter.restore();
            }
            // An owner-drawn panel never shows its Text, and with no handler set it shows only its
            // frame.
            continue;
        }
        painter.setPen(palette().color(QPalette::WindowText));
        // Replies end with a line feed that is kept in the text; draw it on one line.
        painter.drawText(box.adjusted(3, 0, -2, 0),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, panel.Text);
    }
}
