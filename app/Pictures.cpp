/*
 * Draws the panel's pictures with QPainter at run time. Each helper fills a transparent square
 * pixmap of the requested side and sizes its shapes as fractions of that side, so one routine
 * serves any size. MakeStatusImages and MakeToolbarImages put their pictures into arrays at the
 * indices named by the header's constants, and Listed turns each array into a TImageList in that
 * order. The plug-pair drawing is shared by the plug pictures and the program's icon, whose engine
 * repaints it for whatever box is requested.
 */
#include "app/Pictures.h"

#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>

namespace pictures {
namespace {

const QColor kPlugBody(70, 78, 92);
const QColor kPinColour(196, 160, 64);
const QColor kCable(40, 40, 40);

QPixmap Blank(int size) {
    QPixmap pixmap(size, size);
    // A QPixmap starts with undefined contents, so this fill is what leaves the unpainted areas
    // transparent.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A plug (pins to the right) and a socket (holes to the left) on a cable, drawn in a box
// of side s. gap is the distance between them: 0 when joined.
void DrawPlugPair(QPainter& p, double s, double gap) {
    const double mid = s / 2;
    const double bodyH = s * 0.36;
    const double bodyW = s * 0.2;
    // plugRight and socketLeft sit gap/2 either side of the centre; at s = 56 with the parted gap
    // of 12.32 they fall at 21.84 and 34.16.
    const double plugRight = mid - gap / 2;
    const double socketLeft = mid + gap / 2;
    // The pen is at least one pixel wide, so the cable still shows at the 12-pixel status size,
    // where 0.07 × 12 is only 0.84.
    p.setPen(QPen(kCable, std::max(1.0, s * 0.07), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.04, mid), QPointF(plugRight - bodyW - s * 0.06, mid));
    p.drawLine(QPointF(socketLeft + bodyW, mid), QPointF(s * 0.96, mid));
    // Plug: body and two pins.
    p.setPen(Qt::NoPen);
    p.setBrush(kPlugBody);
    // The plug body ends 0.06s left of plugRight, which leaves room for the pins drawn next.
    p.drawRoundedRect(QRectF(plugRight - bodyW - s * 0.06, mid - bodyH / 2, bodyW, bodyH), s * 0.03,
                      s * 0.03);
    p.setBrush(kPinColour);
    const double pinW = s * 0.08;
    const double pinH = std::max(1.0, s * 0.05);
    // Each pin starts at plugRight − 0.06s and is 0.08s wide, so its tip reaches 0.02s past
    // plugRight. When the pair is joined, that tip lies inside the socket body, which is painted
    // afterwards over it.
    p.drawRect(QRectF(plugRight - s * 0.06, mid - bodyH * 0.3 - pinH / 2, pinW, pinH));
    p.drawRect(QRectF(plugRight - s * 0.06, mid + bodyH * 0.3 - pinH / 2, pinW, pinH));
    // Socket body.
    p.setBrush(kPlugBody.lighter(130));
    p.drawRoundedRect(QRectF(socketLeft, mid - bodyH / 2, bodyW, bodyH), s * 0.03, s * 0.03);
}

QPixmap PlugPicture(int size, bool joined) {
    QPixmap pixmap = Blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    DrawPlugPair(p, size, joined ? 0.0 : size * 0.22);
    // The parted gap is 22% of the side. The spark marks are skipped below 24 pixels, so the
    // 12-pixel status picture shows only the gap.
    if (!joined && size >= 24) {
        // Small spark marks between the parted halves.
        p.setPen(QPen(QColor(200, 60, 40), size * 0.03));
        const double mid = size / 2.0;
        p.drawLine(QPointF(mid - size * 0.05, mid - size * 0.28),
                   QPointF(mid + size * 0.05, mid - size * 0.18));
        p.drawLine(QPointF(mid - size * 0.05, mid + size * 0.28),
                   QPointF(mid + size * 0.05, mid + size * 0.18));
    }
    return pixmap;
}

QPixmap RedCross(int size) {
    QPixmap pixmap = Blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(210, 30, 30), size * 0.18, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(size * 0.2, size * 0.2), QPointF(size * 0.8, size * 0.8));
    p.drawLine(QPointF(size * 0.8, size * 0.2), QPointF(size * 0.2, size * 0.8));
    return pixmap;
}

QPixmap QuestionMark(int size) {
    QPixmap pixmap = Blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 70, 160), 2));
    p.setBrush(QColor(60, 120, 215));
    p.drawEllipse(QRectF(size * 0.12, size * 0.12, size * 0.76, size * 0.76));
    QFont font("DejaVu Sans");
    font.setBold(true);
    // At the toolbar size of 56 this gives a 30-pixel glyph, since 0.55 × 56 = 30.8 is truncated.
    font.setPixelSize(static_cast<int>(size * 0.55));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, "?");
    return pixmap;
}

QPixmap SerialConnector(int size) {
    QPixmap pixmap = Blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // A nine-pin D-shell seen from the front: trapezoid shell with two rows of pins.
    QPainterPath shell;
    shell.moveTo(s * 0.1, s * 0.3);
    shell.lineTo(s * 0.9, s * 0.3);
    shell.lineTo(s * 0.8, s * 0.7);
    shell.lineTo(s * 0.2, s * 0.7);
    shell.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 96), 2));
    p.setBrush(QColor(190, 194, 200));
    p.drawPath(shell);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 48));
    // The upper row holds five pins 0.12s apart, from 0.26s to 0.74s. The lower row's four pins
    // start half a pitch in, at 0.32s, so both rows centre on 0.5s.
    for (int i = 0; i < 5; ++i) {
        p.drawEllipse(QPointF(s * (0.26 + i * 0.12), s * 0.42), s * 0.035, s * 0.035);
    }
    for (int i = 0; i < 4; ++i) {
        p.drawEllipse(QPointF(s * (0.32 + i * 0.12), s * 0.58), s * 0.035, s * 0.035);
    }
    // Screw posts.
    p.setBrush(QColor(150, 150, 156));
    p.drawEllipse(QPointF(s * 0.05, s * 0.5), s * 0.04, s * 0.04);
    p.drawEllipse(QPointF(s * 0.95, s * 0.5), s * 0.04, s * 0.04);
    return pixmap;
}

QPixmap Arrow(int size, bool up) {
    QPixmap pixmap = Blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    QPolygonF arrow;
    arrow << QPointF(s * 0.5, s * 0.1) << QPointF(s * 0.85, s * 0.48) << QPointF(s * 0.62, s * 0.48)
          << QPointF(s * 0.62, s * 0.9) << QPointF(s * 0.38, s * 0.9) << QPointF(s * 0.38, s * 0.48)
          << QPointF(s * 0.15, s * 0.48);
    // A down arrow mirrors each point about the horizontal centre line, so the tip at 0.1s moves
    // to 0.9s.
    if (!up) {
        for (QPointF& point : arrow) {
            point.setY(s - point.y());
        }
    }
    p.setPen(QPen(QColor(20, 100, 40), 2));
    p.setBrush(up ? QColor(60, 170, 80) : QColor(60, 140, 200));
    // The down arrow replaces the outline pen set just above with one that matches its fill.
    if (!up) {
        p.setPen(QPen(QColor(20, 70, 140), 2));
    }
    p.drawPolygon(arrow);
    return pixmap;
}

QPixmap PowerSymbol(int size) {
    QPixmap pixmap = Blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    p.setPen(QPen(QColor(205, 30, 30), s * 0.1, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(s * 0.2, s * 0.22, s * 0.6, s * 0.6);
    // Qt takes arc angles in sixteenths of a degree, and a negative span runs clockwise. This
    // draws 300 of the circle's 360 degrees and leaves a 60-degree opening.
    p.drawArc(ring, 120 * 16, -300 * 16);
    p.drawLine(QPointF(s * 0.5, s * 0.12), QPointF(s * 0.5, s * 0.5));
    return pixmap;
}

QPixmap Word(int size, const QString& text, const QColor& colour) {
    QPixmap pixmap = Blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(140), 2));
    p.setBrush(QColor(250, 250, 245));
    // The label sits on a band across the middle half of the square, inset 3 pixels on each side
    // to fit the 2-pixel pen.
    p.drawRoundedRect(QRectF(3, size * 0.25, size - 6, size * 0.5), 5, 5);
    QFont font("DejaVu Sans");
    font.setBold(true);
    // At the toolbar size, 0.3 × 56 gives a 16-pixel font.
    font.setPixelSize(static_cast<int>(size * 0.3));
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, text);
    return pixmap;
}

// A small plot: two axes and a measured line that rises, holds and spikes once.
QPixmap TrendLine(int size) {
    QPixmap pixmap = Blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 28, 34));
    p.drawRoundedRect(QRectF(s * 0.08, s * 0.12, s * 0.84, s * 0.76), s * 0.06, s * 0.06);
    p.setPen(QPen(QColor(150, 156, 166), std::max(1.0, s * 0.03)));
    p.drawLine(QPointF(s * 0.18, s * 0.2), QPointF(s * 0.18, s * 0.78));
    p.drawLine(QPointF(s * 0.18, s * 0.78), QPointF(s * 0.86, s * 0.78));
    QPolygonF line;
    line << QPointF(s * 0.2, s * 0.7) << QPointF(s * 0.34, s * 0.46) << QPointF(s * 0.52, s * 0.46)
         << QPointF(s * 0.6, s * 0.24) << QPointF(s * 0.66, s * 0.52) << QPointF(s * 0.84, s * 0.5);
    // The line pen is at least 1.5 pixels wide, and its round caps and joins soften the sharp
    // corners of the spike.
    p.setPen(QPen(QColor(70, 220, 90), std::max(1.5, s * 0.06), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPolyline(line);
    return pixmap;
}

// The pictures in index order, so that each sits at the index its name gives.
template <std::size_t N>
TImageList Listed(int size, const QPixmap (&drawn)[N]) {
    TImageList images(QSize(size, size));
    for (const QPixmap& picture : drawn) {
        images.Add(picture);
    }
    return images;
}

const QColor kTileFace(226, 232, 240);
const QColor kTileEdge(110, 120, 138);

// Paints the program's icon into the box it is asked for, so every size is drawn sharp.
class AppIconEngine : public QIconEngine {
  public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        // Uses the shorter side and centres that square in rect; for example, a 100 × 60 box gives
        // a side of 60 and shifts the drawing 20 pixels right.
        const int side = std::min(rect.width(), rect.height());
        painter->save();
        painter->translate(rect.x() + (rect.width() - side) / 2.0,
                           rect.y() + (rect.height() - side) / 2.0);
        PaintAppIcon(*painter, side);
        painter->restore();
    }
    // Qt clones the engine when an icon sharing it must detach. This engine holds no state, so a
    // fresh one paints the same picture.
    QIconEngine* clone() const override { return new AppIconEngine; }
    // The sizes a window system picks from when it wants a list.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(32, 32),   QSize(48, 48),
                QSize(64, 64), QSize(128, 128), QSize(256, 256)};
    }
};

}  // namespace

void PaintAppIcon(QPainter& painter, double side) {
    // Saving and restoring the painter keeps the translate and scale below from leaking to the
    // caller, such as AppIconEngine's own translation.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double edge = std::max(1.0, side * 0.03);
    painter.setPen(QPen(kTileEdge, edge));
    painter.setBrush(kTileFace);
    // Half the pen width is added to the inset because a stroke is centred on its path. At side 16
    // the edge is 1 pixel and the inset 1.46.
    const double inset = side * 0.06 + edge / 2;
    painter.drawRoundedRect(QRectF(inset, inset, side - 2 * inset, side - 2 * inset), side * 0.16,
                            side * 0.16);
    // The plug pair spans the tile's inner width.
    const double margin = side * 0.1;
    painter.translate(margin, margin);
    // The plug pair, drawn for a box of the full side, is shrunk by (side − 2·margin)/side = 0.8
    // and shifted by the margin. At side 64 it spans 51.2 pixels, starting 6.4 pixels in.
    painter.scale((side - 2 * margin) / side, (side - 2 * margin) / side);
    // A gap of 0 means the icon always shows the plug and socket joined.
    DrawPlugPair(painter, side, 0.0);
    painter.restore();
}

QIcon MakeAppIcon() {
    return QIcon(new AppIconEngine);  // the icon owns its engine
}

TImageList MakeStatusImages() {
    // At 12 pixels most line widths and pin heights fall back to their one-pixel minimum.
    constexpr int kSize = 12;
    QPixmap drawn[kStatusPictureCount];
    drawn[kStatusPartedPlug] = PlugPicture(kSize, false);
    drawn[kStatusJoinedPlug] = PlugPicture(kSize, true);
    drawn[kStatusRedCross] = RedCross(kSize);
    return Listed(kSize, drawn);
}

TImageList MakeToolbarImages() {
    // At 56 pixels the parted plug is large enough to get its spark marks.
    constexpr int kSize = 56;
    QPixmap drawn[kToolbarPictureCount];
    drawn[kToolbarPartedPlug] = PlugPicture(kSize, false);
    drawn[kToolbarJoinedPlug] = PlugPicture(kSize, true);
    drawn[kToolbarQuestionMark] = QuestionMark(kSize);
    drawn[kToolbarSerialConnector] = SerialConnector(kSize);
    drawn[kToolbarArrowUp] = Arrow(kSize, true);
    drawn[kToolbarArrowDown] = Arrow(kSize, false);
    drawn[kToolbarUnused6] = Blank(kSize);
    drawn[kToolbarPowerSymbol] = PowerSymbol(kSize);
    drawn[kToolbarWordLow] = Word(kSize, "Low", QColor(30, 90, 170));
    drawn[kToolbarWordHigh] = Word(kSize, "High", QColor(190, 60, 20));
    drawn[kToolbarUnused10] = Blank(kSize);
    drawn[kToolbarTrendLine] = TrendLine(kSize);
    return Listed(kSize, drawn);
}

}  // namespace pictures
