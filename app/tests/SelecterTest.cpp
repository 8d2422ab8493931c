/*
 * Feeds a Selecter input bits frame by frame, over small trees of sgui widgets, and checks where
 * it goes and what it clicks. The fixture holds one input word that the cursor reads through a
 * callback. A test builds its panels, runs a first frame so that the cursor picks a panel and a
 * button, then presses keys. A new selection can be checked straight after a frame, but a click
 * travels as posted pointer events and needs later dispatches to take effect, so key strokes end
 * with idle frames.
 */
#include "sgui/tests/Widgets.h"

#include "app/Selecter.h"
#include "input/InputDevices.h"
#include "sgui/Button.h"
#include "sgui/ConfirmDialog.h"
#include "sgui/List.h"
#include "sgui/ListItem.h"
#include "sgui/MessageDialog.h"
#include "sgui/Panel.h"
#include "sgui/ScrollBar.h"

#include <cmath>

using namespace sgui;
using namespace sguitest;
using trenzel::Selecter;
namespace InputBit = trenzel::InputBit;

namespace {

constexpr std::uint16_t UP = InputBit::up;
constexpr std::uint16_t DOWN = InputBit::down;
constexpr std::uint16_t LEFT = InputBit::left;
constexpr std::uint16_t RIGHT = InputBit::right;
constexpr std::uint16_t FIRE = InputBit::button(0);

// Works from the screen rectangle, not the position in the parent, so the result compares directly
// with the position a mouse event carries.
Point centreOf(const Window* w)
{
    const Rect r = w->getScreenRect();
    return Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// A screen that opens a confirmation when its "exit" button is clicked and remembers the answer.
class Screen : public Panel {
public:
    explicit Screen(Window* parent) : Panel(parent, Point(), Point(640, 480))
    {
        subscribe(EVENT_BUTTON_CLICK);
        subscribe(EVENT_DIALOG_ANSWER);
    }
    bool handleEvent(Event* event) override
    {
        // The source may be null, so it is tested before its ID is read. The parent test limits
        // this to the screen's own button: a 176 inside a nested panel or dialog would not open a
        // second confirmation.
        if (event->getType() == EVENT_BUTTON_CLICK && event->getSource() &&
            event->getSource()->getID() == 176 && event->getSource()->getParent() == this) {
            confirm = new ConfirmDialog(this, Point(200, 200), Point(240, 160), L"exit", L"sure?", 177);
            return true;
        }
        // Answers addressed to another window are left unhandled, so one dialog's result is not
        // recorded by two screens.
        if (event->getType() == EVENT_DIALOG_ANSWER && event->getDestination() == this) {
            answers.push_back(static_cast<DialogEvent*>(event)->getResult());
            return true;
        }
        return false;
    }
    // Stays set after the dialog has closed, so follow it only while the dialog is open. Null
    // until the first click on "exit".
    ConfirmDialog* confirm = nullptr;
    std::vector<bool> answers;
};

// The application's order: the cursor first, the screens after it.
class SelecterTest : public WidgetTest {
protected:
    Selecter* cursor = new Selecter(&root);
    std::uint16_t bits = 0;

    SelecterTest()
    {
        // The callback captures the fixture and reads the word at each call, so assigning a new
        // value is enough to change what the cursor sees.
        cursor->setInputSource([this] { return bits; });
    }
    // One pass of the application loop with these input bits held.
    void frame(std::uint16_t input)
    {
        // Set before the update, which is where the cursor moves. Events posted during that update
        // wait in the dispatcher until the next frame, since the dispatch comes first.
        bits = input;
        app.dispatch();
        root.update();
    }
    // Presses and lets go, as a key stroke.
    void tap(std::uint16_t bit)
    {
        frame(bit);
        // The first idle frame lets the cursor see the key go up; the second dispatches what that
        // release posted. With one of them missing, a click would still be on its way when the
        // caller checks it.
        frame(0);
        frame(0);
    }
    // The column of the title screen, 120 x 20 each.
    std::vector<Button*> column(Window* parent)
    {
        std::vector<Button*> buttons;
        int y = 300;
        // Tops at 300, 340, 380 and 420. The last button has the ID on which Screen opens its
        // confirmation, so it must keep 176.
        for (int id : {101, 130, 103, 176}) {
            buttons.push_back(new Button(parent, Point(260, static_cast<float>(y)), Point(120, 20),
                                         L"button", id));
            y += 40;
        }
        return buttons;
    }
    std::vector<int> clickedIDs() const
    {
        std::vector<int> ids;
        for (const Posted& p : root.events)
            if (p.type == EVENT_BUTTON_CLICK && p.source)
                ids.push_back(p.source->getID());
        return ids;
    }
};

TEST_F(SelecterTest, StartsOnTheFirstButtonAndEasesTowardIt)
{
    EXPECT_EQ(Point(260, 300), cursor->getPosition());
    EXPECT_EQ(Point(120, 20), cursor->getSize());
    EXPECT_EQ(1.5f, cursor->getTextScale());
    auto* panel = new Panel(&root, Point(0, 0), Point(640, 480));
    auto* button = new Button(panel, Point(100, 50), Point(60, 40), L"b");
    frame(0);
    EXPECT_EQ(panel, cursor->getCurrentPanel());
    EXPECT_EQ(button, cursor->getSelected());
    // Each frame covers 0.4 of what is left: x goes from 260 to 196, y from 300 to 200, the width
    // from 120 to 96. What remains shrinks by a factor of 0.6 a frame, so 60 more frames bring it
    // far below the tolerance.
    EXPECT_FLOAT_EQ(260 - 160 * 0.4f, cursor->getPosition().x);
    EXPECT_FLOAT_EQ(300 - 250 * 0.4f, cursor->getPosition().y);
    EXPECT_FLOAT_EQ(120 - 60 * 0.4f, cursor->getSize().x);
    for (int i = 0; i < 60; ++i)
        frame(0);
    EXPECT_NEAR(100, cursor->getPosition().x, 1e-3);
    EXPECT_NEAR(40, cursor->getSize().y, 1e-3);
}

// One key press on the grid. Neither end of the move may be the missing cell, because no button
// exists there.
struct MoveCase {
    const char* name;
    int from; // grid cell, row * 3 + column
    std::uint16_t direction;
    int to;
    int missing; // a cell left out of the grid, or -1
};

class SelecterMove : public SelecterTest, public ::testing::WithParamInterface<MoveCase> {};

// Three rows of three buttons, centres 160 apart across and 100 apart down.
TEST_P(SelecterMove, MovesToTheNearestInTheDirectionAndWrapsAround)
{
    const MoveCase& c = GetParam();
    auto* panel = new Panel(&root, Point(0, 0), Point(640, 480));
    std::vector<Button*> grid(9, nullptr);
    for (int cell = 0; cell < 9; ++cell)
        if (cell != c.missing)
            grid[static_cast<std::size_t>(cell)] =
                new Button(panel, Point(100.0f + 160 * (cell % 3), 100.0f + 100 * (cell / 3)),
                           Point(100, 20), L"b", cell + 1);
    // This frame enters the panel and makes a choice of its own, so the case's starting cell is
    // set after it.
    frame(0);
    cursor->setSelected(grid[static_cast<std::size_t>(c.from)]);
    tap(c.direction);
    ASSERT_NE(nullptr, cursor->getSelected());
    // IDs are the cell number plus one, so a failure shows which cell was reached instead.
    EXPECT_EQ(c.to + 1, cursor->getSelected()->getID());
}

// A wrap goes to the last or first button of the whole grid, not of the row or column: up from 1
// gives 8, not 7. In the tie, cells 0 and 2 are equally far from 4; going up walks backwards, 3
// then 2, so 2 is met first. With 0 missing, up from 3 takes 1, which is nearer than 2.
INSTANTIATE_TEST_SUITE_P(Cases, SelecterMove, ::testing::Values(
    MoveCase{"upToTheNearest", 4, UP, 1, -1},
    MoveCase{"downToTheNearest", 1, DOWN, 4, -1},
    MoveCase{"leftToTheNearest", 4, LEFT, 3, -1},
    MoveCase{"rightToTheNearest", 4, RIGHT, 5, -1},
    MoveCase{"upFromTheFirstWrapsToTheLast", 0, UP, 8, -1},
    MoveCase{"upFromTheTopRowWrapsToTheLast", 1, UP, 8, -1},
    MoveCase{"downFromTheLastWrapsToTheFirst", 8, DOWN, 0, -1},
    MoveCase{"downFromTheBottomRowWrapsToTheFirst", 6, DOWN, 0, -1},
    MoveCase{"leftFromTheLeftColumnWrapsToTheLast", 3, LEFT, 8, -1},
    MoveCase{"rightFromTheRightColumnWrapsToTheFirst", 5, RIGHT, 0, -1},
    MoveCase{"aTieGoesToTheFirstMetWalkingFromTheSelected", 4, UP, 2, 1},
    MoveCase{"diagonalWhenNothingIsStraightAhead", 3, UP, 1, 0}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(SelecterTest, UpAndDownTogetherMoveUpAKeyHeldDownMovesOnce)
{
    auto* panel = new Panel(&root, Point(0, 0), Point(640, 480));
    std::vector<Button*> buttons = column(panel);
    frame(0);
    cursor->setSelected(buttons[2]);
    // Starts from the third button, where both neighbours exist, so landing on the second shows
    // that up wins over down.
    frame(UP | DOWN);
    EXPECT_EQ(buttons[1], cursor->getSelected());
    frame(UP | DOWN); // still held
    frame(UP);
    EXPECT_EQ(buttons[1], cursor->getSelected());
    // Only a bit that was clear in the previous frame counts as a press. Down was released in the
    // frame before, so here it moves again, from the second button to the third.
    frame(DOWN); // down is new, up was let go
    EXPECT_EQ(buttons[2], cursor->getSelected());
}

TEST_F(SelecterTest, EveryButtonOfAPanelCanBeReachedAndClickedWithTheKeyboard)
{
    auto* panel = new Panel(&root, Point(0, 0), Point(640, 480));
    std::vector<Button*> buttons = column(panel);
    frame(0);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i], cursor->getSelected());
        tap(FIRE);
        // Four moves down for four buttons: the last one leaves the bottom and wraps to the top.
        tap(DOWN);
    }
    EXPECT_EQ((std::vector<int>{101, 130, 103, 176}), clickedIDs());
    EXPECT_EQ(buttons[0], cursor->getSelected()); // around again
}

TEST_F(SelecterTest, TheClickGoesThroughTheToolkitAsAPointerPressAndRelease)
{
    auto* panel = new Panel(&root, Point(0, 0), Point(640, 480));
    std::vector<Button*> buttons = column(panel);
    std::vector<Call> log;
    // Made before the first frame, because that frame's selection already produces the motion
    // expected as the first event. It has no size and subscribes to the events instead of lying
    // under the pointer.
    RecordingWindow pointer(log, "pointer", false, &root, Point(), Point());
    struct Seen {
        int type;
        Point position;
        unsigned buttons;
    };
    std::vector<Seen> seen;
    for (int type : {EVENT_MOUSE_DOWN, EVENT_MOUSE_UP, EVENT_MOUSE_MOVE})
        pointer.subscribe(type);
    // The cast relies on the subscriptions above: the three types are all mouse events.
    pointer.action = [&](Event* e) {
        const auto* mouse = static_cast<MouseEvent*>(e);
        seen.push_back({e->getType(), mouse->getPosition(), mouse->getButtons()});
    };
    frame(0);
    frame(FIRE);
    // The key is still held, so no second press may appear. The next frame releases it and the
    // last one delivers the release.
    frame(FIRE);
    frame(0);
    frame(0);
    // The motion that follows a new selection, then the press and the release at its centre.
    ASSERT_EQ(3u, seen.size());
    const Point centre = centreOf(buttons[0]);
    EXPECT_EQ(EVENT_MOUSE_MOVE, seen[0].type);
    EXPECT_EQ(EVENT_MOUSE_DOWN, seen[1].type);
    EXPECT_EQ(EVENT_MOUSE_UP, seen[2].type);
    for (const Seen& e : seen)
        EXPECT_EQ(centre, e.position);
    EXPECT_EQ(0u, seen[0].buttons);
    EXPECT_EQ(unsigned(MOUSE_LEFT), seen[1].buttons);
    // The release still names the left button, as the one let go.
    EXPECT_EQ(unsigned(MOUSE_LEFT), seen[2].buttons);
    EXPECT_EQ(std::vector<int>{101}, clickedIDs());
}

TEST_F(SelecterTest, WithoutCandidatesNothingIsSelectedAndTheKeysDoNothing)
{
    new Panel(&root, Point(0, 0), Point(640, 480));
    frame(0);
    for (std::uint16_t bit : {UP, DOWN, LEFT, RIGHT, FIRE}) {
        frame(bit);
        EXPECT_EQ(nullptr, cursor->getSelected());
        // Checked after the press and again after the letting go, since either could post a
        // pointer event with no window to aim at.
        EXPECT_EQ(0u, app.getDispatcher()->getPendingCount());
        frame(0);
        EXPECT_EQ(0u, app.getDispatcher()->getPendingCount());
    }
}

TEST_F(SelecterTest, ADialogOnTheRootViewTakesTheCursorAndGivesItBackWhenClosed)
{
    auto* screen = new Screen(&root);
    std::vector<Button*> buttons = column(screen);
    frame(0);
    tap(DOWN);
    ASSERT_EQ(buttons[1], cursor->getSelected());

    // As an error dialog opens: on the root view, after the screen.
    auto* dialog = new MessageDialog(&root, Point(120, 90), Point(400, 300), L"error", L"text");
    frame(0);
    EXPECT_EQ(dialog, cursor->getCurrentPanel());
    EXPECT_EQ(dialog->getCloseButton(), cursor->getSelected());
    tap(DOWN);
    EXPECT_EQ(dialog->getOKButton(), cursor->getSelected());
    tap(FIRE);
    // One more frame than the stroke itself, so that the dialog has closed and the cursor has gone
    // back to the screen.
    frame(0);
    EXPECT_EQ(screen, cursor->getCurrentPanel());
    // The earlier place on the second button is not remembered: the screen is entered afresh at
    // its first button.
    EXPECT_EQ(buttons[0], cursor->getSelected());
    tap(DOWN);
    EXPECT_EQ(buttons[1], cursor->getSelected());
}

TEST_F(SelecterTest, AConfirmationOpenedAndAnsweredWithTheKeyboardAlone)
{
    auto* screen = new Screen(&root);
    std::vector<Button*> buttons = column(screen);
    frame(0);
    tap(UP); // around to "exit"
    ASSERT_EQ(buttons[3], cursor->getSelected());
    tap(FIRE);
    ASSERT_NE(nullptr, screen->confirm);
    // The click has created the dialog during a dispatch; this frame makes sure the cursor has
    // entered it before the next key.
    frame(0);
    EXPECT_EQ(screen->confirm, cursor->getCurrentPanel());
    // From the title bar's close button down to the nearer "Cancel", then left to "OK".
    tap(DOWN);
    EXPECT_EQ(screen->confirm->getCancelButton(), cursor->getSelected());
    tap(LEFT);
    EXPECT_EQ(screen->confirm->getOKButton(), cursor->getSelected());
    tap(FIRE);
    frame(0);
    EXPECT_EQ(std::vector<bool>{true}, screen->answers);
    // The four buttons of the column are all that is left under the screen.
    EXPECT_EQ(4u, screen->getChildren().size()); // the dialog is gone
    EXPECT_EQ(screen, cursor->getCurrentPanel());
    EXPECT_EQ(buttons[0], cursor->getSelected());
}

TEST_F(SelecterTest, ListItemsAreCandidatesAndTheirListScrollsToTheSelectedOne)
{
    auto* panel = new Panel(&root, Point(0, 0), Point(640, 480));
    // Five of ten 12-high items are visible.
    auto* list = new List(panel, Point(100, 100), Point(200, 60));
    std::vector<ListItem*> items;
    for (int i = 0; i < 10; ++i) {
        items.push_back(new ListItem(L"item"));
        list->addItem(items.back());
    }
    frame(0);
    // Items scrolled out of view count as well: ten candidates, though five fit in the list.
    ASSERT_EQ(10u, cursor->getCandidates().size());
    EXPECT_EQ(items[0], cursor->getSelected());
    for (int i = 0; i < 6; ++i)
        tap(DOWN);
    EXPECT_EQ(items[6], cursor->getSelected());
    // The top of item 6 at the top of the list, as far as the content allows (122 - 60).
    EXPECT_NEAR(-62, list->getScrollPosition().y, 1e-3);
    tap(UP);
    tap(UP);
    EXPECT_EQ(items[4], cursor->getSelected());
    // Item 4 starts at 4 x 12 = 48, within the limit of 62, so it can sit exactly at the top. Item
    // 6 would need 72 and was held at 62.
    EXPECT_NEAR(-48, list->getScrollPosition().y, 1e-3);
    EXPECT_NEAR(0, items[4]->getPosition().y, 1e-3);
    // The bar agrees, so its buttons scroll on from here.
    EXPECT_NEAR(48, list->getVerticalBar()->getValue() *
                        (list->getContentSize().y - 60) / list->getContentSize().y, 1e-3);
    tap(FIRE);
    // The item's own selected state, set by the click; the cursor resting on it is a separate
    // matter.
    EXPECT_TRUE(items[4]->isSelected());
}

TEST_F(SelecterTest, IgnoredPanelsAreNotEntered)
{
    auto* screen = new Panel(&root, Point(0, 0), Point(640, 480));
    std::vector<Button*> buttons = column(screen);
    auto* chat = new Panel(screen, Point(0, 0), Point(200, 100));
    new Button(chat, Point(10, 10), Point(50, 20), L"send");
    // Set before the first frame, so the cursor has no chance to enter the chat panel. Its "send"
    // button would make a fifth candidate.
    cursor->setIgnoredPanel([chat](const Window* w) { return w == chat; });
    frame(0);
    EXPECT_EQ(screen, cursor->getCurrentPanel());
    EXPECT_EQ(4u, cursor->getCandidates().size());
}

TEST_F(SelecterTest, PlainGroupsAreEnteredOtherControlsAreNot)
{
    auto* screen = new Panel(&root, Point(0, 0), Point(640, 480));
    auto* group = new Window(screen, Point(10, 10), Point(300, 300));
    auto* inGroup = new Button(group, Point(0, 0), Point(50, 20), L"in");
    auto* list = new List(screen, Point(400, 10), Point(100, 100));
    // The list's own scroll bar buttons are not candidates.
    list->addItem(new ListItem(L"item"));
    frame(0);
    // The comparison covers the order too: candidates follow the order in which the windows were
    // added to the screen.
    EXPECT_EQ((std::vector<Window*>{inGroup, list->getItem(0)}), cursor->getCandidates());
}

TEST_F(SelecterTest, AWindowDeletedOutsideTheDispatchIsNeverUsed)
{
    auto* panel = new Panel(&root, Point(0, 0), Point(640, 480));
    std::vector<Button*> buttons = column(panel);
    frame(0);
    ASSERT_EQ(buttons[0], cursor->getSelected());
    // Deleted between the dispatch and the tree's update: its destruction is reported later.
    buttons[0]->release();
    root.update();
    EXPECT_EQ(buttons[1], cursor->getSelected());
    EXPECT_EQ(3u, cursor->getCandidates().size());
    // Now the destruction can be reported; it must not move the selection a second time.
    frame(0);
    EXPECT_EQ(buttons[1], cursor->getSelected());
}

} // namespace
