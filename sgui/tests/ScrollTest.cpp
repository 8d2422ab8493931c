/*
 * Checks a scroll bar by itself and then inside a scrolled window. A bar keeps a value between 0
 * and its range and posts to its parent an offset, the value scaled by the share of the range that
 * does not fit the parent. The scrolled window turns that offset into a negative scroll position
 * and moves its children by it, while the bar stays in place. Since the bar acts through posted
 * events, the tests call settle() before looking at their effect.
 */
#include "Widgets.h"

#include "sgui/Button.h"
#include "sgui/ScrollBar.h"
#include "sgui/ScrolledWindow.h"

#include <cmath>

using namespace sgui;
using namespace sguitest;

namespace {

class ScrollBarTest : public WidgetTest {
protected:
    // The bar's parent is 100 high: the extent the range is compared with.
    Window* holder = new Window(&root, Point(200, 100), Point(50, 100));
    // Declared after holder because its initializer uses holder, and members are initialized in
    // declaration order.
    ScrollBar* bar = new ScrollBar(holder, SCROLL_VERTICAL, 100);

    ScrollBarTest() { settle(); }
    // The offsets the bar posted since the last call.
    std::vector<float> offsets()
    {
        settle();
        std::vector<float> out;
        for (const Posted& p : root.from(bar))
            out.push_back(p.offset);
        // Clears the events of every window, not just the bar's, so other posts must be read
        // before calling this.
        root.events.clear();
        return out;
    }
};

// kept is the value after clamping; offset is what the bar must post for it.
struct ValueCase {
    const char* name;
    float range;
    float value;
    float kept;
    float offset;
};

class ScrollBarValue : public ScrollBarTest, public ::testing::WithParamInterface<ValueCase> {};

// The offset is value x (range - extent) / range, with an extent of 100: value 100 in range 400
// gives 100 x 300 / 400 = 75. When the range does not exceed the extent nothing is hidden, so the
// offset is 0 although the value is still kept. A zero range must not lead to a division by zero,
// and NaN must end up as 0.
TEST_P(ScrollBarValue, ValuesAreClampedAndOffsetsScaledByTheHiddenPart)
{
    const ValueCase& c = GetParam();
    bar->setRange(c.range);
    // Drops whatever setRange() posted, so that the comparison below sees only the one post of
    // setValue().
    offsets();
    bar->setValue(c.value);
    EXPECT_EQ(c.kept, bar->getValue());
    EXPECT_EQ(std::vector<float>{c.offset}, offsets());
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollBarValue, ::testing::Values(
    ValueCase{"inside", 400, 100, 100, 75},
    ValueCase{"aboveTheRange", 400, 500, 400, 300},
    ValueCase{"belowZero", 400, -20, 0, 0},
    ValueCase{"nan", 400, std::nanf(""), 0, 0},
    ValueCase{"rangeEqualToTheExtent", 100, 60, 60, 0},
    ValueCase{"rangeBelowTheExtent", 50, 30, 30, 0},
    ValueCase{"zeroRange", 0, 30, 0, 0}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST_F(ScrollBarTest, EverySetValuePostsEvenWithoutAChange)
{
    bar->setRange(400);
    bar->setValue(200);
    offsets();
    bar->setValue(200);
    settle();
    ASSERT_EQ(1u, root.from(bar).size());
    // 200 x 300 / 400 = 150; the post repeats the full offset while its change is 0.
    EXPECT_EQ(150, root.from(bar)[0].offset);
    EXPECT_EQ(0, root.from(bar)[0].change);
    EXPECT_EQ(holder, root.from(bar)[0].destination);
}

TEST_F(ScrollBarTest, ANewRangeKeepsTheValueAsFarAsItCan)
{
    bar->setRange(400);
    bar->setValue(300);
    bar->setRange(200);
    EXPECT_EQ(200, bar->getValue());
    // The value was cut to 200 by the smaller range; widening the range again does not bring back
    // the earlier 300.
    bar->setRange(400);
    EXPECT_EQ(200, bar->getValue());
}

TEST_F(ScrollBarTest, TheKnobShowsTheVisiblePartAndTheValue)
{
    EXPECT_EQ(Point(12, 100), bar->getSize());
    EXPECT_EQ(Point(0, 88), bar->getIncrementButton()->getPosition());
    bar->setRange(400);
    bar->setValue(200);
    // Track 76, a quarter of it visible: a knob of 19 travelling from 12 to 69.
    EXPECT_EQ(19, bar->getKnobLength());
    // Rect takes right, left, top, bottom. Half the range is half of the 57 units of travel, so
    // the top is 12 + 28.5 = 40.5 and the bottom 19 lower.
    EXPECT_EQ(Rect(12, 0, 40.5f, 59.5f), bar->getKnobRect());
    bar->setRange(100000);
    // In proportion the knob would be 76 x 100 / 100000, less than one unit; a minimum of 10 keeps
    // it large enough to grab.
    EXPECT_EQ(10, bar->getKnobLength());
}

TEST_F(ScrollBarTest, ButtonsStepTheValue)
{
    bar->setRange(400);
    offsets();
    click(Point(205, 195)); // the increment button at (200, 188)
    // The step is 10 until setStep() changes it, and it counts in units of the value, not of the
    // offset.
    EXPECT_EQ(10, bar->getValue());
    bar->setStep(25);
    click(Point(205, 195));
    EXPECT_EQ(35, bar->getValue());
    click(Point(205, 105));
    EXPECT_EQ(10, bar->getValue());
}

TEST_F(ScrollBarTest, DraggingTheKnobMovesTheValueByTheRangePerTravel)
{
    bar->setRange(400);
    // The knob is at 12 ... 31; 57 units of travel stand for the range.
    EXPECT_EQ(0, press(Point(205, 140)));
    EXPECT_FALSE(bar->isDragging()); // below the knob
    EXPECT_EQ(1, press(Point(205, 120)));
    EXPECT_TRUE(bar->isDragging());
    // 14.25 / 57 of the travel times the range of 400 is 100.
    moveTo(Point(205, 134.25f), Point(0, 14.25f));
    EXPECT_FLOAT_EQ(100, bar->getValue());
    EXPECT_EQ(0, release(Point(205, 134.25f)));
    // After the release the same kind of movement must leave the value alone.
    moveTo(Point(205, 150), Point(0, 16));
    EXPECT_FLOAT_EQ(100, bar->getValue());

    // A press somebody took does not start a drag.
    std::vector<Call> log;
    RecordingWindow front(log, "front", true, &root, Point(), Point());
    front.subscribe(EVENT_MOUSE_DOWN);
    // At value 100 the knob covers y 126.25 to 145.25 on screen, so this press is on it and would
    // start a drag if the window in front had not taken it.
    press(Point(205, 145));
    EXPECT_FALSE(bar->isDragging());
}

TEST_F(ScrollBarTest, AHorizontalBarFitsAlongTheBottom)
{
    auto* flat = new ScrollBar(holder, SCROLL_HORIZONTAL, 40);
    EXPECT_EQ(Point(40, 12), flat->getSize());
    EXPECT_EQ(Point(28, 0), flat->getIncrementButton()->getPosition());
    // Fitting leaves 12 units free at the end for a bar on the other edge: 50 - 12 = 38 wide here,
    // and 100 - 12 = 88 high for the vertical bar below. The increment button moves along with the
    // new end.
    flat->fitTo(holder);
    EXPECT_EQ(Point(0, 88), flat->getPosition());
    EXPECT_EQ(Point(38, 12), flat->getSize());
    EXPECT_EQ(Point(26, 0), flat->getIncrementButton()->getPosition());
    bar->fitTo(holder);
    EXPECT_EQ(Point(38, 0), bar->getPosition());
    EXPECT_EQ(Point(12, 88), bar->getSize());
}

class ScrolledWindowTest : public WidgetTest {
protected:
    // On screen (100, 100) to (300, 200); the view is 188 wide.
    ScrolledWindow* scrolled = new ScrolledWindow(&root, Point(100, 100), Point(200, 100));
    Window* child = new Window(scrolled, Point(0, 0), Point(200, 30));
    // Starts below the visible 100 units, so it only comes into view by scrolling.
    Window* far = new Window(scrolled, Point(0, 250), Point(100, 30));

    ScrolledWindowTest() { settle(); }
};

TEST_F(ScrolledWindowTest, TheBarSitsOnTheRightEdge)
{
    ScrollBar* bar = scrolled->getVerticalBar();
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(nullptr, scrolled->getHorizontalBar());
    EXPECT_EQ(Point(188, 0), bar->getPosition());
    EXPECT_EQ(Point(12, 100), bar->getSize());
    EXPECT_EQ(Point(188, 100), scrolled->getViewSize());
}

TEST_F(ScrolledWindowTest, ScrollingMovesTheChildrenAndStopsAtTheContentsEnds)
{
    scrolled->setContentSize(Point(200, 300));
    scrolled->scrollTo(Point(0, -150));
    EXPECT_EQ(Point(0, -150), scrolled->getScrollPosition());
    EXPECT_EQ(Point(0, -150), child->getPosition());
    EXPECT_EQ(Point(0, 100), far->getPosition());
    EXPECT_EQ(Point(188, 0), scrolled->getVerticalBar()->getPosition());
    // Scrolling is limited to window size minus content size: 100 - 300 = -200 vertically.
    // Horizontally it is 200 - 200 = 0, which shows that the full window width counts, not the 188
    // of the view.
    scrolled->scrollTo(Point(-40, -500));
    EXPECT_EQ(Point(0, -200), scrolled->getScrollPosition());
    EXPECT_EQ(Point(0, 50), far->getPosition());
    scrolled->scrollTo(Point(0, 30));
    EXPECT_EQ(Point(0, 0), scrolled->getScrollPosition());
    EXPECT_EQ(Point(0, 250), far->getPosition());
}

TEST_F(ScrolledWindowTest, ContentSmallerThanTheWindowDoesNotScroll)
{
    scrolled->setContentSize(Point(100, 60));
    scrolled->scrollTo(Point(-10, -10));
    EXPECT_EQ(Point(0, 0), scrolled->getScrollPosition());
    EXPECT_EQ(Point(0, 0), child->getPosition());
}

TEST_F(ScrolledWindowTest, TheBarScrollsTheContent)
{
    scrolled->setContentSize(Point(200, 300));
    settle();
    scrolled->getVerticalBar()->setValue(150);
    settle();
    // Offset 150 x (300 - 100) / 300.
    EXPECT_EQ(Point(0, -100), scrolled->getScrollPosition());
    EXPECT_EQ(Point(0, 150), far->getPosition());
    // Click the increment button: 10 more of the range.
    click(Point(295, 195));
    // The value is now 160, and 160 x 200 / 300 = 106.67.
    EXPECT_FLOAT_EQ(-106.666664f, scrolled->getScrollPosition().y);
}

TEST_F(ScrolledWindowTest, ChildrenAreClippedToTheViewTheBarIsNot)
{
    EXPECT_TRUE(child->hitTest(Point(150, 110)));
    // The point lies within the child's own width, which reaches x 300, but the view ends at 100 +
    // 188 = 288.
    EXPECT_FALSE(child->hitTest(Point(292, 110))); // under the bar
    ScrollBar* bar = scrolled->getVerticalBar();
    EXPECT_TRUE(bar->hitTest(Point(292, 150)));
    // The bar's buttons are the bar's: clipped like it, not to the view.
    EXPECT_TRUE(bar->getIncrementButton()->hitTest(Point(292, 195)));
    EXPECT_EQ(Rect(288, 100, 100, 130), scrolled->clipRect(child->getScreenRect(), child));

    child->setUnclipped(true);
    const Rect wide(900, 0, 0, 900);
    // An unclipped child gets its rectangle back unchanged, even far beyond the window.
    EXPECT_EQ(wide, scrolled->clipRect(wide, child));
}

TEST_F(ScrolledWindowTest, HiddenItIgnoresItsBar)
{
    scrolled->setContentSize(Point(200, 300));
    settle();
    scrolled->setVisible(false);
    // The bar may still take the value; what must not happen is that the hidden window follows the
    // offset.
    scrolled->getVerticalBar()->setValue(150);
    settle();
    EXPECT_EQ(Point(0, 0), scrolled->getScrollPosition());
}

} // namespace
