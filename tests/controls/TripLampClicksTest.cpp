// Clearing a trip from its lamp: only a left click on a lit lamp, while the protection
// settings are usable, queues the clear, and only then does the tool tip offer it.
#include <QAction>
#include <QTest>

#include "controls/OperatorActions.h"
#include "controls/TripLampClicks.h"
#include "tests/controls/ControlsFixture.h"

namespace {

class TripLampClicksTest : public ControlsFixture {
  protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        QObject::connect(&ovpClear, &QAction::triggered, [] { controls::act_cmd_ovp_clear(); });
        QObject::connect(&ocpClear, &QAction::triggered, [] { controls::act_cmd_ocp_clear(); });
        new controls::TripLampClicks(ovpLamp, params, &ovpClear);
        new controls::TripLampClicks(ocpLamp, params, &ocpClear);
    }

    TiLedRectangle* ovpLamp = new TiLedRectangle(&window);
    TiLedRectangle* ocpLamp = new TiLedRectangle(&window);
    QWidget* params = new QWidget(&window);  // stands in for the "Params Set" group
    QAction ovpClear;
    QAction ocpClear;
};

TEST_F(TripLampClicksTest, OnlyALeftClickOnALitUsableLampQueuesItsClear) {
    const struct {
        const char* name;
        bool lit;
        bool usable;
        Qt::MouseButton button;
        bool queues;
    } cases[] = {
        {"left click on the lit lamp", true, true, Qt::LeftButton, true},
        {"unlit lamp", false, true, Qt::LeftButton, false},
        {"settings not usable", true, false, Qt::LeftButton, false},
        {"right click", true, true, Qt::RightButton, false},
        {"middle click", true, true, Qt::MiddleButton, false},
    };
    const struct {
        TiLedRectangle* lamp;
        const char* clearId;  // 0x1F80 and 0x1980
    } lamps[] = {{ovpLamp, "8064"}, {ocpLamp, "6528"}};
    for (const auto& l : lamps) {
        for (const auto& c : cases) {
            UserQueue->clear();
            UserQueueArgs->clear();
            l.lamp->SetActive(c.lit);
            params->setEnabled(c.usable);
            QTest::mouseClick(l.lamp, c.button);
            EXPECT_EQ(Queue(), c.queues ? QStringList{l.clearId} : QStringList{})
                << l.clearId << ": " << c.name;
            EXPECT_EQ(Args(), c.queues ? QStringList{QString()} : QStringList{})
                << l.clearId << ": " << c.name;
            EXPECT_EQ(l.lamp->toolTip(),
                      c.lit && c.usable ? QString(controls::kClearTripToolTip) : QString())
                << l.clearId << ": " << c.name;
        }
    }
}

TEST_F(TripLampClicksTest, ToolTipFollowsTheLampAndTheSettingsGroup) {
    params->setEnabled(false);
    ovpLamp->SetActive(true);
    EXPECT_EQ(ovpLamp->toolTip(), QString());
    params->setEnabled(true);  // the link is confirmed with the trip already shown
    EXPECT_EQ(ovpLamp->toolTip(), controls::kClearTripToolTip);
    EXPECT_EQ(ovpLamp->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(ocpLamp->toolTip(), QString());
    ovpLamp->SetActive(false);  // the read-back reports the trip cleared
    EXPECT_EQ(ovpLamp->toolTip(), QString());
    EXPECT_EQ(ovpLamp->cursor().shape(), Qt::ArrowCursor);
    // A second click before the first clear was sent queues nothing more.
    ovpLamp->SetActive(true);
    QTest::mouseClick(ovpLamp, Qt::LeftButton);
    QTest::mouseClick(ovpLamp, Qt::LeftButton);
    EXPECT_EQ(Queue(), QStringList{"8064"});
}

}  // namespace
