#pragma once
// What a reply must look like to be read as the answer to its command: the instrument
// answers each query with one line of printable text in a form that the query fixes (a
// number, ON or OFF, LOW or HIGH, two numbers...). A reply in any other form (garbled,
// doubled, cut short, a foreign device's text) is unreadable and changes nothing on screen.
// Pure functions, tested as tables.

#include <optional>
#include <string_view>

#include "scpi/CommandId.h"

enum class ReplyForm {
    Anything,    // a command that expects no reply: a stray line only moves the scheduler on
    TextLine,    // one line of printable text: the identification, the SCPI version
    Number,      // one decimal number
    Switch,      // ON or OFF
    Range,       // LOW or HIGH
    SetPoints,   // two comma-separated numbers: voltage, current
    OperStatus,  // the operation status register as an integer
    MemorySlot,  // a memory slot number
};

// The form of the reply to the command recorded under id.
ReplyForm ExpectedReplyForm(CommandId id);

// The text of a reply that is exactly one line: printable ASCII (blanks included) ended by
// a line feed, optionally after a carriage return. Empty when anything else is in it: no line
// end (the rest is still on its way), a second line, a control or non-ASCII byte.
std::optional<std::string_view> OneLineText(std::string_view reply);

// True when reply is one line in the given form.
bool FitsReplyForm(std::string_view reply, ReplyForm form);

// Printable ASCII, the blank included: what the instrument's lines are made of.
bool IsPrintableAscii(char c);

// The values with which SCPI instruments say that a measurement could not be made: 9.9E+37
// for an overload (either sign) and 9.91E+37 for not-a-number. They, and anything not
// finite, are shown as the instrument sent them but are not measured values. The one rule
// for every reader of samples.
bool IsMeasuredValue(double value);
