// The big read-out: its layout for a window size as a table, then the window on a session
// over bare controls, fed replies as the instrument would answer them.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "readout/BigDigits.h"
#include "readout/BigReadoutLayout.h"
#include "readout/BigReadoutWindow.h"
#include "scpi/CommandId.h"
#include "scpi/Scpi.h"
#include "session/Session.h"
#include "tests/session/DispatcherRig.h"

namespace {

using readout::BigReadoutWindow;
using readout::Quantity;

// The same digit counts drive the layout cases here and the window's minimum size checked at the
// end of DigitsGrowAndShrinkWithTheWindow.
constexpr readout::DigitCounts kCounts{5, 5, 4};

TEST(BigReadoutLayout, TheLargestScaleThatFitsAndEverythingInside) {
    struct Case {
        QSize area;
        int segmentSize;
    };
    // Both the smallest size and a 60x40 area give kSmallestSegmentSize, so the scale never drops
    // below it. 1024x768 and 1366x768 both give 8 because the height limits them. 800x2000 gives 7
    // because its width does.
    const Case cases[] = {
        {readout::SmallestBigReadoutSize(kCounts), readout::kSmallestSegmentSize},
        {QSize(60, 40), readout::kSmallestSegmentSize},  // never smaller than the main window's
        {QSize(1024, 768), 8},
        {QSize(1366, 768), 8},  // a laptop's screen: its height decides
        {QSize(1920, 1080), 11},
        {QSize(800, 2000), 7},  // narrow and tall: its width decides
    };
    for (const Case& c : cases) {
        const readout::BigReadoutLayout layout = readout::LayOutBigReadout(c.area, kCounts);
        EXPECT_EQ(layout.segmentSize, c.segmentSize) << c.area.width() << "x" << c.area.height();
        // Bounds are checked against the area grown to the smallest size, since an undersized area
        // like 60x40 is laid out as if it were that size.
        const QRect area(QPoint(0, 0), c.area.expandedTo(readout::SmallestBigReadoutSize(kCounts)));
        int previousBottom = -1;
        for (int row = 0; row < readout::kQuantities; ++row) {
            const QRect digits = layout.digits[static_cast<std::size_t>(row)];
            const QRect unit = layout.units[static_cast<std::size_t>(row)];
            EXPECT_TRUE(area.contains(digits) && area.contains(unit)) << row;
            // At segment size 8 each digit row is 192 pixels high.
            EXPECT_EQ(digits.height(), 24 * c.segmentSize) << "18 for the cell, 3 margin each side";
            // QRect::right() is the last pixel inside, hence the +1. The unit then starts two
            // segment sizes after the digits, e.g. 16 pixels at size 8.
            EXPECT_EQ(digits.right() + 1 + 2 * c.segmentSize, unit.left()) << "units line up";
            // previousBottom starts at -1 so the first row may begin at 0. After that the rows
            // must run strictly downward with no overlap.
            EXPECT_GT(digits.top(), previousBottom);
            previousBottom = digits.bottom();
        }
        EXPECT_GT(layout.output.top(), previousBottom);
        EXPECT_TRUE(area.contains(layout.output) && area.contains(layout.regulation) &&
                    area.contains(layout.link));
        // Only neighbouring pairs are checked: output against regulation, regulation against link.
        EXPECT_FALSE(layout.output.intersects(layout.regulation) ||
                     layout.regulation.intersects(layout.link));
    }
}

class BigReadoutTest : public ::testing::Test, public DispatcherRig {
  protected:
    BigReadoutTest() { LinkConfirmed = 1; }
    // Sets the global CurrentCommand to the command the reply answers, then feeds the reply
    // through the rig as if the instrument had sent it, so it is parsed as that command's answer.
    void answer(CommandId id, std::string_view reply) {
        CurrentCommand = S_SCPI_CMD{"", id, 0, 500, 1};
        receive(reply);
    }
    // x and y are fractions of the rendered image and are truncated to pixels. On an image 200
    // pixels wide, x = 0.1 reads column 20.
    static QColor PixelAt(const readout::BigDigits& digits, double x, double y) {
        const QImage image = digits.RenderToImage();
        return image.pixelColor(static_cast<int>(x * image.width()),
                                static_cast<int>(y * image.height()));
    }

    // Declared in this order, so the session exists before the window that is built on it.
    Session session{controls};
    BigReadoutWindow window{session};
};

TEST_F(BigReadoutTest, DigitsGrowAndShrinkWithTheWindow) {
    window.show();
    struct Case {
        QSize size;
        int segmentSize;
    };
    for (const Case& c :
         {Case{QSize(1366, 768), 8}, Case{window.minimumSize(), 2}, Case{QSize(1920, 1080), 11}}) {
        window.resize(c.size);
        // QTRY_COMPARE keeps polling until the window system has applied the resize, then checks
        // the size.
        QTRY_COMPARE(window.size(), c.size);
        EXPECT_EQ(window.SegmentSize(), c.segmentSize);
        for (Quantity q : {Quantity::Voltage, Quantity::Current, Quantity::Power}) {
            const readout::BigDigits& digits = window.Digits(q);
            EXPECT_EQ(digits.SegmentSize(), c.segmentSize);
            EXPECT_EQ(digits.height(), 24 * c.segmentSize);
            EXPECT_TRUE(window.rect().contains(digits.geometry()));
        }
    }
    // The window cannot be made smaller than the smallest layout for kCounts.
    EXPECT_EQ(window.minimumSize(), readout::SmallestBigReadoutSize(kCounts));
}

TEST_F(BigReadoutTest, ShowsWhatTheSessionReadsDimmedWhileTheLinkIsNotLive) {
    // Never connected: dashes, dimmed, and why.
    for (Quantity q : {Quantity::Voltage, Quantity::Current, Quantity::Power}) {
        EXPECT_TRUE(window.Digits(q).ShowsDashes());
        EXPECT_TRUE(window.Digits(q).PowerOff());
    }
    EXPECT_FALSE(window.Lit());
    EXPECT_EQ(window.OutputText(), "OUTPUT --");
    EXPECT_FALSE(window.LinkText().isEmpty());
    window.resize(window.minimumSize());
    const QColor green = QColor::fromRgb(widgets::kVoltageReadout.segmentColour);
    // Integer division by three on each channel, e.g. 255 becomes 85.
    const QColor dimGreen(green.red() / 3, green.green() / 3, green.blue() / 3);
    // A dash lies across the middle of a cell, at a third of the colour while dimmed.
    const double middleOfFirstCell = 0.1;
    // At 0.1 across and half the height the pixel lies on the first cell's dash. At 0.2 of the
    // height it is background.
    EXPECT_EQ(PixelAt(window.Digits(Quantity::Voltage), middleOfFirstCell, 0.5), dimGreen);
    EXPECT_EQ(PixelAt(window.Digits(Quantity::Voltage), middleOfFirstCell, 0.2), Qt::black);

    // SessionStarted followed by one reply to each of the four queries brings the link to Live.
    session.Health().SessionStarted();
    answer(cmd::MeasQuery, "12.345\n");
    answer(cmd::MeasCurrQuery, "0.512\n");
    answer(cmd::MeasPowQuery, "6.3\n");
    answer(cmd::OutpQuery, "ON\n");
    ASSERT_EQ(session.Health().State(), LinkState::Live);
    EXPECT_TRUE(window.Lit());
    EXPECT_TRUE(window.LinkText().isEmpty());
    EXPECT_EQ(window.OutputText(), "OUTPUT ON");
    struct Shown {
        Quantity quantity;
        double value;
    };
    for (const Shown& s : {Shown{Quantity::Voltage, 12.345}, Shown{Quantity::Current, 0.512},
                           Shown{Quantity::Power, 6.3}}) {
        const readout::BigDigits& digits = window.Digits(s.quantity);
        EXPECT_FALSE(digits.ShowsDashes());
        // EXPECT_FLOAT_EQ allows a few float ULPs, so the check passes even if the value went
        // through float on its way to the display.
        EXPECT_FLOAT_EQ(static_cast<float>(digits.Value()), static_cast<float>(s.value));
        EXPECT_FALSE(digits.PowerOff());
    }
    // No dash left: the "1" of 12.345 has no middle segment.
    EXPECT_EQ(PixelAt(window.Digits(Quantity::Voltage), middleOfFirstCell, 0.5), Qt::black);

    // Replies that cannot be read: the picture is not live, the values stay, dimmed.
    for (int i = 0; i < 3; ++i) {
        // Three unreadable replies in a row take the link out of Live. The check needs only "not
        // Live", not one particular state.
        answer(cmd::MeasQuery, "12.3?5\n");
    }
    ASSERT_NE(session.Health().State(), LinkState::Live);
    EXPECT_FALSE(window.Lit());
    EXPECT_FALSE(window.LinkText().isEmpty());
    EXPECT_TRUE(window.Digits(Quantity::Current).PowerOff());
    EXPECT_FLOAT_EQ(static_cast<float>(window.Digits(Quantity::Current).Value()), 0.512f);

    // Readable again: lit at once with the new values; an answer that is no number shows
    // dashes rather than the old value.
    answer(cmd::MeasQuery, "5.000\n");
    // This power reply counts as no reading, so power shows dashes while the voltage takes its new
    // value.
    answer(cmd::MeasPowQuery, "9.9E37\n");
    answer(cmd::OutpQuery, "OFF\n");
    ASSERT_EQ(session.Health().State(), LinkState::Live);
    EXPECT_TRUE(window.Lit());
    EXPECT_FALSE(window.Digits(Quantity::Voltage).PowerOff());
    EXPECT_DOUBLE_EQ(window.Digits(Quantity::Voltage).Value(), 5.0);
    EXPECT_TRUE(window.Digits(Quantity::Power).ShowsDashes());
    EXPECT_EQ(window.OutputText(), "OUTPUT OFF");
}

TEST_F(BigReadoutTest, F11AndEscapeFillTheScreenAndLeaveIt) {
    window.show();
    QTest::keyClick(&window, Qt::Key_F11);
    EXPECT_TRUE(window.isFullScreen());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isFullScreen());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isFullScreen()) << "Esc only leaves the full screen";
    // A left double-click enters full screen as F11 does.
    QTest::mouseDClick(&window, Qt::LeftButton);
    EXPECT_TRUE(window.isFullScreen());
}

TEST_F(BigReadoutTest, ShowsTheRegulationItIsGiven) {
    // Whatever text is given is shown as it is, including the empty string.
    for (const char* text : {"CV", "CC", ""}) {
        window.ShowRegulation(QString::fromLatin1(text));
        EXPECT_EQ(window.RegulationShown(), QString::fromLatin1(text));
    }
}

}  // namespace
