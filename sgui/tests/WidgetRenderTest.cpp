// TRENZEL_TEST_DISPLAY
// Draws one of each control into a real window, writes the frame to "sgui_widgets.png" and
// checks pixels where each control must and must not draw.

#include "SanitizerSuppressions.h"

#include "sgui/App.h"
#include "sgui/Button.h"
#include "sgui/Clock.h"
#include "sgui/Combo.h"
#include "sgui/ConfirmDialog.h"
#include "sgui/Dispatcher.h"
#include "sgui/Edit.h"
#include "sgui/Event.h"
#include "sgui/Font.h"
#include "sgui/Label.h"
#include "sgui/List.h"
#include "sgui/ListItem.h"
#include "sgui/MessageDialog.h"
#include "sgui/Panel.h"
#include "sgui/ScrollBar.h"
#include "sgui/ScrolledWindow.h"
#include "sgui/ToggleButton.h"
#include "sgui/ToolTip.h"
#include "sgui/View.h"

#include "Frame.h"

#include <gtest/gtest.h>

using namespace sgui;
using namespace sguitest;

// Mesa and X11 keep allocations until exit, in modules unloaded by then, so no suppression can
// name them: leak checks stay with the headless tests.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace {

Panel* solid(Window* parent, Point position, Point size, Color color)
{
    auto* panel = new Panel(parent, position, size);
    panel->setBackgroundColor(color);
    panel->setBorderColor(color);
    return panel;
}

void post(App& app, Event* event) { app.getDispatcher()->post(event); }

void pressAt(App& app, Point p)
{
    post(app, new MouseEvent(EVENT_MOUSE_DOWN, p, Point(), p, Point(), MOUSE_LEFT));
    post(app, new MouseEvent(EVENT_MOUSE_UP, p, Point(), p, Point(), MOUSE_LEFT));
}

class WidgetRenderTest : public ::testing::Test {
protected:
    WidgetRenderTest() { setTickSource([this] { return now; }); }
    ~WidgetRenderTest() override { setTickSource(nullptr); }

    std::uint32_t now = 10000;
    App app{0, nullptr};
};

TEST_F(WidgetRenderTest, EveryControlDrawsWhereItBelongs)
{
    View* view = new View(Point(640, 480), "sgui widgets", Point(640, 480), false);
    ASSERT_NE(nullptr, app.getDefaultFont()) << "no default font";

    new Label(view, Point(20, 16), Point(200, 20), L"\u30e9\u30d9\u30eb label");

    auto* plain = new Button(view, Point(20, 50), Point(100, 24), L"button");
    plain->setBackgroundColor(Color(0, 0, 1, 1));
    auto* pressed = new Button(view, Point(130, 50), Point(100, 24), L"pressed");
    auto* toggle = new ToggleButton(view, Point(240, 50), Point(100, 24), L"toggle on");
    toggle->toggle();
    auto* fitted = new Button(view, Point(350, 50), Point(), L"fit");
    // "fit" is three half-size characters of the 12-pixel font.
    EXPECT_EQ(Point(20, 14), fitted->getSize());

    auto* hinted = new Button(view, Point(460, 50), Point(100, 24), L"hint");
    auto* tip = new ToolTip(hinted, L"\u30d2\u30f3\u30c8 tool tip");
    tip->setBackgroundColor(Color(0, 0, 0.5f, 1));

    auto* edit = new Edit(view, Point(20, 90), Point(200, 20), L"abcd efgh");
    edit->setBackgroundColor(Color(0.5f, 0, 0, 1));

    auto* scrolled = new ScrolledWindow(view, Point(20, 130), Point(200, 100));
    scrolled->setContentSize(Point(200, 300));
    solid(scrolled, Point(0, 0), Point(200, 40), Color(1, 1, 0, 1));

    auto* list = new List(view, Point(240, 130), Point(200, 100));
    for (int i = 0; i < 12; ++i)
        list->addItem(new ListItem(L"item " + std::to_wstring(i)));
    list->selectAt(1);

    auto* combo = new Combo(view, Point(460, 130), Point(150, 20));
    for (const wchar_t* t : {L"one", L"two", L"three"})
        combo->addItem(new ListItem(t));
    combo->choose(1);
    // Created after the combo, so drawn later at the same order: the open list must still
    // cover it.
    solid(view, Point(460, 200), Point(150, 50), Color(1, 0, 1, 1));
    pressAt(app, Point(600, 138)); // the drop button opens the list

    new MessageDialog(view, Point(20, 250), Point(280, 120), L"message", L"\u30e1\u30c3\u30bb\u30fc\u30b8 text");
    new ConfirmDialog(view, Point(320, 300), Point(240, 160), L"confirm",
                      L"\u30bf\u30a4\u30c8\u30eb\u753b\u9762\u306b\u623b\u308a\u307e\u3059\u3002", 177);

    app.processEvents();
    // The pointer rests on the hinted button; the test fires the tip's timer itself.
    post(app, new MouseEvent(EVENT_MOUSE_MOVE, Point(480, 60), Point(), Point(480, 60), Point(), 0));
    app.processEvents();
    app.getDispatcher()->removeAllTimers();
    post(app, new TimerEvent(tip));
    app.processEvents();
    ASSERT_TRUE(tip->isVisible());
    now += 500; // faded in completely
    // Set directly: the pointer's motion over the tool tip's button let it go.
    pressed->setState(1);
    // Focused directly: a press would close the combo's list again.
    edit->focus();
    edit->setCursor(9);
    ASSERT_TRUE(combo->getList()->isVisible());
    view->drawWindows();
    const Frame frame(640, 480);
    ASSERT_TRUE(frame.writePng("sgui_widgets.png"));

    // Label: text left and top.
    EXPECT_GT(frame.litIn(20, 16, 110, 32), 60);
    EXPECT_EQ(0, frame.litIn(120, 16, 220, 36));

    // Buttons: the background, the half-white of a pressed or switched-on one, a centred
    // caption and the outline.
    EXPECT_EQ(blue, frame.at(28, 70));
    EXPECT_TRUE(frame.at(138, 70).near(Rgb{128, 128, 128}, 2)) << frame.at(138, 70);
    EXPECT_TRUE(frame.at(248, 70).near(Rgb{128, 128, 128}, 2)) << frame.at(248, 70);
    EXPECT_GT(frame.litIn(52, 54, 88, 70), 40);   // "button" in the middle
    EXPECT_GT(frame.litIn(18, 58, 22, 66), 4);    // the left edge of the outline

    // Tool tip: 15 below the pointer, on top.
    EXPECT_TRUE(frame.at(574, 84).near(Rgb{0, 0, 128}, 2)) << frame.at(574, 84);
    EXPECT_GT(frame.litIn(482, 77, 560, 92), 40);

    // Edit: its background, and the cursor line after the last character (9 x 6 units).
    EXPECT_TRUE(frame.at(210, 105).near(Rgb{128, 0, 0}, 2)) << frame.at(210, 105);
    EXPECT_GT(frame.litIn(73, 106, 76, 109), 2);
    EXPECT_TRUE(frame.at(78, 107).near(Rgb{128, 0, 0}, 2)) << frame.at(78, 107);

    // Scrolled window: the child stops at the view, the bar's knob shows a third of the content.
    EXPECT_EQ(yellow, frame.at(120, 150));
    EXPECT_EQ(yellow, frame.at(205, 150));
    EXPECT_TRUE(frame.at(214, 150).near(Rgb{128, 128, 128}, 2)) << frame.at(214, 150);
    EXPECT_FALSE(frame.at(214, 200).near(Rgb{128, 128, 128}, 40)); // below the knob

    // List: the selected second item, items up to the bottom edge only.
    EXPECT_TRUE(frame.at(420, 148).near(Rgb{128, 128, 128}, 2)) << frame.at(420, 148);
    EXPECT_GT(frame.litIn(242, 130, 300, 142), 30); // "item 0"
    EXPECT_EQ(0, frame.litIn(242, 232, 420, 245));

    // Combo: the chosen text, and the open list over the later sibling.
    EXPECT_GT(frame.litIn(462, 131, 500, 148), 20);
    const Rgb covered = frame.at(470, 240);
    EXPECT_LT(covered.r, 100) << covered;

    // Dialogs: the "OK" buttons' outlines and captions.
    EXPECT_GT(frame.litIn(245, 345, 295, 365), 40);
    EXPECT_GT(frame.litIn(380, 435, 430, 455), 40);
    EXPECT_GT(frame.litIn(460, 435, 510, 455), 40);
}

} // namespace
