/*
 * A small "about" window built by hand: the program name in a large font, rows for the device and
 * SCPI versions, the program's own version, a sunken rule and an ok button. ShowOver creates the
 * platform window first, fits the framed size to kOuterSize, centres the window on its owner, then
 * shows and activates it. The fit runs again on show and on each move, because some window
 * managers add the frame only after mapping. The window closes on ok and whenever it stops being
 * the active window while visible.
 */
#include "app/About.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "ProgramInfo.h"
#include "widgets/PixelFont.h"

// Global handle to the window; it stays null until something assigns it.
TForm2* Form2 = nullptr;

namespace {
// The window's size with its frame.
constexpr QSize kOuterSize(411, 256);
}  // namespace

// Qt::Window keeps it a top-level window with its own frame even though it has a parent.
TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("Form2");
    setWindowTitle("about");
    resize(kOuterSize);  // until the window system tells the frame's size
    setFont(widgets::PixelFont(11));

    StaticText1 = new QLabel(kProgramName, this);
    StaticText1->setObjectName("StaticText1");
    StaticText1->setFont(widgets::PixelFont(32));
    StaticText1->setGeometry(24, 16, 363, 44);
    StaticText1->setAlignment(Qt::AlignCenter);

    // Labels are parented to the form, so Qt deletes them with it.
    auto makeLabel = [this](const char* name, const QString& text, QRect geometry) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        label->setGeometry(geometry);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    };
    // The device row has the large font; the SCPI row keeps the window's.
    Label1 = makeLabel("Label1", "Device Version:", QRect(24, 76, 130, 22));
    Label1->setFont(widgets::PixelFont(16));
    // The device version field is two 22-pixel lines high and word-wraps, so a long reply
    // continues on a second line. The SCPI field has room for one line only.
    Label3 = makeLabel("Label3", QString(), QRect(156, 76, 240, 44));
    Label3->setFont(widgets::PixelFont(16));
    Label3->setWordWrap(true);
    Label2 = makeLabel("Label2", "SCPI Version:", QRect(24, 124, 130, 22));
    Label4 = makeLabel("Label4", QString(), QRect(156, 124, 240, 22));
    lbl4 = new QLabel(QStringLiteral("Version:") + kProgramVersion, this);
    lbl4->setObjectName("lbl4");
    lbl4->setGeometry(24, 160, 200, 18);

    bvl1 = new QFrame(this);
    bvl1->setObjectName("bvl1");
    bvl1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    bvl1->setGeometry(16, 184, 379, 4);

    btn1 = new QPushButton("ok", this);
    btn1->setObjectName("btn1");
    btn1->setFont(widgets::PixelFont(16));
    btn1->setGeometry(160, 200, 91, 32);
    connect(btn1, &QPushButton::clicked, this, &TForm2::btn1Click);
}

void TForm2::ShowOver(const QWidget* owner) {
    // Without a platform window, frameGeometry() equals geometry(), and the frame's size could not
    // be subtracted.
    if (!testAttribute(Qt::WA_WState_Created)) {
        create();  // the platform window, which knows the frame where it can
    }
    fitOuterSize();
    if (owner != nullptr) {
        // For the 411×256 outer size, the offset is (205, 128) from the owner's frame centre.
        const QSize outer = frameGeometry().size();
        move(owner->frameGeometry().center() - QPoint(outer.width() / 2, outer.height() / 2));
    }
    show();
    raise();
    activateWindow();
}

void TForm2::btn1Click() {
    close();
}

void TForm2::FormDeactivate() {
    close();
}

void TForm2::fitOuterSize() {
    // This is the decoration only. For example, a 411×256 client inside a 415×284 frame gives (4,
    // 28), and the client is resized to 407×228.
    const QSize frame = frameGeometry().size() - size();
    // The check stops a resize when the size already fits, so the move and show events this
    // triggers do not resize again.
    if (size() != kOuterSize - frame) {
        resize(kOuterSize - frame);
    }
}

void TForm2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fitOuterSize();
}

void TForm2::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A window manager that frames the window only after it is mapped moves it into the frame.
    fitOuterSize();
}

void TForm2::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // isVisible keeps a hidden or closing window from being closed again as it loses activation.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()) {
        FormDeactivate();
    }
}
