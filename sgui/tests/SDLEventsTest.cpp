/*
 * Feeds hand-made SDL events to translateSDLEvent() and checks the toolkit events it appends:
 * their types, order, destinations and converted values. The context supplies the scale, the real
 * window size and the focus and hover windows, and the output list is shared by all translations
 * of a test. Keyboard and joystick button events are expected at the focus window, mouse button
 * events at the hover window.
 */
#include "Headless.h"

#include "sgui/SDLEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace sgui;
using namespace sguitest;

namespace {

class SDLEventsTest : public ::testing::Test {
protected:
    // Has to be the first member: members are constructed in order and destroyed in reverse, so
    // the application exists for the whole life of both windows.
    HeadlessApp app; // windows need an application
    Window focus{nullptr};
    Window hover{nullptr};
    SDLEventContext context;
    std::vector<std::unique_ptr<Event>> out;

    SDLEventsTest()
    {
        // The axes scale differently so that a swapped or forgotten factor shows: x is halved and
        // y doubled, making the real 1280 x 240 a logical 640 x 480.
        context.scale = Point(0.5f, 2);
        context.realSize = Point(1280, 240);
        context.focus = &focus;
        context.hover = &hover;
    }
    // Results pile up in out over successive calls; a test that wants only the latest ones must
    // clear it first.
    void translate(const SDL_Event& e) { translateSDLEvent(e, context, out); }
    std::vector<int> types() const
    {
        std::vector<int> t;
        for (const auto& e : out)
            t.push_back(e->getType());
        return t;
    }
};

TEST_F(SDLEventsTest, KeysCarrySymbolAndCharacterAndGoToTheFocus)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    e.key.keysym.unicode = 0x3042;
    translate(e);
    e.type = SDL_KEYUP;
    translate(e);
    // The type check also guards the unchecked static_cast below, and stops the test before out[0]
    // is read from an empty list.
    ASSERT_EQ((std::vector<int>{EVENT_KEY_DOWN, EVENT_KEY_UP}), types());
    const auto& key = static_cast<const KeyboardEvent&>(*out[0]);
    EXPECT_EQ(SDLK_a, key.getKey());
    EXPECT_EQ(0x3042, key.getUnicode());
    EXPECT_EQ(&focus, key.getDestination());
    EXPECT_EQ(nullptr, key.getSource());
}

TEST_F(SDLEventsTest, MouseButtonsMapToFlagsAndPositionsToLogicalUnits)
{
    // Button 6 has no flag, yet it must still produce a down and an up event, with 0 as its
    // buttons.
    const struct {
        Uint8 button;
        unsigned flag;
    } cases[] = {{1, MOUSE_LEFT}, {2, MOUSE_MIDDLE}, {3, MOUSE_RIGHT},
                 {4, MOUSE_WHEEL_UP}, {5, MOUSE_WHEEL_DOWN}, {6, 0}};
    for (const auto& c : cases) {
        out.clear();
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = c.button;
        e.button.x = 200;
        e.button.y = 100;
        translate(e);
        e.type = SDL_MOUSEBUTTONUP;
        translate(e);
        ASSERT_EQ((std::vector<int>{EVENT_MOUSE_DOWN, EVENT_MOUSE_UP}), types());
        for (const auto& event : out) {
            const auto& mouse = static_cast<const MouseEvent&>(*event);
            // The cast makes a failure print the button as a number; a Uint8 would be printed as a
            // character.
            EXPECT_EQ(c.flag, mouse.getButtons()) << int(c.button);
            // Pixel (200, 100) times the scale (0.5, 2) gives (100, 200); the pixel position is
            // kept unscaled beside it.
            EXPECT_EQ(Point(100, 200), mouse.getPosition());
            EXPECT_EQ(Point(200, 100), mouse.getPixelPosition());
            EXPECT_EQ(&hover, mouse.getDestination());
        }
    }
}

TEST_F(SDLEventsTest, MotionCarriesEveryHeldButtonAndBothMotions)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // Motion reports a bit mask, not a button number: SDL_BUTTON(1) | SDL_BUTTON(3) is 1 | 4 = 5,
    // which must become both flags.
    e.motion.state = SDL_BUTTON(1) | SDL_BUTTON(3);
    e.motion.x = 10;
    e.motion.y = 20;
    e.motion.xrel = -4;
    e.motion.yrel = 3;
    translate(e);
    ASSERT_EQ(std::vector<int>{EVENT_MOUSE_MOVE}, types());
    const auto& mouse = static_cast<const MouseEvent&>(*out[0]);
    EXPECT_EQ(MOUSE_LEFT | MOUSE_RIGHT, mouse.getButtons());
    EXPECT_EQ(Point(5, 40), mouse.getPosition());
    // Relative motion is scaled like a position and keeps its sign: (-4, 3) becomes (-2, 6).
    EXPECT_EQ(Point(-2, 6), mouse.getMotion());
    EXPECT_EQ(Point(-4, 3), mouse.getPixelMotion());
}

TEST_F(SDLEventsTest, ActivityGivesOneEventPerChangedState)
{
    SDL_Event e{};
    e.type = SDL_ACTIVEEVENT;
    e.active.gain = 0;
    // One SDL event may carry several state bits; each yields its own event, in the order mouse,
    // input, active, so two translations give six events.
    e.active.state = SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS | SDL_APPACTIVE;
    translate(e);
    e.active.gain = 1;
    translate(e);
    EXPECT_EQ((std::vector<int>{EVENT_APP_MOUSE_LEAVE, EVENT_APP_BLUR, EVENT_ICONIFY,
                                EVENT_APP_MOUSE_ENTER, EVENT_APP_FOCUS, EVENT_RESTORE}),
              types());
}

TEST_F(SDLEventsTest, JoystickQuitResizeAndTheRest)
{
    SDL_Event e{};
    e.type = SDL_JOYBUTTONDOWN;
    e.jbutton.which = 1;
    e.jbutton.button = 3;
    translate(e);
    e.type = SDL_JOYBUTTONUP;
    translate(e);
    // SDL_Event is a union, so the button fields written above share storage with the axis fields;
    // starting afresh leaves none of them behind.
    e = SDL_Event{};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.which = 0;
    e.jaxis.axis = 1;
    // The lowest value of the signed 16-bit axis, which must come through without being scaled or
    // negated.
    e.jaxis.value = -32768;
    translate(e);
    e.type = SDL_QUIT;
    translate(e);
    e = SDL_Event{};
    e.type = SDL_VIDEORESIZE;
    e.resize.w = 1300;
    e.resize.h = 250;
    translate(e);
    // This event and the expose after it must append nothing: seven translations leave five
    // events, with the resize at index 4.
    e.type = SDL_JOYHATMOTION; // not used by the toolkit
    translate(e);
    e.type = SDL_VIDEOEXPOSE;
    translate(e);

    ASSERT_EQ((std::vector<int>{EVENT_JOY_BUTTON_DOWN, EVENT_JOY_BUTTON_UP, EVENT_JOY_AXIS,
                                EVENT_QUIT, EVENT_VIDEO_RESIZE}),
              types());
    const auto& button = static_cast<const JoyEvent&>(*out[0]);
    EXPECT_EQ(1, button.getJoystick());
    EXPECT_EQ(3, button.getButton());
    EXPECT_EQ(&focus, button.getDestination());
    const auto& axis = static_cast<const JoyEvent&>(*out[2]);
    EXPECT_EQ(1, axis.getAxis());
    EXPECT_EQ(-32768, axis.getValue());
    const auto& resize = static_cast<const ResizeEvent&>(*out[4]);
    EXPECT_EQ(Point(1300, 250), resize.getSize());
    // The change is measured in real pixels against context.realSize: 1300 - 1280 = 20 and 250 -
    // 240 = 10.
    EXPECT_EQ(Point(20, 10), resize.getChange());
}

} // namespace
