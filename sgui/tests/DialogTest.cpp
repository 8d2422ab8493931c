/*
 * Builds dialogs under a recording root and steers them with synthetic mouse events, checking
 * position, size, stacking and deletion. Events go through the real dispatcher: mouse() posts one,
 * dispatches until the queue is drained and reports whether a panel took it, and drag() chains a
 * press, a move and a release. Dialogs start at (100, 100) and are 200 x 150, so the screen points
 * in the tests follow from that rectangle. The app has no display, and its record of finished
 * events supplies the result of mouse().
 */
#include "Headless.h"

#include "sgui/Button.h"
#include "sgui/Dialog.h"

#include <gtest/gtest.h>

using namespace sgui;
using namespace sguitest;

namespace {

class DialogTest : public ::testing::Test {
protected:
    HeadlessApp app;
    // Declared before root, which keeps a reference to it.
    std::vector<Call> log;
    RecordingWindow root{log, "root", false, nullptr, Point(), Point(640, 480)};
    Window* sibling = new Window(&root, Point(), Point());

    // Dispatches at once, so that events queued by the creation are gone before a test posts its
    // own. The dialog covers (100, 100) to (300, 250).
    Dialog* makeDialog(unsigned style)
    {
        auto* dialog = new Dialog(&root, Point(100, 100), Point(200, 150), L"title", 0, style);
        app.dispatch();
        return dialog;
    }
    // Returns whether a panel took the event.
    bool mouse(int type, Point position, Point motion = Point(), unsigned buttons = MOUSE_LEFT)
    {
        // Emptied before posting, so that the first record afterwards belongs to this mouse event
        // and not to one that its handlers posted.
        app.after.clear();
        app.getDispatcher()->post(new MouseEvent(type, position, motion, position, motion, buttons));
        app.dispatch();
        return !app.after.empty() && app.after.front().panelHandled > 0;
    }
    // The whole distance goes into a single move event: its position is the end point and its
    // motion is the full delta. The release carries no motion.
    void drag(Point from, Point delta)
    {
        mouse(EVENT_MOUSE_DOWN, from);
        mouse(EVENT_MOUSE_MOVE, from + delta, delta);
        mouse(EVENT_MOUSE_UP, from + delta);
    }
};

TEST_F(DialogTest, TitleBarDragMovesAMovableDialogOnly)
{
    Dialog* movable = makeDialog(DIALOG_MOVABLE);
    // The press is 10 below the dialog's top edge, inside the title bar; (100, 100) + (30, 20)
    // gives (130, 120).
    drag(Point(150, 110), Point(30, 20));
    EXPECT_EQ(Point(130, 120), movable->getPosition());
    EXPECT_FALSE(movable->isMoving());
    // After the release, motion no longer moves it.
    mouse(EVENT_MOUSE_MOVE, Point(200, 200), Point(5, 5));
    EXPECT_EQ(Point(130, 120), movable->getPosition());

    // The first dialog now starts at y 120, so the press at y 110 hits the new one alone.
    Dialog* fixed = makeDialog(0);
    drag(Point(150, 110), Point(30, 20));
    EXPECT_EQ(Point(100, 100), fixed->getPosition());
}

// One drag and the rectangle expected after it; press and position are screen coordinates.
struct ResizeCase {
    const char* name;
    Point press;
    Point delta;
    Point position;
    Point size;
};

class DialogResize : public DialogTest, public ::testing::WithParamInterface<ResizeCase> {};

// The dialog sits at (100, 100), 200 x 150; limits 120 ... 640 wide, 25 ... 480 high.
TEST_P(DialogResize, EdgesResizeWithinTheLimits)
{
    Dialog* dialog = makeDialog(DIALOG_MOVABLE);
    drag(GetParam().press, GetParam().delta);
    EXPECT_EQ(GetParam().position, dialog->getPosition());
    EXPECT_EQ(GetParam().size, dialog->getSize());
    // The release must end the resize, leaving no edge held.
    EXPECT_EQ(0u, dialog->getResizeEdges());
}

// Presses lie 2 units inside an edge. A side edge ignores vertical motion and the bottom edge
// ignores horizontal motion. For "left", -20 moves the left edge from 100 to 80 and widens 200 to
// 220, so the right edge stays at 300. In "leftPastMinimumKeepsRightEdge", 150 would leave a width
// of 50; it is held at 120, so the left edge stops at 300 - 120 = 180. In "rightPastMaximum", 1200
// is cut to 640.
INSTANTIATE_TEST_SUITE_P(Cases, DialogResize, ::testing::Values(
    ResizeCase{"right", {298, 200}, {50, 7}, {100, 100}, {250, 150}},
    ResizeCase{"bottom", {200, 248}, {9, 30}, {100, 100}, {200, 180}},
    ResizeCase{"corner", {298, 248}, {10, 10}, {100, 100}, {210, 160}},
    ResizeCase{"left", {102, 200}, {-20, 3}, {80, 100}, {220, 150}},
    ResizeCase{"leftPastMinimumKeepsRightEdge", {102, 200}, {150, 0}, {180, 100}, {120, 150}},
    ResizeCase{"rightPastMaximum", {298, 200}, {1000, 0}, {100, 100}, {640, 150}},
    ResizeCase{"bottomPastMinimum", {200, 248}, {0, -500}, {100, 100}, {200, 25}},
    ResizeCase{"middleDoesNothing", {200, 200}, {10, 10}, {100, 100}, {200, 150}}),
    [](const ::testing::TestParamInfo<ResizeCase>& info) { return std::string(info.param.name); });

TEST_F(DialogTest, ExplicitLimitsApply)
{
    Dialog* dialog = makeDialog(0);
    dialog->setWidthLimits(150, 260);
    dialog->setHeightLimits(100, 170);
    drag(Point(298, 248), Point(500, 500));
    EXPECT_EQ(Point(260, 170), dialog->getSize());
    // The first drag left the dialog at (100, 100) to (360, 270), so its corner is now grabbed at
    // (358, 268).
    drag(Point(358, 268), Point(-500, -500));
    EXPECT_EQ(Point(150, 100), dialog->getSize());
}

TEST_F(DialogTest, PressInsideRaisesAndIsTakenPressOutsideIsNot)
{
    Dialog* dialog = makeDialog(0);
    // Puts the sibling on top, so that the raise caused by the second press becomes visible.
    root.raiseChild(sibling);
    EXPECT_FALSE(mouse(EVENT_MOUSE_DOWN, Point(50, 50)));
    EXPECT_EQ(sibling, root.getChildren().back());
    EXPECT_TRUE(mouse(EVENT_MOUSE_DOWN, Point(200, 200), Point(), MOUSE_RIGHT));
    EXPECT_EQ(dialog, root.getChildren().back());
    // Raising changes more than the child order: the dialog is also the first to be asked about
    // the next press.
    EXPECT_EQ(dialog, app.getDispatcher()->getSubscribers(EVENT_MOUSE_DOWN).front());
}

TEST_F(DialogTest, EventTakenByAPanelInFrontIsLeftAlone)
{
    Dialog* dialog = makeDialog(DIALOG_MOVABLE);
    // Subscribed after the dialog, so it is asked first. It takes the press and the move, but the
    // release is not subscribed and passes it by.
    RecordingPanel front(log, "front", true, &root, Point(), Point(640, 480));
    front.subscribe(EVENT_MOUSE_DOWN);
    front.subscribe(EVENT_MOUSE_MOVE);
    drag(Point(150, 110), Point(30, 20));
    EXPECT_EQ(Point(100, 100), dialog->getPosition());
}

TEST_F(DialogTest, HiddenDialogIgnoresTheMouse)
{
    Dialog* dialog = makeDialog(DIALOG_MOVABLE);
    dialog->setVisible(false);
    EXPECT_FALSE(mouse(EVENT_MOUSE_DOWN, Point(150, 110)));
    mouse(EVENT_MOUSE_MOVE, Point(180, 130), Point(30, 20));
    EXPECT_EQ(Point(100, 100), dialog->getPosition());
}

TEST_F(DialogTest, TitleButtonsSitFromTheRightAndFollowTheWidth)
{
    Dialog* dialog = makeDialog(DIALOG_MOVABLE | 2 | DIALOG_CLOSE_BUTTON | DIALOG_MAXIMISE_BUTTON |
                                DIALOG_SHRINK_BUTTON);
    ASSERT_NE(nullptr, dialog->getCloseButton());
    // Buttons are 16 wide and step by 20 from the right edge: 200 - 20 = 180 for close, then 160
    // and 140. At width 240 the same steps give 220, 200 and 180.
    EXPECT_EQ(Point(180, 4), dialog->getCloseButton()->getPosition());
    EXPECT_EQ(Point(16, 16), dialog->getCloseButton()->getSize());
    EXPECT_EQ(Point(160, 4), dialog->getMaximiseButton()->getPosition());
    EXPECT_EQ(Point(140, 4), dialog->getShrinkButton()->getPosition());
    dialog->setSize(Point(240, 150));
    EXPECT_EQ(Point(220, 4), dialog->getCloseButton()->getPosition());
    EXPECT_EQ(Point(180, 4), dialog->getShrinkButton()->getPosition());

    // A button that was not asked for leaves no gap: shrink moves into the rightmost place.
    Dialog* onlyShrink = makeDialog(DIALOG_SHRINK_BUTTON);
    EXPECT_EQ(nullptr, onlyShrink->getCloseButton());
    EXPECT_EQ(Point(180, 4), onlyShrink->getShrinkButton()->getPosition());
}

TEST_F(DialogTest, MaximiseAndShrinkButtons)
{
    Dialog* dialog = makeDialog(DIALOG_MOVABLE | DIALOG_MAXIMISE_BUTTON | DIALOG_SHRINK_BUTTON);
    // The maximise button is at (280, 104) on screen; its press must not start a move.
    mouse(EVENT_MOUSE_DOWN, Point(285, 110));
    mouse(EVENT_MOUSE_MOVE, Point(285, 110), Point(3, 3));
    mouse(EVENT_MOUSE_UP, Point(285, 110));
    EXPECT_EQ(Point(0, 0), dialog->getPosition());
    EXPECT_EQ(Point(640, 480), dialog->getSize());
    EXPECT_EQ(Point(620, 4), dialog->getMaximiseButton()->getPosition());

    // The shrink button now sits at (600, 4).
    mouse(EVENT_MOUSE_DOWN, Point(605, 10));
    mouse(EVENT_MOUSE_UP, Point(605, 10));
    // Shrinking goes to the lower limits, 120 x 25, not back to the size before maximising.
    EXPECT_EQ(Point(120, 25), dialog->getSize());
}

TEST_F(DialogTest, CloseButtonTellsTheParentAndDeletesTheDialog)
{
    Dialog* dialog = makeDialog(DIALOG_MOVABLE | DIALOG_CLOSE_BUTTON);
    root.subscribe(EVENT_DIALOG_CLOSED);
    Window* closedSource = nullptr;
    Window* closedDestination = nullptr;
    root.action = [&](Event* e) {
        closedSource = e->getSource();
        closedDestination = e->getDestination();
    };
    std::vector<const Window*> destroyed;
    // Has no parent, so it does not turn up among the root's children checked at the end.
    RecordingWindow watcher(log, "watcher", false, nullptr);
    watcher.subscribe(EVENT_DESTROY);
    watcher.action = [&](Event* e) { destroyed.push_back(static_cast<DestructEvent*>(e)->getWindow()); };

    // Fetched before the click, because the dialog is deleted during it. Afterwards both pointers
    // serve as addresses to compare and must not be dereferenced.
    Button* close = dialog->getCloseButton();
    mouse(EVENT_MOUSE_DOWN, Point(285, 110));
    mouse(EVENT_MOUSE_UP, Point(285, 110));
    EXPECT_EQ(dialog, closedSource);
    EXPECT_EQ(&root, closedDestination);
    // The child button is reported destroyed before the dialog that contained it.
    EXPECT_EQ((std::vector<const Window*>{close, dialog}), destroyed);
    EXPECT_EQ((std::list<Window*>{sibling}), root.getChildren());
}

} // namespace
