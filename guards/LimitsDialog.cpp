/*
 * Edits the session's DeviceLimits. ShowSettings copies the limits in force into two check boxes
 * and two spin boxes. OK builds a new DeviceLimits from the checked boxes and passes it to
 * Session::SetLimits. The "in force" line follows the session's limitsChanged signal. An unchecked
 * box leaves that limit unset, and its spin box is disabled but keeps its value.
 */
#include "guards/LimitsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "session/Session.h"

namespace guards {

namespace {

// Wide enough for any bench supply's ranges; the instrument's own maxima still apply.
constexpr double kHighestVoltage = 1000;
constexpr double kHighestCurrent = 100;

// Three decimals give steps of 1 mV and 1 mA. The range starts at 0, so a negative level cannot be
// entered.
QDoubleSpinBox* LevelBox(double highest, const QString& unit, QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setDecimals(3);
    box->setRange(0, highest);
    box->setSuffix(QStringLiteral(" ") + unit);
    return box;
}

}  // namespace

LimitsDialog::LimitsDialog(Session& session, QWidget* parent)
    : QDialog(parent),
      voltageOn(new QCheckBox(QStringLiteral("Highest voltage"), this)),
      voltage(LevelBox(kHighestVoltage, QStringLiteral("V"), this)),
      currentOn(new QCheckBox(QStringLiteral("Highest current"), this)),
      current(LevelBox(kHighestCurrent, QStringLiteral("A"), this)),
      inForce(new QLabel(this)),
      session_(session) {
    setWindowTitle(QStringLiteral("Limits for the board"));
    auto* explanation = new QLabel(
        QStringLiteral("Settings above these are refused, whoever asks: the Set button, the "
                       "presets, a sequence, a script."),
        this);
    explanation->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow(voltageOn, voltage);
    form->addRow(currentOn, current);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addLayout(form);
    layout->addWidget(inForce);
    layout->addWidget(buttons);
    // Each spin box is enabled only while its check box is checked.
    connect(voltageOn, &QCheckBox::toggled, voltage, &QWidget::setEnabled);
    connect(currentOn, &QCheckBox::toggled, current, &QWidget::setEnabled);
    // There is no error path here: the spin boxes already hold values within their ranges.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Apply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(&session, &Session::limitsChanged, this, &LimitsDialog::ShowInForce);
    // Filled now, so the line is not empty before the first limitsChanged arrives.
    ShowInForce();
}

void LimitsDialog::ShowSettings() {
    const DeviceLimits& limits = session_.Limits();
    voltageOn->setChecked(limits.voltage.has_value());
    voltage->setEnabled(limits.voltage.has_value());
    // value_or keeps the box's last value when the limit is off. Example: a 30 V limit was turned
    // off; the box still shows 30 V, so checking it again offers 30 V rather than 0.
    voltage->setValue(limits.voltage.value_or(voltage->value()));
    currentOn->setChecked(limits.current.has_value());
    current->setEnabled(limits.current.has_value());
    current->setValue(limits.current.value_or(current->value()));
    ShowInForce();
    show();
    raise();
    activateWindow();
}

void LimitsDialog::Apply() {
    // Starts from an empty DeviceLimits, so an unchecked limit comes out unset rather than at its
    // old value.
    DeviceLimits limits;
    if (voltageOn->isChecked()) {
        limits.voltage = voltage->value();
    }
    if (currentOn->isChecked()) {
        limits.current = current->value();
    }
    session_.SetLimits(limits);
}

void LimitsDialog::ShowInForce() {
    // Reads the session's limits rather than the boxes, so the line shows what applies even while
    // the boxes hold edits that were not applied.
    inForce->setText(QStringLiteral("Limits in force: ") + LimitsText(session_.Limits()));
}

}  // namespace guards
