// TRENZEL_TEST_DISPLAY
// Draws the menu cursor over a dialog's button into a real window, writes the frame to
// "selecter.png" and checks the additive highlight.

#include "sgui/tests/Frame.h"
#include "sgui/tests/SanitizerSuppressions.h"

#include "app/Selecter.h"
#include "sgui/App.h"
#include "sgui/Button.h"
#include "sgui/Dialog.h"
#include "sgui/Dispatcher.h"
#include "sgui/View.h"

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

TEST(SelecterRenderTest, TheHighlightAddsItsPulsingBlueOverTheSelectedButton)
{
    App app(0, nullptr);
    View* view = new View(Point(640, 480), "selecter", Point(640, 480), false);
    auto* cursor = new trenzel::Selecter(view);
    cursor->setInputSource([] { return std::uint16_t(0); });
    auto* dialog = new Dialog(view, Point(100, 100), Point(300, 200), L"dialog", 0, DIALOG_MOVABLE);
    dialog->setBackgroundColor(Color(0, 0, 0, 1));
    auto* button = new Button(dialog, Point(50, 80), Point(120, 30), L"selected");
    button->setBackgroundColor(Color(0, 0, 0, 1));
    new Button(dialog, Point(50, 140), Point(120, 30), L"other");

    // 72 updates: a whole period, back at alpha 0.7, and the easing has arrived.
    for (int i = 0; i < 72; ++i) {
        app.getDispatcher()->dispatch();
        view->update();
    }
    ASSERT_EQ(button, cursor->getSelected());
    EXPECT_NEAR(0.7f, cursor->getAlpha(), 1e-4);
    view->drawWindows();
    const Frame frame(640, 480);
    ASSERT_TRUE(frame.writePng("selecter.png"));

    // 0.7 x (0.4, 0.4, 0.8) added to black, over the whole button and nowhere else.
    EXPECT_TRUE(frame.at(155, 195).near(Rgb{71, 71, 143}, 3)) << frame.at(155, 195);
    EXPECT_TRUE(frame.at(265, 205).near(Rgb{71, 71, 143}, 3)) << frame.at(265, 205);
    EXPECT_EQ(black, frame.at(155, 255));
    EXPECT_EQ(black, frame.at(300, 195));
    // Added to the white outline it stays white; the caption stays readable.
    EXPECT_GT(frame.litIn(190, 183, 230, 207), 40);
}

} // namespace
