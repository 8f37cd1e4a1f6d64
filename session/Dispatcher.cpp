#include "session/Dispatcher.h"

#include <QAction>
#include <QColor>
#include <QLabel>
#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/Clock.h"
#include "scpi/CommandCatalogue.h"
#include "scpi/Scpi.h"
#include "serial/TComm.h"
#include "session/CommandQueue.h"
#include "session/IndicatorLighting.h"
#include "session/InstrumentState.h"
#include "session/LinkHealth.h"
#include "session/MeasurementSamples.h"
#include "session/PictureIndices.h"
#include "session/ReplyAttribution.h"
#include "session/ReplyForms.h"
#include "session/ReplyParsing.h"
#include "session/ReportedLevel.h"
#include "session/Scheduler.h"
#include "session/SessionEvents.h"
#include "session/SessionState.h"
#include "widgets/PanelLamps.h"
#include "widgets/StatusPanels.h"
#include "widgets/TFlatSpinEditFloat.h"
#include "widgets/TStateImage.h"
#include "widgets/TStatusBar.h"
#include "widgets/TToolImageButton.h"
#include "widgets/TiIntegerOutput.h"
#include "widgets/TiLedRectangle.h"
#include "widgets/TiSevenSegmentAnalog.h"

namespace {

// The instrument gets a moment after its answer before the tick this reply runs may send it
// the next line.
constexpr std::uint32_t kPauseAfterReplyMs = 10;

using samples::Quantity;
using samples::SampleTime;

// The reply in its form is known to parse: the form check came first.
double NumberOf(std::string_view reply) {
    return static_cast<double>(ParseNumberReply(reply).value_or(0));
}

bool IsOn(std::string_view reply) {
    return OneLineText(reply) == std::string_view("ON");
}

void PublishSample(const SessionControls& c, Quantity quantity, double value) {
    if (c.samples != nullptr) {
        c.samples->Publish(quantity, value);
    }
}

// A read-out shows whatever number came, an overload's arrows included; only a measured value
// goes into the history and the snapshot.
void ShowMeasurement(const SessionControls& c, TiSevenSegmentAnalog* readout, Quantity quantity,
                     double value, std::optional<MeasuredValue>& mirrored) {
    readout->SetValue(value);
    if (IsMeasuredValue(value)) {
        PublishSample(c, quantity, value);
        mirrored = MeasuredValue{value, c.samples != nullptr ? c.samples->Now() : SampleTime{}};
    } else {
        mirrored.reset();
    }
}

// The polling list's last command ends a cycle; nullopt without a list.
std::optional<CommandId> LastPollCommand() {
    if (!PollList || PollList->isEmpty()) {
        return std::nullopt;
    }
    return QueueEntryId(PollList->last());
}

std::optional<Readout> ReadoutOf(CommandId id) {
    switch (id) {
        case cmd::MeasQuery:
            return Readout::Voltage;
        case cmd::MeasCurrQuery:
            return Readout::Current;
        case cmd::MeasPowQuery:
            return Readout::Power;
        default:
            return std::nullopt;
    }
}

void ShowTrip(TiLedRectangle* lamp, bool tripped) {
    lamp->SetActiveColor(
        QColor::fromRgb(tripped ? widgets::kTripLampTrippedColour : widgets::kTripLampIdleColour));
    lamp->SetActive(tripped);
}

void ShowLimitsCaption(const SessionControls& c) {
    c.mainWindow->setWindowTitle(LimitsCaption(c.edt1->MaxValue(), c.edt2->MaxValue()));
}

QString WithoutLineEnd(const QString& replyText) {
    QString text = replyText;
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) {
        text.chop(1);
    }
    return text;
}

// Updates the targets of id, and their mirror in the snapshot, from a reply in the form id
// expects.
void ApplyReadableReply(const SessionControls& c, CommandId id, std::string_view reply,
                        const QString& replyText) {
    InstrumentState unmirrored;
    InstrumentState& state = c.instrument != nullptr ? *c.instrument : unmirrored;
    switch (id) {
        case cmd::IdnQuery:
            c.stat1->SetPanelText(widgets::kDevicePanel,
                                  QStringLiteral("Device Version:") + replyText);
            c.Form2_Label3->setText(replyText);
            state.identification = replyText;
            break;
        case cmd::ApplyQuery:
            if (const auto setPoints = ParseApplyReply(reply)) {
                ShowReportedLevel(*c.edt1, setPoints->voltage);
                ShowReportedLevel(*c.edt2, setPoints->current);
                PublishSample(c, Quantity::VoltageSetpoint, setPoints->voltage);
                PublishSample(c, Quantity::CurrentSetpoint, setPoints->current);
                state.voltageSetpoint = setPoints->voltage;
                state.currentSetpoint = setPoints->current;
            }
            break;
        case cmd::MeasCurrQuery:
            ShowMeasurement(c, c.isvnsgmntnlg2, Quantity::Current, NumberOf(reply), state.current);
            break;
        case cmd::MeasPowQuery:
            ShowMeasurement(c, c.iSevenSegmentAnalog1, Quantity::Power, NumberOf(reply),
                            state.power);
            break;
        case cmd::MeasQuery:
            ShowMeasurement(c, c.isvnsgmntnlg1, Quantity::Voltage, NumberOf(reply), state.voltage);
            break;
        case cmd::OutpQuery: {
            const bool on = IsOn(reply);
            PublishSample(c, Quantity::OutputOn, on ? 1 : 0);
            c.ildrctngl1->SetActive(on);
            c.img2->SetShowState(on ? kSwitchPictureOn : kSwitchPictureOff);
            state.outputOn = on;
            break;
        }
        case cmd::CurrProtStatQuery:
            c.img3->SetShowState(IsOn(reply) ? kSwitchPictureOn : kSwitchPictureOff);
            state.ocpEnabled = IsOn(reply);
            break;
        case cmd::CurrProtTripQuery:
            ShowTrip(c.iLedRectangle2, IsOn(reply));
            PublishSample(c, Quantity::OcpTripped, IsOn(reply) ? 1 : 0);
            state.ocpTripped = IsOn(reply);
            break;
        case cmd::CurrProtQuery:
            ShowReportedLevel(*c.edt4, NumberOf(reply));
            state.ocpLevel = NumberOf(reply);
            break;
        case cmd::CurrProtMaxQuery:
            ShowReportedMaximum(*c.edt4, NumberOf(reply));
            state.ocpMaximum = NumberOf(reply);
            break;
        case cmd::CurrMaxQuery:
            ShowReportedMaximum(*c.edt2, NumberOf(reply));
            ShowLimitsCaption(c);
            state.currentMaximum = NumberOf(reply);
            break;
        case cmd::VoltProtStatQuery:
            c.img1->SetShowState(IsOn(reply) ? kSwitchPictureOn : kSwitchPictureOff);
            state.ovpEnabled = IsOn(reply);
            break;
        case cmd::VoltProtTripQuery:
            ShowTrip(c.iLedRectangle1, IsOn(reply));
            PublishSample(c, Quantity::OvpTripped, IsOn(reply) ? 1 : 0);
            state.ovpTripped = IsOn(reply);
            break;
        case cmd::VoltProtQuery:
            ShowReportedLevel(*c.edt3, NumberOf(reply));
            state.ovpLevel = NumberOf(reply);
            break;
        case cmd::VoltProtMaxQuery:
            ShowReportedMaximum(*c.edt3, NumberOf(reply));
            state.ovpMaximum = NumberOf(reply);
            break;
        case cmd::VoltRangQuery:
            c.stat1->SetPanelText(widgets::kRangePanel, QStringLiteral("Range: ") + replyText);
            c.btn20->SetImageIndex(IsLowRangeReply(reply) ? pictures::kToolbarWordHigh
                                                          : pictures::kToolbarWordLow);
            c.btn20->setVisible(true);
            state.range = WithoutLineEnd(replyText);
            break;
        case cmd::VoltMaxQuery:
            ShowReportedMaximum(*c.edt1, NumberOf(reply));
            ShowLimitsCaption(c);
            state.voltageMaximum = NumberOf(reply);
            break;
        case cmd::StatOperQuery:
            if (const auto status = ParseOperationStatusReply(reply)) {
                const bool ovp = (*status & kOperStatusOvpTripped) != 0;
                const bool ocp = (*status & kOperStatusOcpTripped) != 0;
                ShowTrip(c.iLedRectangle1, ovp);
                ShowTrip(c.iLedRectangle2, ocp);
                PublishSample(c, Quantity::OvpTripped, ovp ? 1 : 0);
                PublishSample(c, Quantity::OcpTripped, ocp ? 1 : 0);
                state.ovpTripped = ovp;
                state.ocpTripped = ocp;
            }
            break;
        case cmd::SystMemQuery:
            if (const auto slot = ParseMemoryReply(reply)) {
                c.Form6_iIntegerOutput1->SetValue(*slot);
                state.memorySlot = *slot;
            }
            break;
        case cmd::SystVersQuery:
            c.stat1->SetPanelText(widgets::kScpiPanel, QStringLiteral("SCPI Version ") + replyText);
            c.Form2_Label4->setText(replyText);
            state.scpiVersion = replyText;
            break;
        default:
            break;  // the reply only moves the scheduler on
    }
}

// Returns how the reply was read, for the link's health. A reply not in the form its command
// expects changes nothing on screen: a garbled or doubled text is not the instrument's.
ReplyReading ApplyReply(const SessionControls& c, CommandId id, std::string_view reply,
                        const QString& replyText) {
    const bool readable = FitsReplyForm(reply, ExpectedReplyForm(id));
    if (const auto readout = ReadoutOf(id); readout && c.indicatorLighting != nullptr) {
        c.indicatorLighting->ReadoutReplied(*readout, readable, reply);
    }
    if (readable) {
        ApplyReadableReply(c, id, reply, replyText);
    }
    const ReplyReading reading = readable ? ReplyReading::Readable : ReplyReading::Unreadable;
    if (c.events != nullptr) {
        c.events->ReplyApplied(id, reading, reply);
    }
    // The reply to the polling list's last command ends a polling cycle whether or not it
    // could be read, so the cycle's other measurements are not lost with it.
    if (id == LastPollCommand()) {
        if (c.samples != nullptr) {
            c.samples->CycleComplete();
        }
        if (c.events != nullptr) {
            c.events->PollingCycleComplete();
        }
    }
    return reading;
}

}  // namespace

void DispatchReply(const SessionControls& controls, const char* bytes, std::uint16_t count) {
    const std::string_view reply(bytes, std::min<std::size_t>(count, kMaxReplyBytes));
    // Data that came faster than it could be read was thrown away before this event: what
    // is left of the instrument's lines is no reading either.
    if (controls.linkHealth != nullptr && controls.cm1 != nullptr) {
        controls.linkHealth->NoteDiscardedReceives(controls.cm1->ReceiveEventsDropped());
    }
    // A reply to a query that the next command already overtook answers no question on screen
    // now: it is dropped, and the command in flight keeps its timer and its own reply.
    if (controls.replyAttribution != nullptr && SessionListsExist()) {
        const ReplyOwner owner =
            controls.replyAttribution->Attribute(reply, platform::GetTickCount());
        if (owner != ReplyOwner::InFlight) {
            if (controls.linkHealth != nullptr) {
                // The rest of a cut reply is no reading either: a line that never ends, as
                // from a foreign device, makes the link unreadable.
                if (owner == ReplyOwner::Overtaken) {
                    controls.linkHealth->LateReplyDropped();
                } else {
                    controls.linkHealth->ReplyReceived(reply, ReplyReading::Unreadable);
                }
            }
            return;
        }
    }
    DisarmCmdTimer(controls);
    // A receive event queued before the main window closed finds no session to update.
    if (!SessionListsExist()) {
        return;
    }
    const CommandId id = CurrentCommand.id;
    if (!IsCatalogued(id)) {
        return;
    }
    CurrentCommand.awaitReply = 0;
    const ReplyReading reading =
        ApplyReply(controls, id, reply,
                   QString::fromLatin1(reply.data(), static_cast<qsizetype>(reply.size())));
    if (controls.linkHealth != nullptr) {
        controls.linkHealth->ReplyReceived(reply, reading);
    }
    platform::Sleep(kPauseAfterReplyMs);
    controls.act_cmd_timer->trigger();
    // The last synchronisation reply confirms the link, after the tick it ran.
    if (id == cmd::VoltProtMaxQuery && LinkConfirmed == 0) {
        controls.act_connect_ok->trigger();
        LinkConfirmed = 1;
        if (controls.events != nullptr) {
            controls.events->LinkConfirmedNow();
        }
    }
}
