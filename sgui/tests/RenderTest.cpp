// TRENZEL_TEST_DISPLAY
// Draws a panel, a dialog and Japanese and ASCII text into a real window, reads the frame back,
// writes it to "sgui_render.png" and checks pixels where each part must and must not draw.

#include "sgui/App.h"
#include "sgui/Dialog.h"
#include "sgui/Drawing.h"
#include "sgui/Font.h"
#include "sgui/Panel.h"
#include "sgui/View.h"

#include "Frame.h"

#include <gtest/gtest.h>

#include <memory>

using namespace sgui;
using namespace sguitest;

// Mesa and X11 keep allocations until exit, in modules unloaded by then, so no suppression can
// name them: leak checks stay with the headless tests.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace {

class TextWindow : public Window {
public:
    TextWindow(Window* parent, Point position, Point size, const std::wstring& text)
        : Window(parent, position, size, text) {}
    void draw() override
    {
        setColor(getForegroundColor());
        drawText(getText(), getRect(), ALIGN_LEFT | ALIGN_TOP);
        setColor(Color(1, 1, 1, 1));
    }
};

Panel* solid(Window* parent, Point position, Point size, Color color)
{
    auto* panel = new Panel(parent, position, size);
    panel->setBackgroundColor(color);
    panel->setBorderColor(color);
    return panel;
}

class RenderTest : public ::testing::Test {
protected:
    App app{0, nullptr};
};

TEST_F(RenderTest, PanelDialogAndTextDrawWhereTheyBelong)
{
    View* view = new View(Point(640, 480), "sgui render test", Point(640, 480), false);
    ASSERT_EQ(view, app.getView());
    ASSERT_NE(nullptr, app.getDefaultFont()) << "no default font";
    Font big(app.getDefaultFontPath(), 24);

    // A panel with a child that reaches beyond it: the child is cut at the panel's edge.
    Panel* panel = solid(view, Point(20, 20), Point(200, 120), Color(0, 0, 1, 1));
    panel->setBorderColor(Color(1, 1, 1, 1));
    solid(panel, Point(150, 80), Point(200, 100), Color(1, 0, 1, 1));

    auto* dialog = new Dialog(nullptr, Point(260, 40), Point(340, 200),
                              L"\u30c0\u30a4\u30a2\u30ed\u30b0 dialog", 0,
                              DIALOG_MOVABLE | DIALOG_CLOSE_BUTTON);
    dialog->setBackgroundColor(Color(0, 0.5f, 0, 1));
    auto* inDialog = new TextWindow(dialog, Point(10, 40), Point(320, 60),
                                    L"\u65e5\u672c\u8a9e\u306e\u6587\u5b57 and ASCII");
    inDialog->setFont(&big);

    auto* text = new TextWindow(view, Point(20, 300), Point(300, 40),
                                L"\u65e5\u672c\u8a9e ASCII text");
    text->setFont(&big);

    // Hidden with its subtree.
    Panel* hidden = solid(view, Point(400, 300), Point(100, 100), Color(1, 0, 0, 1));
    solid(hidden, Point(10, 10), Point(50, 50), Color(0, 1, 0, 1));
    hidden->setVisible(false);

    // Yellow draws last for its higher order although it comes first in the tree; red and
    // green have equal orders and keep tree order.
    solid(view, Point(140, 420), Point(60, 50), Color(1, 1, 0, 1))->setDrawOrder(2);
    solid(view, Point(20, 420), Point(100, 50), Color(1, 0, 0, 1));
    solid(view, Point(70, 420), Point(100, 50), Color(0, 1, 0, 1));

    app.processEvents();
    view->drawWindows();
    const Frame frame(640, 480);
    ASSERT_TRUE(frame.writePng("sgui_render.png"));

    EXPECT_EQ(blue, frame.at(100, 60));
    EXPECT_EQ(magenta, frame.at(200, 120));  // the child inside its panel
    EXPECT_EQ(black, frame.at(250, 120));    // ... and not beyond it
    EXPECT_GT(frame.litIn(19, 55, 24, 65), 0); // the panel's white outline

    const Rgb body = frame.at(400, 200); // the dialog's half green
    EXPECT_TRUE(body.r == 0 && body.b == 0 && body.g >= 127 && body.g <= 128) << body;
    EXPECT_GT(frame.litIn(300, 63, 500, 66), 150);   // the title bar's line
    EXPECT_GT(frame.litIn(264, 44, 400, 62), 40);    // the caption
    EXPECT_GT(frame.litIn(270, 80, 590, 140), 200);  // text in the dialog

    // "日本語 ASCII text" at size 24 is 3 x 24 + 11 x 12 = 204 wide.
    const int textPixels = frame.litIn(20, 300, 224, 330);
    EXPECT_GT(textPixels, 500);
    EXPECT_EQ(0, frame.litIn(230, 300, 320, 340));
    EXPECT_EQ(0, frame.litIn(20, 330, 320, 340));
    // The Japanese part alone is lit too.
    EXPECT_GT(frame.litIn(20, 300, 92, 330), 250);

    EXPECT_EQ(black, frame.at(450, 350)); // the hidden panel
    EXPECT_EQ(black, frame.at(420, 320)); // and its child

    EXPECT_EQ(red, frame.at(45, 445));
    EXPECT_EQ(green, frame.at(95, 445));
    EXPECT_EQ(yellow, frame.at(155, 445));
    EXPECT_EQ(yellow, frame.at(190, 445));
}

TEST_F(RenderTest, SmallerWindowScalesTheLogicalScreen)
{
    View* view = new View(Point(320, 240), "sgui render test", Point(640, 480), false);
    EXPECT_EQ(Point(2, 2), view->getScale());
    EXPECT_EQ(Point(640, 480), view->getSize());
    EXPECT_EQ(Point(100, 50), view->toLogical(Point(50, 25)));
    EXPECT_EQ(Point(50, 25), view->toPixels(Point(100, 50)));
    solid(view, Point(320, 240), Point(320, 240), Color(0, 0, 1, 1));
    view->drawWindows();
    const Frame frame(320, 240);
    frame.writePng("sgui_render_scaled.png");
    EXPECT_EQ(blue, frame.at(240, 180));
    EXPECT_EQ(blue, frame.at(163, 123));
    EXPECT_EQ(black, frame.at(157, 117));
}

TEST_F(RenderTest, WithoutAFontTheViewSaysSoAndDrawsEverythingButText)
{
    app.setDefaultFontPath("/nonexistent/meiryo.ttc");
    testing::internal::CaptureStderr();
    View* view = new View(Point(640, 480), "sgui render test", Point(640, 480), false);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, message.find("Font::Font()")) << message;
    EXPECT_EQ(nullptr, app.getDefaultFont());

    auto* dialog = new Dialog(view, Point(100, 100), Point(300, 200), L"caption", 0, DIALOG_MOVABLE);
    dialog->setBackgroundColor(Color(0, 0, 1, 1));
    new TextWindow(view, Point(100, 400), Point(300, 40), L"text");
    view->drawWindows();
    const Frame frame(640, 480);
    EXPECT_EQ(blue, frame.at(250, 200));
    EXPECT_EQ(blue, frame.at(150, 112)); // where the caption would be
    EXPECT_EQ(0, frame.litIn(100, 400, 400, 440));
}

} // namespace
