/*
 * Builds the progress window: a frameless, always-on-top blue panel with a one-pixel yellow border
 * and three yellow pixel-font labels (a title, a status word and a row of dots). When it is shown,
 * it centres itself over its parent, or else over the widget given to CentreOver, or else over the
 * primary screen's free area. The global Form5 pointer starts null.
 */
#include "session/Unit5.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "widgets/PixelFont.h"

TForm5* Form5 = nullptr;

namespace {

// adjustSize fits the label to its first text only, so longer text set later is clipped unless the
// label is resized, as Label3 is below.
QLabel* MakeLabel(QWidget* parent, const QString& text, const QPoint& at) {
    auto* label = new QLabel(text, parent);
    label->setFont(widgets::PixelFont(16));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::yellow);
    label->setPalette(palette);
    label->move(at);
    label->adjustSize();
    return label;
}

}  // namespace

TForm5::TForm5(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setFixedSize(272, 111);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::blue);
    setPalette(palette);

    Shape1 = new QFrame(this);
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setLineWidth(1);
    QPalette framePalette = Shape1->palette();
    framePalette.setColor(QPalette::WindowText, Qt::yellow);
    Shape1->setPalette(framePalette);
    // Set after setFixedSize, so the frame covers the whole 272 x 111 window and draws its border.
    Shape1->setGeometry(rect());

    Label1 = MakeLabel(this, QStringLiteral("Device synchronization"), QPoint(48, 24));
    Label2 = MakeLabel(this, QStringLiteral("Waiting"), QPoint(48, 64));
    // Label3 starts at x 112, so the resize below makes it 272 - 112 - 8 = 152 pixels wide.
    Label3 = MakeLabel(this, QStringLiteral("............"), QPoint(112, 64));
    // The dots grow to 22 and more; give the label the rest of the row.
    Label3->resize(width() - Label3->x() - 8, Label3->height());
}

void TForm5::CentreOver(const QWidget* owner) {
    owner_ = owner;
}

void TForm5::showEvent(QShowEvent* event) {
    const QWidget* owner = parentWidget() != nullptr ? parentWidget() : owner_.data();
    QRect area;
    if (owner != nullptr) {
        area = owner->frameGeometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    // With no owner and no primary screen, area stays an invalid default QRect and the window
    // keeps its position.
    if (area.isValid()) {
        // rect().center() of a 272 x 111 window is (135, 55), so the window's centre lands on the
        // area's centre.
        move(area.center() - rect().center());
    }
    QWidget::showEvent(event);
}
