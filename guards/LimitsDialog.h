#pragma once
// Where the operator sets the board's limits: a highest voltage and a highest current, each
// on or off, and the limits in force in words. Apply hands them to the session, which holds
// the one copy every origin is checked against.

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class Session;

namespace guards {

class LimitsDialog : public QDialog {
    Q_OBJECT

  public:
    // session must outlive this dialog.
    explicit LimitsDialog(Session& session, QWidget* parent = nullptr);

    // Shows the session's limits in the fields, then the dialog.
    void ShowSettings();
    // The fields as limits for the session.
    void Apply();

    QCheckBox* voltageOn;
    QDoubleSpinBox* voltage;
    QCheckBox* currentOn;
    QDoubleSpinBox* current;
    QLabel* inForce;  // "Limits in force: 5 V, 1 A"

  private:
    void ShowInForce();

    Session& session_;
};

}  // namespace guards
