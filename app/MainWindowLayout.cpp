// The main window's fixed-geometry layout: the frame, the non-visual components, the actions,
// the toolbar, the three groups of the client panel and the status bar, each created with its
// design settings.
#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include "ProgramInfo.h"
#include "app/Unit1.h"
#include "controls/Presets.h"
#include "scpi/Scpi.h"
#include "serial/PanelLine.h"
#include "serial/TComm.h"
#include "session/PictureIndices.h"
#include "widgets/MeasurementReadout.h"
#include "widgets/PanelLamps.h"
#include "widgets/PixelFont.h"
#include "widgets/SetpointEdit.h"
#include "widgets/StatusPanels.h"
#include "widgets/SwitchPictures.h"
#include "widgets/TFlatSpinEditFloat.h"
#include "widgets/TStateImage.h"
#include "widgets/TStatusBar.h"
#include "widgets/TToolImageButton.h"
#include "widgets/TiLedRectangle.h"
#include "widgets/TiSevenSegmentAnalog.h"

namespace {

// Client area in pixels. The client panel gets what is left between the toolbar and the status
// bar: 400 − 76 − 22 = 302.
constexpr int kClientWidth = 665;
constexpr int kClientHeight = 400;
constexpr int kToolbarHeight = 76;
constexpr int kStatusBarHeight = 22;
constexpr int kToolButtonSize = 73;

}  // namespace

void TForm1::CreateLayout() {
    setObjectName("Form1");
    setWindowTitle(kProgramName);
    // A fixed dialog frame: no resizing, no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // A fixed size, together with the absolute geometry below, keeps every child where it is
    // placed.
    setFixedSize(kClientWidth, kClientHeight);
    setFont(widgets::PixelFont(11));

    CreateComponents();
    CreateActions();
    CreateToolbar();
    CreateClientPanel();
    CreateStatusBar();
}

void TForm1::CreateComponents() {
    cm1 = new TComm(this);
    cm1->setObjectName("cm1");
    // The serial component's line settings come from ConfigurePanelLine before any connect opens
    // it.
    ConfigurePanelLine(*cm1);

    // The scheduler's timer runs from start-up; a tick before the first connect sends nothing.
    cmd_timer = new QTimer(this);
    cmd_timer->setObjectName("cmd_timer");
    cmd_timer->start(kCmdTimerMs);
}

void TForm1::CreateActions() {
    // Actions get no text; they are found and told apart by their object names.
    auto make = [this](const char* name) {
        auto* action = new QAction(this);
        action->setObjectName(name);
        return action;
    };
    act_connect = make("act_connect");
    act_disconnect = make("act_disconnect");
    act_connect_ok = make("act_connect_ok");
    act_connect_error = make("act_connect_error");
    act_cmd_timer = make("act_cmd_timer");
    act_cmd_vol_change = make("act_cmd_vol_change");
    act_cmd_ovp_en = make("act_cmd_ovp_en");
    act_cmd_ocp_en = make("act_cmd_ocp_en");
    act_cmd_ovp_v = make("act_cmd_ovp_v");
    act_cmd_ocp_i = make("act_cmd_ocp_i");
    act_cmd_outp = make("act_cmd_outp");
    act_cmd_rang_low = make("act_cmd_rang_low");
    act_cmd_rang_high = make("act_cmd_rang_high");
    act_cmd_recall = make("act_cmd_recall");
    act_cmd_save = make("act_cmd_save");
    act_cmd_recall_do = make("act_cmd_recall_do");
    act_cmd_save_do = make("act_cmd_save_do");
    act_cmd_ovp_clear = make("act_cmd_ovp_clear");
    act_cmd_ocp_clear = make("act_cmd_ocp_clear");
}

void TForm1::CreateToolbar() {
    tlb1 = new QWidget(this);
    tlb1->setObjectName("tlb1");
    tlb1->setGeometry(0, 0, kClientWidth, kToolbarHeight);
    // A row layout, so that the hidden range button takes no room until it shows.
    auto* row = new QHBoxLayout(tlb1);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(0);
    // Each button is a fixed 73-pixel square showing one picture from il2, added left to right in
    // creation order.
    auto make = [this, row](const char* name, pictures::ToolbarPicture picture, const char* tip) {
        auto* button = new TToolImageButton(tlb1);
        button->setObjectName(name);
        button->SetImages(&il2);
        button->SetImageIndex(picture);
        button->setFixedSize(kToolButtonSize, kToolButtonSize);
        button->setToolTip(tip);
        row->addWidget(button);
        return button;
    };
    btn16 = make("btn16", pictures::kToolbarJoinedPlug, "Connect");
    btn1 = make("btn1", pictures::kToolbarPartedPlug, "Disconnect");
    btn12 = make("btn12", pictures::kToolbarArrowUp, "Recall a memory slot");
    btn2 = make("btn2", pictures::kToolbarArrowDown, "Save to a memory slot");
    btn13 = make("btn13", pictures::kToolbarSerialConnector, "Serial port settings");
    btn20 = make("btn20", pictures::kToolbarWordHigh, "Switch the voltage range");
    btn17 = make("btn17", pictures::kToolbarQuestionMark, "About");
    trendButton = make("trendButton", pictures::kToolbarTrendLine, "Trend and recording");
    ToolButton1 = make("ToolButton1", pictures::kToolbarPowerSymbol, "Exit");
    // The stretch takes the spare width at the right, so the buttons stay packed at the left.
    row->addStretch(1);
    // Hidden after being added: the row layout gives it no room until it is shown.
    btn20->setVisible(false);
}

void TForm1::CreateClientPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName("pnl1");
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(0, kToolbarHeight, kClientWidth,
                       kClientHeight - kToolbarHeight - kStatusBarHeight);
    CreateMeasurementGroup(panel);
    CreateParamsGroup(panel);
    CreateOutputGroup(panel);
}

void TForm1::CreateMeasurementGroup(QWidget* panel) {
    grp1 = new QGroupBox("Measurement", panel);
    grp1->setObjectName("grp1");
    grp1->setFont(widgets::PixelFont(16));
    grp1->setGeometry(6, 4, kClientWidth - 12, 118);

    // The group is 653 pixels wide, so each column is 217. The columns start at x 14, 231 and 448.
    const int columnWidth = (kClientWidth - 12) / 3;
    auto makeLabel = [this](const QString& text, int x, int y, int pixels) {
        auto* label = new QLabel(text, grp1);
        // The second argument is true only for the 24-pixel unit labels.
        label->setFont(widgets::PixelFont(pixels, pixels > 16));
        label->move(x, y);
        // Each label is sized to its own text; only its position is fixed.
        label->adjustSize();
        return label;
    };
    auto makeLamp = [this](const char* name, const widgets::TripLampDesign& design, int x) {
        auto* lamp = new TiLedRectangle(grp1);
        lamp->setObjectName(name);
        lamp->setGeometry(x, 24, 41, 20);
        widgets::ConfigureTripLamp(*lamp, design);
        return lamp;
    };
    auto makeReadout = [this](const char* name, const widgets::ReadoutDesign& design, int x) {
        auto* readout = new TiSevenSegmentAnalog(grp1);
        readout->setObjectName(name);
        widgets::ConfigureMeasurementReadout(*readout, design);
        readout->move(x, 54);
        return readout;
    };

    const int x0 = 14;
    const int x1 = x0 + columnWidth;
    const int x2 = x0 + 2 * columnWidth;
    makeLabel("Voltage", x0, 26, 16);
    iLedRectangle1 = makeLamp("iLedRectangle1", widgets::kOvpLamp, x0 + 104);
    isvnsgmntnlg1 = makeReadout("isvnsgmntnlg1", widgets::kVoltageReadout, x0);
    makeLabel("V", x0 + 168, 66, 24);

    makeLabel("Current", x1, 26, 16);
    iLedRectangle2 = makeLamp("iLedRectangle2", widgets::kOcpLamp, x1 + 104);
    isvnsgmntnlg2 = makeReadout("isvnsgmntnlg2", widgets::kCurrentReadout, x1);
    makeLabel("A", x1 + 168, 66, 24);

    // Only the power caption and its unit are kept as members; the voltage and current captions
    // are not stored.
    Label3 = makeLabel("Power", x2, 26, 16);
    Label3->setObjectName("Label3");
    iSevenSegmentAnalog1 = makeReadout("iSevenSegmentAnalog1", widgets::kPowerReadout, x2);
    // The power unit sits at +136, not +168 as for V and A.
    Label4 = makeLabel("W", x2 + 136, 66, 24);
    Label4->setObjectName("Label4");
}

void TForm1::CreateParamsGroup(QWidget* panel) {
    grp2 = new QGroupBox("Params Set", panel);
    grp2->setObjectName("grp2");
    grp2->setFont(widgets::PixelFont(16));
    grp2->setGeometry(6, 126, 456, 170);
    // The group starts disabled, so no setpoint can be edited before a connection.
    grp2->setEnabled(false);

    // Rows 0 and 1 hold voltage, current and the presets; rows 2 and 3 hold the OVP and OCP rows.
    const int rowY[4] = {28, 62, 100, 134};
    auto makeLabel = [this](const QString& text, int x, int y, int width, Qt::Alignment align) {
        auto* label = new QLabel(text, grp2);
        label->setGeometry(x, y, width, 24);
        label->setAlignment(align | Qt::AlignVCenter);
        return label;
    };
    auto makeEdit = [this](const char* name, double designMax, int y) {
        auto* edit = new TFlatSpinEditFloat(grp2);
        edit->setObjectName(name);
        widgets::ConfigureSetpointEdit(*edit, designMax);
        // The edit's flat colour is the group's button colour, so it matches the speed buttons.
        edit->SetColorFlat(grp2->palette().color(QPalette::Button));
        edit->move(82, y);
        // The width is fixed at 89; the height is the one ConfigureSetpointEdit gave it.
        edit->resize(89, edit->height());
        return edit;
    };
    auto makeSpeedButton = [this](const char* name, const QString& caption, QRect geometry) {
        auto* button = new QToolButton(grp2);
        button->setObjectName(name);
        button->setText(caption);
        button->setAutoRaise(false);
        // Speed buttons never take the focus, so a half-typed edit keeps it.
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(geometry);
        return button;
    };

    makeLabel("Voltage:", 4, rowY[0], 74, Qt::AlignRight);
    edt1 = makeEdit("edt1", widgets::kVoltageEditDesignMax, rowY[0]);
    makeLabel("V", 174, rowY[0], 16, Qt::AlignLeft);
    makeLabel("Current:", 4, rowY[1], 74, Qt::AlignRight);
    edt2 = makeEdit("edt2", widgets::kCurrentEditDesignMax, rowY[1]);
    makeLabel("A", 174, rowY[1], 16, Qt::AlignLeft);
    // The voltage Set button is 58 high, covering both the voltage row (y 28) and the current row
    // (ending at 62 + 24 = 86).
    SpeedButton1 = makeSpeedButton("SpeedButton1", "Set", QRect(194, rowY[0], 48, 58));

    QToolButton* presets[controls::kPresets.size()] = {};
    for (std::size_t i = 0; i < controls::kPresets.size(); ++i) {
        // The presets are laid out four to a row. For example, i = 5 gives column 1, row 1: x 300,
        // y 62.
        const int column = static_cast<int>(i % 4);
        const int row = static_cast<int>(i / 4);
        presets[i] = makeSpeedButton(controls::kPresets[i].name, controls::kPresets[i].caption,
                                     QRect(250 + column * 50, rowY[row], 48, 26));
    }
    // The members need kPresets to hold at least eight entries. More than eight would place
    // buttons on the protection rows.
    btn3 = presets[0];
    btn4 = presets[1];
    btn5 = presets[2];
    btn6 = presets[3];
    btn7 = presets[4];
    btn8 = presets[5];
    btn9 = presets[6];
    btn10 = presets[7];

    // The protection rows: level, Set, and the enable switch.
    struct ProtectionRow {
        // References to the member pointers, so that the loop below assigns the form's own
        // members.
        TFlatSpinEditFloat*& edit;
        QToolButton*& setButton;
        QLabel*& enableLabel;
        TStateImage*& enableSwitch;
        const char* names[4];
        const char* caption;
        const char* unit;
        double designMax;
        int y;
    };
    ProtectionRow rows[2] = {
        {edt3,
         SpeedButton3,
         Label1,
         img1,
         {"edt3", "SpeedButton3", "Label1", "img1"},
         "OVP:",
         "V",
         widgets::kVoltageEditDesignMax,
         rowY[2]},
        {edt4,
         SpeedButton4,
         Label2,
         img3,
         {"edt4", "SpeedButton4", "Label2", "img3"},
         "OCP:",
         "A",
         widgets::kCurrentEditDesignMax,
         rowY[3]},
    };
    for (ProtectionRow& row : rows) {
        makeLabel(row.caption, 4, row.y, 74, Qt::AlignRight);
        row.edit = makeEdit(row.names[0], row.designMax, row.y);
        makeLabel(row.unit, 174, row.y, 16, Qt::AlignLeft);
        row.setButton = makeSpeedButton(row.names[1], "Set", QRect(194, row.y, 48, 26));
        // The label is made with the text "Enable", then takes the row's own object name.
        row.enableLabel = makeLabel("Enable", 250, row.y, 60, Qt::AlignRight);
        row.enableLabel->setObjectName(row.names[2]);
        row.enableSwitch = new TStateImage(grp2);
        row.enableSwitch->setObjectName(row.names[3]);
        // State 1 is the switch's off picture and state 2 its on picture.
        row.enableSwitch->SetState1Picture(widgets::SlideSwitchPicture(false));
        row.enableSwitch->SetState2Picture(widgets::SlideSwitchPicture(true));
        row.enableSwitch->move(318, row.y);
        row.enableSwitch->setCursor(Qt::PointingHandCursor);
    }
}

void TForm1::CreateOutputGroup(QWidget* panel) {
    grp3 = new QGroupBox("Output", panel);
    grp3->setObjectName("grp3");  // in the window's font
    // 474 = 6 + 456 + 12. The group starts 6 pixels after grp2 and is 191 pixels wide.
    grp3->setGeometry(468, 126, kClientWidth - 474, 170);
    grp3->setEnabled(false);

    ildrctngl1 = new TiLedRectangle(grp3);
    ildrctngl1->setObjectName("ildrctngl1");
    // The lamp is centred: (191 − 49) / 2 = 71.
    ildrctngl1->setGeometry((grp3->width() - 49) / 2, 52, 49, 17);
    widgets::ConfigureOutputLamp(*ildrctngl1);

    img2 = new TStateImage(grp3);
    img2->setObjectName("img2");
    img2->SetState1Picture(widgets::RockerSwitchPicture(false));
    img2->SetState2Picture(widgets::RockerSwitchPicture(true));
    // Centring assumes the rocker picture is 48 pixels wide.
    img2->move((grp3->width() - 48) / 2, 92);
    img2->setCursor(Qt::PointingHandCursor);
}

void TForm1::CreateStatusBar() {
    stat1 = new TStatusBar(this);
    stat1->setObjectName("stat1");
    // The status bar sits at y 378, directly under the client panel's 302 pixels.
    stat1->setGeometry(0, kClientHeight - kStatusBarHeight, kClientWidth, kStatusBarHeight);
    widgets::ConfigureStatusPanels(*stat1);
}
