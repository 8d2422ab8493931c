#include "Widgets.h"

#include "sgui/Button.h"
#include "sgui/ToggleButton.h"
#include "sgui/ToolTip.h"

using namespace sgui;
using namespace sguitest;

namespace {

class ButtonTest : public WidgetTest {
protected:
    // On screen (100, 100) to (180, 120).
    Button* button = new Button(&root, Point(100, 100), Point(80, 20), L"push", 7);
    const Point inside{140, 110};
    const Point outside{300, 300};
};

TEST_F(ButtonTest, PressedInsideAndReleasedOutsidePostsThePressOnly)
{
    EXPECT_EQ(1, press(inside));
    EXPECT_EQ(1, button->getState());
    EXPECT_EQ(0, release(outside));
    EXPECT_EQ(std::vector<int>{EVENT_BUTTON_PRESS}, root.types(button));
    // Still down until the pointer moves; leaving resets it without an event.
    EXPECT_EQ(1, button->getState());
    EXPECT_EQ(0, moveTo(outside));
    EXPECT_EQ(0, button->getState());
    EXPECT_EQ(0, release(inside));
    EXPECT_EQ(std::vector<int>{EVENT_BUTTON_PRESS}, root.types(button));
}

TEST_F(ButtonTest, PressAndReleaseInsideClickAndTellTheParent)
{
    click(inside);
    ASSERT_EQ((std::vector<int>{EVENT_BUTTON_PRESS, EVENT_BUTTON_CLICK}), root.types(button));
    EXPECT_EQ(&root, root.events[1].destination);
    EXPECT_EQ(0, button->getState());
    // Moving inside a pressed button keeps it pressed.
    press(inside);
    moveTo(Point(101, 101));
    EXPECT_EQ(1, button->getState());
}

struct PressCase {
    const char* name;
    unsigned buttons;
    bool hidden;
    bool panelFirst; // a panel asked before the button takes the press
    bool pressed;
};

class ButtonPress : public ButtonTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ButtonPress, OnlyAnUntakenLeftPressOnAVisibleButtonCounts)
{
    const PressCase& c = GetParam();
    std::vector<Call> log;
    RecordingPanel panel(log, "panel", true, &root, Point(), Point(10, 10));
    if (c.panelFirst)
        panel.subscribe(EVENT_MOUSE_DOWN);
    // Something that is not a panel taking it first does not matter to a button.
    RecordingWindow other(log, "other", true, &root, Point(), Point(10, 10));
    other.subscribe(EVENT_MOUSE_DOWN);
    button->setVisible(!c.hidden);
    press(inside, c.buttons);
    EXPECT_EQ(c.pressed ? 1 : 0, button->getState());
    EXPECT_EQ(c.pressed ? std::vector<int>{EVENT_BUTTON_PRESS} : std::vector<int>{}, root.types(button));
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonPress, ::testing::Values(
    PressCase{"left", MOUSE_LEFT, false, false, true},
    PressCase{"right", MOUSE_RIGHT, false, false, false},
    PressCase{"leftWithMiddle", MOUSE_LEFT | MOUSE_MIDDLE, false, false, false},
    PressCase{"hidden", MOUSE_LEFT, true, false, false},
    PressCase{"takenByPanel", MOUSE_LEFT, false, true, false}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, ReleaseTakenByAPanelDoesNotClick)
{
    press(inside);
    std::vector<Call> log;
    RecordingPanel panel(log, "panel", true, &root, Point(), Point(10, 10));
    panel.subscribe(EVENT_MOUSE_UP);
    EXPECT_EQ(1, release(inside));
    EXPECT_EQ(1, button->getState());
    EXPECT_EQ(std::vector<int>{EVENT_BUTTON_PRESS}, root.types(button));
}

TEST_F(ButtonTest, ToggleReportsOnAndOffOnTheRelease)
{
    auto* toggle = new ToggleButton(&root, Point(300, 100), Point(80, 20), L"toggle");
    const Point on(340, 110);
    EXPECT_EQ(1, press(on));
    EXPECT_TRUE(root.types(toggle).empty());
    EXPECT_EQ(1, release(on));
    EXPECT_EQ(std::vector<int>{EVENT_BUTTON_PRESS}, root.types(toggle));
    EXPECT_EQ(1, toggle->getState());
    click(on);
    EXPECT_EQ((std::vector<int>{EVENT_BUTTON_PRESS, EVENT_BUTTON_CLICK}), root.types(toggle));
    EXPECT_EQ(0, toggle->getState());

    // Leaving while armed disarms: coming back and releasing does nothing.
    press(on);
    moveTo(outside);
    moveTo(on);
    EXPECT_EQ(0, release(on));
    EXPECT_EQ(2u, root.types(toggle).size());
    // A release without a press before it neither.
    EXPECT_EQ(0, release(on));
    EXPECT_EQ(0, toggle->getState());
}

class ToolTipTest : public ButtonTest {
protected:
    ToolTip* tip = new ToolTip(button, L"what it does");
};

TEST_F(ToolTipTest, ShownWhenItsTimerFiresBelowThePointerAndHiddenByAPress)
{
    EXPECT_FALSE(tip->isVisible());
    EXPECT_TRUE(tip->isUnclipped());
    EXPECT_EQ(2.0f, tip->getDrawOrder());

    EXPECT_EQ(1, moveTo(Point(120, 105)));
    EXPECT_EQ(Point(20, 20), tip->getPosition());
    EXPECT_TRUE(tip->getTimer().isRunning());
    EXPECT_FALSE(tip->isVisible());
    // The test fires the timer itself; SDL's must not come in between on a slow machine.
    app.getDispatcher()->removeAllTimers();

    // Another window's timer leaves it alone.
    send(new TimerEvent(button));
    EXPECT_FALSE(tip->isVisible());
    now = 5000;
    EXPECT_EQ(1, send(new TimerEvent(tip)));
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(5000u, tip->getTimeShown());

    // Presses and releases hide it and are left to the others.
    EXPECT_EQ(1, press(inside)); // the button's
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(ToolTipTest, MotionOffItsControlHidesItAndStopsTheTimer)
{
    moveTo(Point(120, 105));
    send(new TimerEvent(tip));
    ASSERT_TRUE(tip->isVisible());
    moveTo(Point(120, 105));
    EXPECT_FALSE(tip->isVisible()); // hidden again until the pointer rests
    EXPECT_TRUE(tip->getTimer().isRunning());
    EXPECT_EQ(0, moveTo(outside));
    EXPECT_FALSE(tip->isVisible());
    EXPECT_FALSE(tip->getTimer().isRunning());
}

TEST_F(ToolTipTest, KeepsItsOwnVisibilityWhenItsControlIsShownOrHidden)
{
    button->setVisible(false);
    button->setVisible(true);
    EXPECT_FALSE(tip->isVisible());
    send(new TimerEvent(tip));
    button->setVisible(false);
    EXPECT_TRUE(tip->isVisible());
}

} // namespace
