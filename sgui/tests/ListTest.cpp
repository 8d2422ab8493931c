/*
 * Checks a scrolling list of text lines: layout, hit testing, selection, double clicks, removal
 * and scrolling. The fixture fills a list with eight items, settles the queue and clears the
 * root's record; tests then press at screen points and compare the events posted. Time is
 * simulated by advancing now, in milliseconds, so whether two presses make a double click does not
 * depend on how fast the test runs. seen() returns the events since its last call and empties the
 * record, so consecutive checks do not overlap.
 */
#include "Widgets.h"

#include "sgui/List.h"
#include "sgui/ListItem.h"
#include "sgui/ScrollBar.h"

using namespace sgui;
using namespace sguitest;

namespace {

// The part of a posted event that the tests compare; a whole sequence is checked as one vector.
struct Seen {
    int type;
    int index;
    friend bool operator==(Seen a, Seen b) { return a.type == b.type && a.index == b.index; }
};

// GoogleTest finds this by its name and argument type, and uses it to print the events when a
// comparison fails.
void PrintTo(const Seen& s, std::ostream* out) { *out << "{" << s.type << ", " << s.index << "}"; }

// No font: items are 12 high. The list covers (100, 100) to (300, 160) on screen, so five
// items fit and the last three of eight are below the view.
class ListTest : public WidgetTest {
protected:
    List* list = new List(&root, Point(100, 100), Point(200, 60), 9);
    std::vector<ListItem*> items;

    ListTest()
    {
        for (const wchar_t* text : {L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h"}) {
            items.push_back(new ListItem(text));
            list->addItem(items.back());
        }
        settle();
        root.events.clear();
    }
    // The middle of line i: items 0 to 4 lie at y 106 to 154, while item 5 at 166 is below the
    // list's end at 160.
    Point onItem(int i) const { return Point(150, 106 + 12.0f * static_cast<float>(i)); }
    // Also checks that every event carries the item matching its index and goes to the list's
    // parent.
    std::vector<Seen> seen()
    {
        std::vector<Seen> out;
        for (const Posted& p : root.from(list)) {
            // Scrolling is not about an item, so such events are left out before the index is
            // used.
            if (p.type == EVENT_SCROLL)
                continue;
            out.push_back({p.type, p.index});
            EXPECT_EQ(items[static_cast<std::size_t>(p.index)], p.item);
            EXPECT_EQ(&root, p.destination);
        }
        root.events.clear();
        return out;
    }
};

constexpr int SELECT = EVENT_LIST_SELECT;
constexpr int DESELECT = EVENT_LIST_DESELECT;
constexpr int DOUBLE = EVENT_LIST_DOUBLE_CLICK;

TEST_F(ListTest, ItemsAreLaidOutOneLineEach)
{
    EXPECT_EQ(12, list->getItemHeight());
    EXPECT_EQ(8u, list->getItemCount());
    EXPECT_EQ(list, items[3]->getParent());
    EXPECT_EQ(Point(0, 36), items[3]->getPosition());
    EXPECT_EQ(Point(200, 12), items[3]->getSize());
    // Eight lines of 12 plus 2 make 98. The same sum gives 74 for six items and 2 for none.
    EXPECT_EQ(Point(200, 98), list->getContentSize());
    EXPECT_EQ(98, list->getVerticalBar()->getRange());
    EXPECT_EQ(3u, list->indexAt(onItem(3)));
    EXPECT_EQ(8u, list->indexAt(onItem(5))); // below the view
    // The item count, here 8, is the answer for "no such item" in these index look-ups.
    EXPECT_EQ(8u, list->indexOf(nullptr));
    EXPECT_EQ(nullptr, list->getItem(8));
}

TEST_F(ListTest, SingleSelectionMovesAndAPressOnTheSelectedItemReselectsIt)
{
    press(onItem(1));
    now += 1000;
    press(onItem(2));
    EXPECT_EQ((std::vector<Seen>{{SELECT, 1}, {DESELECT, 1}, {SELECT, 2}}), seen());
    // Pressing the same item sooner than 300 ms would be a double click instead of a new
    // selection.
    now += 1000;
    press(onItem(2));
    EXPECT_EQ((std::vector<Seen>{{DESELECT, 2}, {SELECT, 2}}), seen());
    EXPECT_EQ(1u, list->getSelectedCount());
    EXPECT_EQ(items[2], list->getSelectedItem(0));
    EXPECT_EQ(nullptr, list->getSelectedItem(1));
}

TEST_F(ListTest, MultiSelectionTogglesItems)
{
    list->setMultiSelection(true);
    press(onItem(1));
    now += 1000;
    press(onItem(3));
    now += 1000;
    press(onItem(1));
    EXPECT_EQ((std::vector<Seen>{{SELECT, 1}, {SELECT, 3}, {DESELECT, 1}}), seen());
    list->selectAt(0);
    EXPECT_EQ(2u, list->getSelectedCount());
    // Selected items are numbered in list order, not in the order of selection: 0 comes before 3
    // although 3 was selected first.
    EXPECT_EQ(0u, list->getSelectedIndex(0));
    EXPECT_EQ(3u, list->getSelectedIndex(1));
    EXPECT_EQ(8u, list->getSelectedIndex(2));
    list->deselectAll();
    // Called to empty the record, and to check the items named by the events of selectAt() and
    // deselectAll().
    seen();
    EXPECT_EQ(0u, list->getSelectedCount());
}

// The second of two presses, the first being on item 1, and the events it alone must cause.
struct SecondPress {
    const char* name;
    std::uint32_t after; // ms after the first press
    int item;
    std::vector<Seen> events;
};

class ListDoubleClick : public ListTest, public ::testing::WithParamInterface<SecondPress> {};

TEST_P(ListDoubleClick, TwoPressesOnOneItemWithin300msAreADoubleClick)
{
    press(onItem(1));
    seen();
    now += GetParam().after;
    EXPECT_EQ(1, press(onItem(GetParam().item)));
    EXPECT_EQ(GetParam().events, seen());
}

// The limit is exclusive: 299 ms is still a double click, 300 ms is an ordinary press. A different
// item within the time is an ordinary press too.
INSTANTIATE_TEST_SUITE_P(Cases, ListDoubleClick, ::testing::Values(
    SecondPress{"sameInstant", 0, 1, {{DOUBLE, 1}}},
    SecondPress{"after200", 200, 1, {{DOUBLE, 1}}},
    SecondPress{"after299", 299, 1, {{DOUBLE, 1}}},
    SecondPress{"after300", 300, 1, {{DESELECT, 1}, {SELECT, 1}}},
    SecondPress{"otherItem", 100, 2, {{DESELECT, 1}, {SELECT, 2}}}),
    [](const ::testing::TestParamInfo<SecondPress>& info) { return std::string(info.param.name); });

TEST_F(ListTest, APressRightAfterADoubleClickStartsOver)
{
    press(onItem(1));
    now += 200;
    press(onItem(1));
    now += 10;
    press(onItem(1));
    now += 10;
    press(onItem(1));
    // A double click uses up its presses. The third press is only 10 ms later but counts as a
    // first one, and the fourth pairs with it.
    EXPECT_EQ((std::vector<Seen>{{SELECT, 1}, {DOUBLE, 1}, {DESELECT, 1}, {SELECT, 1}, {DOUBLE, 1}}),
              seen());
}

TEST_F(ListTest, WhichPressesTheListTakes)
{
    // Inside but on no item: taken, nothing selected.
    auto* shortList = new List(&root, Point(400, 100), Point(100, 100));
    // The single line covers y 100 to 112, so the press at y 150 is inside the list but below its
    // item.
    shortList->addItem(new ListItem(L"only"));
    EXPECT_EQ(1, press(Point(420, 150)));
    EXPECT_EQ(0u, shortList->getSelectedCount());
    // An empty list, another button, a press taken by somebody else, a hidden list: not.
    shortList->clear();
    EXPECT_EQ(0, press(Point(420, 150)));
    EXPECT_EQ(0, press(onItem(1), MOUSE_RIGHT));
    list->setVisible(false);
    EXPECT_EQ(0, press(onItem(1)));
    list->setVisible(true);
    std::vector<Call> log;
    RecordingWindow front(log, "front", true, &root, Point(), Point());
    front.subscribe(EVENT_MOUSE_DOWN);
    // The count of 1 is front's; the list must leave the taken press alone and select nothing.
    EXPECT_EQ(1, press(onItem(1)));
    EXPECT_TRUE(seen().empty());
}

TEST_F(ListTest, RemovingClosesTheItemAndClosesTheGap)
{
    std::vector<const Window*> destroyed;
    std::vector<Call> log;
    RecordingWindow watcher(log, "watcher", false, nullptr);
    watcher.subscribe(EVENT_DESTROY);
    watcher.action = [&](Event* e) { destroyed.push_back(static_cast<DestructEvent*>(e)->getWindow()); };

    list->removeAt(1);
    list->removeAt(99);
    // items keeps the original order, so items[5] is still the "f" although it now sits at index 4
    // in the list.
    list->removeItem(items[5]);
    EXPECT_EQ(6u, list->getItemCount());
    EXPECT_EQ(items[2], list->getItem(1));
    // The third item moves up one line, from y 24 to 12.
    EXPECT_EQ(Point(0, 12), items[2]->getPosition());
    EXPECT_EQ(Point(200, 74), list->getContentSize());
    settle();
    // The removed items leave the list at once but are destroyed when the queue is dispatched.
    // Only their addresses are compared.
    EXPECT_EQ((std::vector<const Window*>{items[1], items[5]}), destroyed);

    list->clear();
    settle();
    // The two removed earlier plus the six that clear() closed.
    EXPECT_EQ(8u, destroyed.size());
    EXPECT_EQ(0u, list->getItemCount());
    EXPECT_EQ(Point(200, 2), list->getContentSize());
}

TEST_F(ListTest, ScrolledItemsAreHitWhereTheyAreShown)
{
    list->scrollTo(Point(0, -100)); // to the end: 98 - 60
    EXPECT_EQ(Point(0, -38), list->getScrollPosition());
    EXPECT_EQ(7u, list->indexAt(Point(150, 155)));
    EXPECT_EQ(3u, list->indexAt(Point(150, 101)));
    EXPECT_EQ(8u, list->indexAt(Point(150, 95))); // item 2 is above the list now
    press(Point(150, 155));
    EXPECT_EQ((std::vector<Seen>{{SELECT, 7}}), seen());
    // Items added later follow the scroll position.
    auto* extra = new ListItem(L"i");
    list->addItem(extra);
    // The ninth line starts at 8 * 12 = 96, and 96 - 38 = 58.
    EXPECT_EQ(Point(0, 58), extra->getPosition());
}

TEST_F(ListTest, ItsKnobCanBeDraggedAlthoughTheListIsAskedFirst)
{
    // The knob is at the top of the bar: (288 ... 300, 112 ... ).
    ScrollBar* bar = list->getVerticalBar();
    const Rect knob = bar->getKnobRect();
    // The knob's rectangle is relative to the bar, whose top is at y 100 on screen; x 294 is the
    // middle of the bar's 12 units.
    const Point onKnob(294, 100 + (knob.top + knob.bottom) / 2);
    // The items are as wide as the list and run under the bar, so the list has to leave this press
    // to it: one client takes it and no item is selected.
    EXPECT_EQ(1, press(onKnob));
    EXPECT_TRUE(bar->isDragging());
    EXPECT_TRUE(seen().empty());
}

} // namespace
