/*
 * Each operator action reads the controls it needs and queues a command through QueueUserCommand,
 * often with follow-up queries that read the changed state back. The setpoint action first checks
 * against the board's limits and returns a refusal text instead of queueing; the preset click
 * reuses it after setting one edit. The memory-slot actions take their slot number from the TForm6
 * dialog, and a recall queues a full read-back of the main window's state.
 */
#include "controls/OperatorActions.h"

#include <QLabel>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "controls/Presets.h"
#include "controls/Unit6.h"
#include "scpi/CommandId.h"
#include "scpi/NumberText.h"
#include "session/CommandQueue.h"
#include "session/DeviceLimits.h"
#include "session/Unit5.h"
#include "widgets/TFlatSpinEditFloat.h"
#include "widgets/TStateImage.h"
#include "widgets/TiIntegerOutput.h"
#include "widgets/TiLedRectangle.h"

namespace controls {
namespace {

QString OnOff(bool on) {
    return on ? "ON" : "OFF";
}

// The range change carries three follow-up queries, each given the same range word, so the maximum
// current, maximum voltage and applied setpoints are read back after the switch.
void QueueRange(const QString& word) {
    QueueUserCommand(
        cmd::VoltRang, word,
        {{cmd::CurrMaxQuery, word}, {cmd::VoltMaxQuery, word}, {cmd::ApplyQuery, word}});
}

}  // namespace

QString act_cmd_vol_change(const SessionControls& c) {
    const double voltage = c.edt1->Value();
    const double current = c.edt2->Value();
    // Without limits the setpoints are queued unchecked.
    if (c.limits != nullptr) {
        if (const std::optional<QString> breach = SetpointBreach(*c.limits, voltage, current)) {
            return RefusalText(*breach);
        }
    }
    // Both values travel as one argument, the voltage's NumberText, a comma, then the current's.
    QueueUserCommand(cmd::Apply, NumberText(voltage) + "," + NumberText(current));
    return {};
}

QString PresetClick(const SessionControls& c, int index) {
    // index must lie within kPresets; it is not checked here.
    const Preset& preset = kPresets[static_cast<std::size_t>(index)];
    TFlatSpinEditFloat* edit = preset.setpoint == PresetSetpoint::Voltage ? c.edt1 : c.edt2;
    // Checked as the edit would send it (clamped to its maximum); a refused preset leaves
    // the edit showing what it showed.
    const QString before = edit->Text();
    // The value goes into the edit first because act_cmd_vol_change reads both edits.
    edit->SetValue(preset.value);
    QString refusal = act_cmd_vol_change(c);
    if (!refusal.isEmpty()) {
        edit->SetText(before);
    }
    return refusal;
}

void EditKeyPress(TFlatSpinEditFloat* edit, char& key) {
    if (key != '.') {
        return;
    }
    // Only the first 15 characters are searched for an existing dot; setting key to 0 swallows the
    // keystroke.
    if (edit->Text().left(15).contains('.')) {
        key = 0;
    }
}

void act_cmd_ovp_en(const SessionControls& c) {
    // Any picture state other than kSwitchPictureOn sends OFF.
    QueueUserCommand(cmd::VoltProtStat, OnOff(c.img1->ShowState() == kSwitchPictureOn));
}

void act_cmd_ocp_en(const SessionControls& c) {
    QueueUserCommand(cmd::CurrProtStat, OnOff(c.img3->ShowState() == kSwitchPictureOn));
}

void act_cmd_ovp_v(const SessionControls& c) {
    // The follow-up query, with argument "0", reads the protection level back.
    QueueUserCommand(cmd::VoltProt, NumberText(c.edt3->Value()), {{cmd::VoltProtQuery, "0"}});
}

void act_cmd_ocp_i(const SessionControls& c) {
    QueueUserCommand(cmd::CurrProt, NumberText(c.edt4->Value()), {{cmd::CurrProtQuery, "0"}});
}

void act_cmd_ovp_clear() {
    QueueUserCommand(cmd::VoltProtClear, QString());
}

void act_cmd_ocp_clear() {
    QueueUserCommand(cmd::CurrProtClear, QString());
}

void act_cmd_outp(const SessionControls& c) {
    QueueUserCommand(cmd::Outp, OnOff(c.ildrctngl1->Active()));
}

void act_cmd_rang_low() {
    QueueRange("LOW");
}

void act_cmd_rang_high() {
    QueueRange("High");
}

void act_cmd_recall(TForm6& dialog) {
    dialog.Open(kSlotDialogRecall, "Load File Selection");
}

void act_cmd_save(TForm6& dialog) {
    dialog.Open(kSlotDialogSave, "Save File Selection");
}

void act_cmd_recall_do(const SessionControls& c, const TForm6& dialog) {
    // A recall changes everything the main window shows: read the state back.
    const QString zero = "0";
    const std::vector<std::pair<int, QString>> readBack = {
        {cmd::OutpQuery, zero},         {cmd::ApplyQuery, zero},
        {cmd::MeasQuery, zero},         {cmd::VoltProtQuery, zero},
        {cmd::VoltProtStatQuery, zero}, {cmd::VoltProtTripQuery, zero},
        {cmd::MeasCurrQuery, zero},     {cmd::CurrProtQuery, zero},
        {cmd::CurrProtStatQuery, zero}, {cmd::CurrProtTripQuery, zero},
        {cmd::VoltRangQuery, zero},     {cmd::CurrMaxQuery, zero},
        {cmd::CurrProtMaxQuery, zero},  {cmd::VoltMaxQuery, zero},
        {cmd::VoltProtMaxQuery, zero}};
    const bool appended =
        QueueUserCommand(cmd::Recall, QString::number(dialog.iIntegerOutput1->Value()), readBack);
    // The busy dialog is shown only when the recall was actually appended and a Form5 exists.
    if (appended && c.Form5 != nullptr) {
        c.Form5->Label3->setText(".");
        c.Form5->show();
    }
}

void act_cmd_save_do(const TForm6& dialog) {
    QueueUserCommand(cmd::Save, QString::number(dialog.iIntegerOutput1->Value()));
}

}  // namespace controls
