/*
 * A fixed-size dialog with five drop-down lists (port, baud rate, parity, data bits, stop bits)
 * that edits a TComm. Each show that the program itself triggers refills the port list, selects
 * the component's settings and writes the selection straight back. Yes writes the lists to the
 * component again and accepts; No reselects from the component and rejects. The lists for parity,
 * data bits and stop bits are matched to the component by index, so their order must follow the
 * enums' ordinals.
 */
#include "serial/Com_config.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "platform/SerialPortList.h"
#include "serial/TComm.h"
#include "widgets/PixelFont.h"

// Starts null; this file never assigns it.
TForm3* Form3 = nullptr;

namespace {

constexpr int kDefaultBaudIndex = 6;      // "9600"
constexpr int kDefaultByteSizeIndex = 3;  // 8 data bits

const QStringList kBaudRates = {"110",   "300",   "600",    "1200",   "2400",
                                "4800",  "9600",  "14400",  "19200",  "38400",
                                "56000", "57600", "115200", "128000", "256000"};

// Selects the index of the first entry that matches, or the default.
void SelectFirstMatch(QComboBox* list, const std::function<bool(int)>& matches, int fallback) {
    for (int i = 0; i < list->count(); ++i) {
        if (matches(i)) {
            list->setCurrentIndex(i);
            return;
        }
    }
    // If the fallback is beyond the list, e.g. 0 on an empty port list, nothing is selected.
    list->setCurrentIndex(fallback < list->count() ? fallback : -1);
}

}  // namespace

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setObjectName("Form3");
    setWindowTitle("RS232 Config");
    setFixedSize(329, 206);
    setFont(widgets::PixelFont(11));
    // The default source of port names; the owner may replace it before the dialog is shown.
    ListPorts = ListSerialPorts;

    grp1 = new QGroupBox(this);
    grp1->setObjectName("grp1");
    grp1->setGeometry(8, 8, 313, 153);

    auto makeLabel = [this](const char* name, const QString& text, QRect geometry) {
        auto* label = new QLabel(text, grp1);
        label->setObjectName(name);
        label->setFont(widgets::PixelFont(16));
        label->setGeometry(geometry);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    lbl1 = makeLabel("lbl1", "CommName:", QRect(20, 16, 112, 20));
    lbl2 = makeLabel("lbl2", "BaudRate:", QRect(35, 41, 97, 20));
    lbl3 = makeLabel("lbl3", "Parity:", QRect(69, 67, 63, 20));
    lbl4 = makeLabel("lbl4", "ByteSize:", QRect(45, 92, 87, 20));
    lbl5 = makeLabel("lbl5", "StopBits:", QRect(47, 117, 85, 20));

    auto makeList = [this](const char* name, const QStringList& entries, int selected, int top) {
        auto* list = new QComboBox(grp1);
        list->setObjectName(name);
        list->setEditable(false);
        list->addItems(entries);
        list->setCurrentIndex(selected);
        list->setGeometry(136, top, 97, 21);
        return list;
    };
    // The port list starts empty; FormCreate fills it below.
    cbb1 = makeList("cbb1", {}, -1, 16);
    cbb2 = makeList("cbb2", kBaudRates, kDefaultBaudIndex, 41);
    // The index is cast straight to TParity in ApplyToComponent and compared with it in
    // SelectFromComponent, so this order is the enum's.
    cbb3 = makeList("cbb3", {"None", "Odd", "Even", "Mark", "Space"}, 0, 66);
    cbb4 = makeList("cbb4", {"5", "6", "7", "8"}, kDefaultByteSizeIndex, 91);
    cbb5 = makeList("cbb5", {"1", "1.5", "2"}, 0, 116);

    btn2 = new QPushButton("Yes", this);
    btn2->setObjectName("btn2");
    btn2->setGeometry(160, 168, 75, 25);
    btn2->setAutoDefault(false);
    btn1 = new QPushButton("No", this);
    btn1->setObjectName("btn1");
    btn1->setGeometry(248, 168, 75, 25);
    btn1->setAutoDefault(false);
    connect(btn2, &QPushButton::clicked, this, &TForm3::btn2Click);
    connect(btn1, &QPushButton::clicked, this, &TForm3::btn1Click);

    // Fills the port list at construction and selects the first port, before any component is set.
    FormCreate();
}

void TForm3::FillPortList() {
    QStringList ports;
    // An empty ListPorts is allowed and offers no system ports.
    if (ListPorts) {
        ListPorts(ports);
    }
    // The component's own port stays on offer while its device is there, even when the
    // system does not report it (a port given on the command line: a pseudo-terminal, a
    // stable by-id name): otherwise opening the dialog would replace it by the first port.
    if (comm_ != nullptr) {
        AddPortInUse(ports, QString::fromStdString(comm_->CommName()));
    }
    // Clearing drops the current selection; every caller selects again afterwards.
    cbb1->clear();
    cbb1->addItems(ports);
    // Stable names are long: the drop-down shows them whole, beyond the list's own width.
    cbb1->view()->setMinimumWidth(cbb1->view()->sizeHintForColumn(0) +
                                  cbb1->view()->frameWidth() * 2);
}

void TForm3::FormCreate() {
    FillPortList();
    cbb1->setCurrentIndex(cbb1->count() > 0 ? 0 : -1);
}

void TForm3::FormShow() {
    // If the component's port is not in the list, the fallback selects the first entry, and
    // ApplyToComponent then writes that port into the component.
    FillPortList();
    SelectFromComponent();
    ApplyToComponent();
}

void TForm3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Once per opening: the window system's own show events (restoring the minimised
    // dialog) must not rebuild the lists under the operator's unconfirmed choices.
    if (!event->spontaneous()) {
        FormShow();
    }
}

int TForm3::ShowModalOver(const QWidget* owner) {
    if (owner != nullptr) {
        move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    // Returns exec's result: accepted after Yes, rejected after No or closing.
    return exec();
}

void TForm3::SelectFromComponent() {
    if (comm_ == nullptr) {
        return;
    }
    const QString name = QString::fromStdString(comm_->CommName());
    // Port names are matched as text and baud rates as numbers; each list falls back to its
    // default when nothing matches.
    SelectFirstMatch(
        cbb1, [&](int i) { return cbb1->itemText(i) == name; }, 0);
    SelectFirstMatch(
        cbb2,
        [&](int i) {
            bool ok = false;
            const uint rate = cbb2->itemText(i).toUInt(&ok);
            return ok && rate == comm_->BaudRate();
        },
        kDefaultBaudIndex);
    SelectFirstMatch(
        cbb3, [&](int i) { return i == static_cast<int>(comm_->Parity()); }, 0);
    SelectFirstMatch(
        cbb4, [&](int i) { return i == static_cast<int>(comm_->ByteSize()); },
        kDefaultByteSizeIndex);
    SelectFirstMatch(
        cbb5, [&](int i) { return i == static_cast<int>(comm_->StopBits()); }, 0);
}

void TForm3::ApplyToComponent() {
    if (comm_ == nullptr) {
        return;
    }
    // With no port selected, the component gets an empty name.
    comm_->SetCommName(cbb1->currentIndex() >= 0 ? cbb1->currentText().toStdString()
                                                 : std::string());
    comm_->SetBaudRate(cbb2->currentText().toUInt());
    comm_->SetParity(static_cast<TParity>(cbb3->currentIndex()));
    comm_->SetByteSize(static_cast<TByteSize>(cbb4->currentIndex()));
    comm_->SetStopBits(static_cast<TStopBits>(cbb5->currentIndex()));
}

void TForm3::btn2Click() {
    ApplyToComponent();
    accept();
}

void TForm3::btn1Click() {
    // Reselects from the component, which already holds what was written when the dialog opened.
    SelectFromComponent();
    reject();
}
