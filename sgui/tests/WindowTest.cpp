/*
 * Checks the window tree: child lists, deletion, coordinates, clipping, hit tests, visibility,
 * draw order and resize events. Most windows are locals declared after their parents, so they are
 * destroyed in reverse order, children first. Tests that watch events subscribe a RecordingWindow,
 * change the tree and then call app.dispatch() before looking at what its action stored.
 */
#include "Headless.h"

#include "sgui/View.h"

#include <gtest/gtest.h>

#include <memory>

using namespace sgui;
using namespace sguitest;

namespace {

class WindowTest : public ::testing::Test {
protected:
    // Declared before root, so the app is built first and outlives every window of the test.
    HeadlessApp app;
    Window root{nullptr, Point(), Point(640, 480)};
};

TEST_F(WindowTest, SetParentMovesBetweenListsAndFindChildSkipsZero)
{
    Window a(&root, Point(), Point(), L"", 0);
    Window b(&root, Point(), Point(), L"", 7);
    Window c(&a, Point(), Point(), L"", 7);
    // Window a has the ID 0, so a plain comparison of IDs would return it here.
    EXPECT_EQ(nullptr, root.findChild(0));
    // Both b and c carry 7. A depth-first search would meet c, under a, before b, so the result
    // shows that root's direct child wins.
    EXPECT_EQ(&b, root.findChild(7));
    EXPECT_EQ(&c, a.findChild(7));

    // The new child goes to the end of root's list; raiseChild() below likewise moves a to the
    // end.
    c.setParent(&root);
    EXPECT_TRUE(a.getChildren().empty());
    EXPECT_EQ((std::list<Window*>{&a, &b, &c}), root.getChildren());
    root.raiseChild(&a);
    EXPECT_EQ((std::list<Window*>{&b, &c, &a}), root.getChildren());
    EXPECT_TRUE(root.isAncestorOf(&c));
    // A window counts as its own ancestor.
    EXPECT_TRUE(c.isAncestorOf(&c));
    EXPECT_FALSE(a.isAncestorOf(&c));
}

TEST_F(WindowTest, DestroyChildrenDeletesTheSubtreeAndReportsEachWindow)
{
    // These windows are allocated with new because destroyChildren() deletes them; locals would be
    // destroyed a second time at the end of the scope.
    auto* a = new Window(&root, Point(), Point(), L"", 11);
    new Window(a, Point(), Point(), L"", 12);
    new Window(&root, Point(), Point(), L"", 13);
    std::vector<int> destroyed;
    std::vector<Call> log;
    RecordingWindow watcher(log, "watcher", false, nullptr);
    watcher.subscribe(EVENT_DESTROY);
    // The windows are already deleted when dispatch() runs below, so they are told apart by the ID
    // in the event and not through a window pointer.
    watcher.action = [&](Event* e) { destroyed.push_back(static_cast<DestructEvent*>(e)->getID()); };
    root.destroyChildren();
    app.dispatch();
    EXPECT_TRUE(root.getChildren().empty());
    // A window releases its children before it reports itself.
    EXPECT_EQ((std::vector<int>{12, 11, 13}), destroyed);
}

TEST_F(WindowTest, CoordinatesAddEveryAncestorsPosition)
{
    Window outer(&root, Point(100, 50), Point(200, 100));
    Window inner(&outer, Point(10, 20), Point(30, 30));
    EXPECT_EQ(Point(110, 70), inner.getGlobalPosition());
    EXPECT_EQ(Point(115, 75), inner.toGlobal(Point(5, 5)));
    EXPECT_EQ(Point(5, 5), inner.toLocal(Point(115, 75)));
    // The arguments are right, left, top, bottom: 110 + 30 = 140, 110, 70 and 70 + 30 = 100.
    EXPECT_EQ(Rect(140, 110, 70, 100), inner.getScreenRect());
}

TEST_F(WindowTest, ClippingAndHitTestFollowTheAncestors)
{
    Window outer(&root, Point(100, 100), Point(100, 100));
    // Sticks out of its parent to the right and below.
    Window child(&outer, Point(50, 50), Point(100, 100));
    // The child spans 150 to 250 on both axes and its parent 100 to 200, so the right and bottom
    // edges are cut to 200 while left and top stay at 150.
    EXPECT_EQ(Rect(200, 150, 150, 200), child.clipRect(child.getScreenRect(), &child));

    struct Case {
        Point point;
        bool clipped;
        bool unclipped;
    };
    const Case cases[] = {
        {{160, 160}, true, true},    // inside both
        {{220, 160}, false, true},   // outside the parent
        {{140, 160}, false, false},  // left of the child
        {{199.5f, 199.5f}, true, true},
        {{200, 160}, false, true},   // the right edge belongs to the neighbour
    };
    for (const Case& c : cases) {
        // Set anew for each case, because the previous round leaves the child unclipped.
        child.setUnclipped(false);
        EXPECT_EQ(c.clipped, child.hitTest(c.point)) << c.point.x << "," << c.point.y;
        child.setUnclipped(true);
        EXPECT_EQ(c.unclipped, child.hitTest(c.point)) << c.point.x << "," << c.point.y;
    }
}

// Opts out of its parent's visibility, so that setVisible() on an ancestor leaves this window's
// own state alone.
class OwnVisibility : public Window {
public:
    using Window::Window;
    bool followsParentVisibility() const override { return false; }
};

TEST_F(WindowTest, SetVisibleReachesDescendantsExceptThoseKeepingTheirOwn)
{
    Window parent(&root, Point(), Point());
    Window child(&parent, Point(), Point());
    Window grandchild(&child, Point(), Point());
    OwnVisibility tip(&child, Point(), Point());
    // Hidden on its own before the parent is hidden and shown again: if the parent's change
    // reached it, it would come back visible, as grandchild does.
    tip.setVisible(false);
    parent.setVisible(false);
    EXPECT_FALSE(child.isVisible());
    EXPECT_FALSE(grandchild.isVisible());
    parent.setVisible(true);
    EXPECT_TRUE(grandchild.isVisible());
    EXPECT_FALSE(tip.isVisible());
}

TEST_F(WindowTest, DrawListSkipsHiddenSubtreesAndKeepsTreeOrderAmongEqualOrders)
{
    Window a(&root, Point(), Point(), L"a");
    Window a1(&a, Point(), Point(), L"a1");
    Window top(&a, Point(), Point(), L"top");
    // Draw order is compared across the whole tree, not among siblings: top leaves its parent a
    // and comes after c, while low, at 0.5, goes before a. The windows left at the default order
    // lie between the two.
    top.setDrawOrder(2);
    Window hidden(&root, Point(), Point(), L"hidden");
    Window underHidden(&hidden, Point(), Point(), L"underHidden");
    Window b(&root, Point(), Point(), L"b");
    Window low(&b, Point(), Point(), L"low");
    low.setDrawOrder(0.5f);
    Window c(&root, Point(), Point(), L"c");
    hidden.setVisible(false);
    underHidden.setVisible(true); // shown itself, but its parent hides it

    std::vector<std::wstring> order;
    for (Window* w : View::collectDrawList(root))
        order.push_back(w->getText());
    EXPECT_EQ((std::vector<std::wstring>{L"low", L"a", L"a1", L"b", L"c", L"top"}), order);
}

TEST_F(WindowTest, ManyEqualDrawOrdersKeepTreeOrder)
{
    // Enough windows that an unstable sort would reorder them.
    std::vector<std::unique_ptr<Window>> windows;
    for (int i = 0; i < 60; ++i) {
        windows.push_back(std::make_unique<Window>(&root, Point(), Point(), L"", i));
        // The orders cycle 0, 1, 2 as i grows (1 * 7 % 3 = 1, 2 * 7 % 3 = 2, 3 * 7 % 3 = 0), which
        // gives 20 interleaved windows for each order. IDs rise in tree order, so comparing them
        // among equal orders checks that the sort is stable.
        windows.back()->setDrawOrder(static_cast<float>((i * 7) % 3));
    }
    const std::vector<Window*> order = View::collectDrawList(root);
    ASSERT_EQ(60u, order.size());
    for (std::size_t i = 1; i < order.size(); ++i) {
        const Window& a = *order[i - 1];
        const Window& b = *order[i];
        ASSERT_TRUE(a.getDrawOrder() < b.getDrawOrder() ||
                    (a.getDrawOrder() == b.getDrawOrder() && a.getID() < b.getID()))
            << i;
    }
}

TEST_F(WindowTest, PanelResizeTellsTheParent)
{
    std::vector<Call> log;
    RecordingWindow parent(log, "parent", false, &root, Point(), Point(300, 300));
    Panel panel(&parent, Point(), Point(100, 50));
    parent.subscribe(EVENT_PANEL_RESIZE);
    Point size;
    Point change;
    Window* destination = nullptr;
    Window* source = nullptr;
    parent.action = [&](Event* e) {
        auto* r = static_cast<ResizeEvent*>(e);
        size = r->getSize();
        change = r->getChange();
        destination = r->getDestination();
        source = r->getSource();
    };
    // The change is new size minus old: 130 - 100 = 30 and 40 - 50 = -10.
    panel.setSize(Point(130, 40));
    app.dispatch();
    EXPECT_EQ(Point(130, 40), size);
    EXPECT_EQ(Point(30, -10), change);
    EXPECT_EQ(&parent, destination);
    EXPECT_EQ(&panel, source);
}

} // namespace
