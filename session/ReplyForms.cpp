#include "session/ReplyForms.h"

#include <cmath>

#include "session/ReplyParsing.h"

namespace {

// SCPI's overload value is 9.9E+37 and its not-a-number 9.91E+37; a float parsed from either
// lands just above, never nearer without being one of them, so anything from 9.9E+37 up in
// size is taken as one of them.
constexpr double kScpiOverloadMagnitude = 9.9e37;

// Queries the panel never polls, answered with a text and with numbers.
constexpr CommandId kHotkeyQuery = 0x1401;   // :HOTK?
constexpr CommandId kCurrentQuery = 0x1E02;  // :CURR?
constexpr CommandId kVoltageQuery = 0x2502;  // :VOLT?

}  // namespace

ReplyForm ExpectedReplyForm(CommandId id) {
    switch (id) {
        case cmd::IdnQuery:
        case cmd::SystVersQuery:
        case kHotkeyQuery:
            return ReplyForm::TextLine;
        case cmd::ApplyQuery:
            return ReplyForm::SetPoints;
        case cmd::MeasCurrQuery:
        case cmd::MeasPowQuery:
        case cmd::MeasQuery:
        case cmd::CurrProtQuery:
        case cmd::CurrProtMaxQuery:
        case kCurrentQuery:
        case cmd::CurrMaxQuery:
        case cmd::VoltProtQuery:
        case cmd::VoltProtMaxQuery:
        case kVoltageQuery:
        case cmd::VoltMaxQuery:
        case cmd::CurrProt:  // recorded for the ":CURR:PROT?" read-back
        case cmd::VoltProt:  // recorded for the ":VOLT:PROT?" read-back
            return ReplyForm::Number;
        case cmd::OutpQuery:
        case cmd::CurrProtStatQuery:
        case cmd::CurrProtTripQuery:
        case cmd::VoltProtStatQuery:
        case cmd::VoltProtTripQuery:
        case cmd::VoltProtStat:  // recorded for the ":VOLT:PROT:STAT?" read-back
            return ReplyForm::Switch;
        case cmd::VoltRangQuery:
            return ReplyForm::Range;
        case cmd::StatOperQuery:
            return ReplyForm::OperStatus;
        case cmd::SystMemQuery:
            return ReplyForm::MemorySlot;
        default:
            return ReplyForm::Anything;
    }
}

std::optional<std::string_view> OneLineText(std::string_view reply) {
    if (reply.empty() || reply.back() != '\n') {
        return std::nullopt;
    }
    reply.remove_suffix(1);
    if (!reply.empty() && reply.back() == '\r') {
        reply.remove_suffix(1);
    }
    for (const char c : reply) {
        if (!IsPrintableAscii(c)) {
            return std::nullopt;
        }
    }
    return reply;
}

bool FitsReplyForm(std::string_view reply, ReplyForm form) {
    if (form == ReplyForm::Anything) {
        return true;
    }
    const auto text = OneLineText(reply);
    if (!text) {
        return false;
    }
    switch (form) {
        case ReplyForm::Anything:
            return true;
        case ReplyForm::TextLine:
            return !text->empty();
        case ReplyForm::Number:
            return ParseNumberReply(reply).has_value();
        case ReplyForm::Switch:
            return *text == "ON" || *text == "OFF";
        case ReplyForm::Range:
            return *text == "LOW" || *text == "HIGH";
        case ReplyForm::SetPoints:
            return ParseApplyReply(reply).has_value();
        case ReplyForm::OperStatus:
            return ParseOperationStatusReply(reply).has_value();
        case ReplyForm::MemorySlot:
            return ParseMemoryReply(reply).has_value();
    }
    return false;
}

bool IsPrintableAscii(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte <= 0x7E;
}

bool IsMeasuredValue(double value) {
    return std::isfinite(value) && std::fabs(value) < kScpiOverloadMagnitude;
}
