/*
 * Drives a drop-down box with mouse events at fixed screen points, then reads back whether its
 * list is visible, which entry is chosen and which events the root recorded from it. The fixture
 * puts a combo with three entries into a holder window, lets the creation events run and clears
 * the record, so a test starts closed and sees its own events. Mouse helpers return how many
 * clients took the event, which is how the tests tell a press that was used from one that passed
 * through.
 */
#include "Widgets.h"

#include "sgui/Button.h"
#include "sgui/Combo.h"
#include "sgui/List.h"
#include "sgui/ListItem.h"

using namespace sgui;
using namespace sguitest;

namespace {

// The combo covers (100, 100) to (250, 120) inside a panel that ends at y 130; its list hangs
// below it, (100, 120) to (250, 270), beyond the panel.
class ComboTest : public WidgetTest {
protected:
    Window* holder = new Window(&root, Point(50, 50), Point(300, 80));
    Combo* combo = new Combo(holder, Point(50, 50), Point(150, 20));
    // Same order as the combo's entries, so an index in an event can be checked against the
    // pointer beside it.
    std::vector<ListItem*> items;
    const Point dropButton{240, 105};
    const Point text{150, 110};
    const Point outside{400, 400};

    ComboTest()
    {
        for (const wchar_t* t : {L"one", L"two", L"three"}) {
            items.push_back(new ListItem(t));
            combo->addItem(items.back());
        }
        settle();
        root.events.clear();
    }
    Point onItem(int i) const { return Point(150, 126 + 12.0f * static_cast<float>(i)); }
    bool open() const { return combo->getList()->isVisible(); }
};

TEST_F(ComboTest, StartsClosedWithNothingChosen)
{
    EXPECT_EQ(112, combo->getID());
    EXPECT_FALSE(open());
    EXPECT_TRUE(combo->getList()->isUnclipped());
    EXPECT_EQ(nullptr, combo->getChosenItem());
    EXPECT_EQ(L"", combo->getText());
    // Relative to the combo: 100 + 134 puts the button's left edge at x 234 on screen, which is
    // why dropButton at x 240 hits it.
    EXPECT_EQ(Point(134, 0), combo->getButton()->getPosition());
}

TEST_F(ComboTest, TheDropButtonOpensAndClosesTheList)
{
    press(dropButton);
    EXPECT_TRUE(open());
    release(dropButton);
    EXPECT_TRUE(open());
    press(dropButton);
    EXPECT_FALSE(open());
}

TEST_F(ComboTest, ChoosingAnEntryClosesTheListAndReportsIt)
{
    click(dropButton);
    // Below the combo and its panel, the unclipped list still takes the press.
    press(onItem(2));
    EXPECT_FALSE(open());
    EXPECT_EQ(items[2], combo->getChosenItem());
    EXPECT_EQ(L"three", combo->getText());
    const std::vector<Posted> chosen = root.from(combo);
    ASSERT_EQ(1u, chosen.size());
    EXPECT_EQ(EVENT_COMBO_CHOOSE, chosen[0].type);
    EXPECT_EQ(2, chosen[0].index);
    EXPECT_EQ(items[2], chosen[0].item);
    // The choice is addressed to the combo's parent, the holder, not to the root that records it.
    EXPECT_EQ(holder, chosen[0].destination);
    release(onItem(2));
    EXPECT_FALSE(open());
}

TEST_F(ComboTest, APressOnTheTextOpensAPressOutsideCloses)
{
    EXPECT_EQ(1, press(text));
    EXPECT_TRUE(open());
    EXPECT_EQ(0, release(text));
    // The press that closes the list is itself taken; repeated on a closed combo, the same press
    // counts 0.
    EXPECT_EQ(1, press(outside));
    EXPECT_FALSE(open());
    EXPECT_EQ(0, press(outside));
    EXPECT_FALSE(open());
    EXPECT_TRUE(root.from(combo).empty());
}

TEST_F(ComboTest, ReleasingOutsideAfterOpeningCloses)
{
    press(text);
    EXPECT_EQ(0, release(onItem(1))); // dragged onto the list: stays open
    EXPECT_TRUE(open());
    EXPECT_EQ(1, release(outside));
    EXPECT_FALSE(open());
}

TEST_F(ComboTest, APressTakenByAnotherControlDoesNotOpen)
{
    std::vector<Call> log;
    // Subscribed after the combo, so it is asked first and takes the press before the combo sees
    // it.
    RecordingWindow front(log, "front", true, &root, Point(), Point());
    front.subscribe(EVENT_MOUSE_DOWN);
    press(text);
    EXPECT_FALSE(open());
}

TEST_F(ComboTest, HidingTheComboHidesItsListShowingLeavesItClosed)
{
    click(dropButton);
    holder->setVisible(false);
    EXPECT_FALSE(combo->isVisible());
    EXPECT_FALSE(combo->getButton()->isVisible());
    EXPECT_FALSE(open());
    EXPECT_EQ(0, press(text));
    holder->setVisible(true);
    EXPECT_TRUE(combo->getButton()->isVisible());
    EXPECT_FALSE(open());
}

TEST_F(ComboTest, ChooseAndClear)
{
    combo->choose(1);
    EXPECT_EQ(L"two", combo->getText());
    settle();
    EXPECT_EQ(std::vector<int>{EVENT_COMBO_CHOOSE}, root.types(combo));
    // Valid indexes are 0 to 2, so 3 is one past the end and the earlier choice stays.
    combo->choose(3);
    EXPECT_EQ(items[1], combo->getChosenItem());
    combo->clear();
    EXPECT_EQ(nullptr, combo->getChosenItem());
    EXPECT_EQ(0u, combo->getList()->getItemCount());
}

} // namespace
