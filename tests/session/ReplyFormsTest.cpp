#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scpi/CommandId.h"
#include "session/ReplyForms.h"

namespace {

struct FormCase {
    CommandId id;
    std::string reply;
    bool fits;
};

// A reply counts only in the form its query expects: what a garbled line, a doubled answer,
// a cut-off reply or a foreign device's text looks like under each kind of query.
TEST(ReplyForms, EachQueryReadsOnlyItsOwnForm) {
    const FormCase cases[] = {
        {cmd::MeasQuery, "12.345\n", true},
        {cmd::MeasQuery, "9.91E+37\n", true},  // the instrument's not-a-number is its answer
        {cmd::MeasQuery, "12.345\r\n", true},
        {cmd::MeasQuery, "12.345", false},  // the line is not complete
        {cmd::MeasQuery, "nan\n", false},
        {cmd::MeasQuery, "0,678\n", false},
        {cmd::MeasQuery, "1e400\n", false},  // beyond any float
        {cmd::MeasQuery, "12.3\n12.3\n", false},
        {cmd::OutpQuery, "ON\n", true},
        {cmd::OutpQuery, "OFF\n", true},
        {cmd::OutpQuery, "on\n", false},
        {cmd::OutpQuery, "1\n", false},
        {cmd::OutpQuery, "$GPGSV,3,1,11,03*74\n", false},
        {cmd::CurrProtTripQuery, "OFF\n", true},
        {cmd::VoltProtStatQuery, "ON\n", true},
        {cmd::VoltProtStat, "OFF\n", true},  // the read-back after the setting
        {cmd::VoltRangQuery, "LOW\n", true},
        {cmd::VoltRangQuery, "HIGH\n", true},
        {cmd::VoltRangQuery, "LOW\nLOW\n", false},
        {cmd::VoltRangQuery, "MID\n", false},
        {cmd::IdnQuery, "PSU,X1,0001,1.0\n", true},
        {cmd::IdnQuery, "\n", false},
        {cmd::IdnQuery, "PSU\x01X1\n", false},
        {cmd::SystVersQuery, "1999\xB5\n", false},
        {cmd::ApplyQuery, "5.000,1.000\n", true},
        {cmd::ApplyQuery, "5.000\n", false},
        {cmd::StatOperQuery, "+3\n", true},
        {cmd::SystMemQuery, "3\n", true},
        {cmd::SystMemQuery, "x\n", false},
        {cmd::CurrProt, "2.5\n", true},  // the read-back after the setting
        {cmd::CurrProt, "ON\n", false},
        {cmd::Cls, "\x80 anything", true},  // expects no reply: a stray line moves on
    };
    for (const FormCase& c : cases) {
        EXPECT_EQ(FitsReplyForm(c.reply, ExpectedReplyForm(c.id)), c.fits)
            << std::hex << c.id << " " << testing::PrintToString(c.reply);
    }
}

TEST(ReplyForms, OverloadAndNotANumberAreNotMeasuredValues) {
    struct Case {
        double value;
        bool measured;
    };
    const Case cases[] = {
        {0, true},
        {-3.5, true},
        {36.0, true},
        {9.8e37, true},
        {9.9e37, false},
        {static_cast<double>(9.9e37f), false},  // as a float reply reads it
        {static_cast<double>(9.91e37f), false},
        {-9.9e37, false},
        {HUGE_VAL, false},
        {-HUGE_VAL, false},
        {NAN, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsMeasuredValue(c.value), c.measured) << c.value;
    }
}

}  // namespace
