/*
 * Holds each read-out's readability, the text of its last unreadable reply and whether the link is
 * live. Each mutator ends in Apply, which pushes this state to the widgets in SessionControls.
 * Array indices follow the Readout order Voltage, Current, Power. ReplyForDisplay escapes a reply
 * for the tool tip.
 */
#include "session/IndicatorLighting.h"

#include "session/ReplyForms.h"
#include "session/SessionControls.h"
#include "widgets/TiLedRectangle.h"
#include "widgets/TiSevenSegmentAnalog.h"

namespace {

constexpr std::size_t kShownReplyBytes = 40;

std::size_t IndexOf(Readout readout) {
    // Relies on Voltage, Current and Power being 0, 1 and 2, the order of readable_,
    // unreadableText_ and the read-outs in Apply.
    return static_cast<std::size_t>(readout);
}

}  // namespace

QString ReplyForDisplay(std::string_view reply) {
    QString text;
    for (std::size_t i = 0; i < reply.size() && i < kShownReplyBytes; ++i) {
        const auto byte = static_cast<unsigned char>(reply[i]);
        if (byte == '\n') {
            text += QStringLiteral("\\n");
        } else if (byte == '\r') {
            text += QStringLiteral("\\r");
        } else if (IsPrintableAscii(reply[i])) {
            text += QLatin1Char(static_cast<char>(byte));
        } else {
            // Byte 0x07 gives "\x07": width 2, base 16, padded with '0'.
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
        }
    }
    // Only when bytes were cut off; a reply of exactly 40 bytes gets no "...".
    if (reply.size() > kShownReplyBytes) {
        text += QStringLiteral("...");
    }
    return text;
}

void IndicatorLighting::Reset() {
    readable_.fill(true);
    for (QString& text : unreadableText_) {
        text.clear();
    }
    Apply();
}

void IndicatorLighting::SetLinkLive(bool live) {
    linkLive_ = live;
    Apply();
}

void IndicatorLighting::ReadoutReplied(Readout readout, bool readable, std::string_view reply) {
    const std::size_t i = IndexOf(readout);
    readable_[i] = readable;
    // A readable reply clears the text, so the tool tip empties.
    unreadableText_[i] = readable ? QString() : ReplyForDisplay(reply);
    Apply();
}

bool IndicatorLighting::ReadoutLit(Readout readout) const {
    return linkLive_ && readable_[IndexOf(readout)];
}

void IndicatorLighting::Apply() {
    // Same order as Readout: the voltage, current and power read-outs the dispatcher fills.
    const std::array<TiSevenSegmentAnalog*, 3> readouts{
        controls_.isvnsgmntnlg1, controls_.isvnsgmntnlg2, controls_.iSevenSegmentAnalog1};
    for (std::size_t i = 0; i < readouts.size(); ++i) {
        if (readouts[i] == nullptr) {
            continue;
        }
        readouts[i]->SetPowerOff(!(linkLive_ && readable_[i]));
        // The tool tip follows readability alone, so it stays while the link is down.
        readouts[i]->setToolTip(readable_[i]
                                    ? QString()
                                    : QStringLiteral("Not readable: the instrument answered \"%1\"")
                                          .arg(unreadableText_[i]));
    }
    for (TiLedRectangle* lamp :
         {controls_.ildrctngl1, controls_.iLedRectangle1, controls_.iLedRectangle2}) {
        if (lamp != nullptr) {
            // Lamps are dimmed by the link alone, never by a reply's readability.
            lamp->SetDimmed(!linkLive_);
        }
    }
}
