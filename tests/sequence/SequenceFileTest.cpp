/*
 * Tests reading and writing sequence files: option lines for repeat and end, a fixed header,
 * comment and blank lines, then one six-field row per step whose last field is an optional stop
 * condition. ReadSequence returns either a Plan or a FileError holding a line, a column and a
 * message. WriteSequence and the file functions are checked by reading their output back into an
 * equal plan.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <variant>

#include "sequence/SequenceFile.h"
#include "tests/support/CommaLocale.h"

namespace {

using sequence::FileError;
using sequence::Plan;

// The text mixes LF and CR LF endings, a blank line, an indented comment, conditions with and
// without spaces and a last row that ends without its sixth field, and all of it reads.
const char* const kGood =
    "# a power-up profile\n"
    "repeat,3\r\n"
    "end,keep\n"
    "\n"
    "voltage_V,current_A,dwell_s,ramp,output,until\n"
    "5,0.5,2,step,on,\n"
    "  # a comment between steps\n"
    "12.25,1,10,linear,unchanged,I < 0.05\n"
    "4.2,1.5,3600,step,off,Ah>=1.5\n"
    "0,0,1,step,unchanged\n";

TEST(SequenceFile, ReadsStepsAndOptions) {
    const auto result = sequence::ReadSequence(QString::fromLatin1(kGood));
    ASSERT_TRUE(std::holds_alternative<Plan>(result))
        << std::get<FileError>(result).Text().toStdString();
    const Plan& plan = std::get<Plan>(result);
    EXPECT_EQ(plan.repeat, 3);
    EXPECT_EQ(plan.end, sequence::EndState::KeepLast);
    ASSERT_EQ(plan.steps.size(), 4U);
    EXPECT_EQ(plan.steps[0].output, sequence::OutputChange::On);
    // An empty last field gives a step with no condition.
    EXPECT_FALSE(plan.steps[0].until.has_value());
    EXPECT_DOUBLE_EQ(plan.steps[1].voltage, 12.25);
    EXPECT_EQ(plan.steps[1].ramp, sequence::Ramp::Linear);
    ASSERT_TRUE(plan.steps[1].until.has_value());
    EXPECT_EQ(plan.steps[1].until->measure, sequence::Measure::Current);
    EXPECT_EQ(plan.steps[1].until->comparison, sequence::Comparison::Less);
    EXPECT_DOUBLE_EQ(plan.steps[1].until->threshold, 0.05);
    // Ah maps to the charge measure and >= to GreaterOrEqual.
    EXPECT_EQ(plan.steps[2].until->measure, sequence::Measure::Charge);
    EXPECT_EQ(plan.steps[2].until->comparison, sequence::Comparison::GreaterOrEqual);
    EXPECT_EQ(plan.steps[2].output, sequence::OutputChange::Off);
}

// Written and read again, in a comma-decimal locale: the same plan, points in the file.
TEST(SequenceFile, WriteThenReadGivesThePlanBackInAnyLocale) {
    // comma stays alive to the end of the test, so both the writing and the reading happen under
    // it.
    const CommaLocale comma;
    const Plan plan = std::get<Plan>(sequence::ReadSequence(QString::fromLatin1(kGood)));
    const QString text = sequence::WriteSequence(plan);
    EXPECT_TRUE(text.contains(QStringLiteral("12.25,1,10,linear,unchanged,I < 0.05\n")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("12,25")));
    const auto again = sequence::ReadSequence(text);
    ASSERT_TRUE(std::holds_alternative<Plan>(again));
    EXPECT_EQ(std::get<Plan>(again), plan);

    Plan endless = plan;
    // The repeat-until-stopped value survives a write and read as well.
    endless.repeat = sequence::kRepeatUntilStopped;
    EXPECT_EQ(std::get<Plan>(sequence::ReadSequence(sequence::WriteSequence(endless))).repeat,
              sequence::kRepeatUntilStopped);
}

TEST(SequenceFile, SaveAndLoadAFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Plan plan = std::get<Plan>(sequence::ReadSequence(QString::fromLatin1(kGood)));
    const QString path = dir.filePath(QStringLiteral("run.csv"));
    // An empty string from SaveSequenceFile means the save succeeded.
    EXPECT_EQ(sequence::SaveSequenceFile(path, plan), QString());
    const auto loaded = sequence::LoadSequenceFile(path);
    ASSERT_TRUE(std::holds_alternative<Plan>(loaded));
    EXPECT_EQ(std::get<Plan>(loaded), plan);
    const auto missing = sequence::LoadSequenceFile(dir.filePath(QStringLiteral("none.csv")));
    ASSERT_TRUE(std::holds_alternative<FileError>(missing));
    EXPECT_EQ(std::get<FileError>(missing).line, 0);
}

// Line and column count from 1; column is where the faulty field starts, for example 5 for the x
// in 1,2,x.
struct BadFile {
    const char* text;
    int line;
    int column;
    const char* message;
};

class SequenceFileErrors : public ::testing::TestWithParam<BadFile> {};

// The first error is named by its line and the column its field starts at.
TEST_P(SequenceFileErrors, NameTheFirstErrorsLineAndColumn) {
    const BadFile& bad = GetParam();
    const auto result = sequence::ReadSequence(QString::fromLatin1(bad.text));
    ASSERT_TRUE(std::holds_alternative<FileError>(result)) << bad.text;
    const FileError& error = std::get<FileError>(result);
    EXPECT_EQ(error.line, bad.line) << bad.text;
    EXPECT_EQ(error.column, bad.column) << bad.text;
    EXPECT_EQ(error.message.toStdString(), bad.message);
}

#define HEADER "voltage_V,current_A,dwell_s,ramp,output,until\n"
INSTANTIATE_TEST_SUITE_P(
    Cases, SequenceFileErrors,
    ::testing::Values(
        BadFile{HEADER "5,0.5,2,step,on,\n5,0,5,2,step,on,\n", 3, 1,
                "a step has 6 fields, this line 7"},
        BadFile{HEADER "5,0.5,2,step,on,\n1,2,x,step,on,\n", 3, 5,
                "dwell \"x\" is not a number with a point as decimal separator"},
        BadFile{"# c\n" HEADER "5,0.5,2,step,on,\n\"1\",2,3,step,on,\n", 4, 1,
                "voltage \"\"1\"\" is not a number with a point as decimal separator"},
        BadFile{HEADER "1,-2,3,step,on,\n", 2, 3, "current -2 is below 0"},
        BadFile{HEADER "1,2,3,jump,on,\n", 2, 7, "ramp is step or linear"},
        BadFile{HEADER "1,2,3,step,maybe,\n", 2, 12, "output is on, off or unchanged"},
        BadFile{HEADER "1,2,3,step,on,X < 1\n", 2, 15, "a condition starts with V, I, P, Ah or Wh"},
        BadFile{HEADER "1,2,3,step,on,I = 1\n", 2, 15, "a condition compares with <, <=, > or >="},
        BadFile{HEADER "1,2,3,step,on,I < 0;05\n", 2, 15,
                "\"0;05\" is not a number with a point as decimal separator"},
        BadFile{"repeat,0\n" HEADER "1,2,3,step,on,\n", 1, 8,
                "repeat is a whole number from 1, or forever"},
        BadFile{"end,later\n" HEADER "1,2,3,step,on,\n", 1, 5, "end is off or keep"},
        BadFile{"steps,3\n" HEADER "1,2,3,step,on,\n", 1, 1,
                "expected repeat, end or the header line "
                "\"voltage_V,current_A,dwell_s,ramp,output,until\""},
        BadFile{"repeat,2\n1,2,3,step,on,\n", 2, 1,
                "expected repeat, end or the header line "
                "\"voltage_V,current_A,dwell_s,ramp,output,until\""},
        BadFile{"# only a comment\n", 2, 1,
                "no header line \"voltage_V,current_A,dwell_s,ramp,output,until\""},
        BadFile{HEADER, 2, 1, "no steps"},
        BadFile{HEADER "1,5e1000,3,step,on,\n", 2, 3,
                "current \"5e1000\" is not a number with a point as decimal separator"}));
#undef HEADER

TEST(SequenceFile, RefusesMoreThanTenThousandSteps) {
    QString text = QString::fromLatin1(sequence::kHeaderLine) + u'\n';
    for (int i = 0; i < 10001; ++i) {
        text += QStringLiteral("1,1,1,step,unchanged,\n");
    }
    const auto result = sequence::ReadSequence(text);
    ASSERT_TRUE(std::holds_alternative<FileError>(result));
    EXPECT_EQ(std::get<FileError>(result).line, 10002);
    text.chop(QStringLiteral("1,1,1,step,unchanged,\n").size());
    EXPECT_TRUE(std::holds_alternative<Plan>(sequence::ReadSequence(text)));
}

}  // namespace

namespace {

// The examples the documentation points to are sequences the panel reads.
TEST(SequenceFile, TheDocumentedExamplesRead) {
    for (const char* name : {"power-up.csv", "cc-cv-charge.csv"}) {
        const auto result = sequence::LoadSequenceFile(QStringLiteral(PSU_SOURCE_DIR "/docs/") +
                                                       QLatin1String(name));
        // A failure prints the file name with the error's text.
        ASSERT_TRUE(std::holds_alternative<sequence::Plan>(result))
            << name << ": " << std::get<sequence::FileError>(result).Text().toStdString();
    }
    const auto charge = std::get<sequence::Plan>(
        sequence::LoadSequenceFile(QStringLiteral(PSU_SOURCE_DIR "/docs/cc-cv-charge.csv")));
    ASSERT_TRUE(charge.steps[0].until.has_value());
    // The condition's Text gives the spaced form I < 0.05.
    EXPECT_EQ(charge.steps[0].until->Text(), "I < 0.05");
}

}  // namespace
