/*
 * Turns one SDL event into toolkit events appended to the caller's vector. Mouse events carry both
 * the raw pixel values and the scaled logical ones and go to the hovered window, while keyboard
 * and joystick events go to the focused one. The context is only read, so the caller must have its
 * focus, hover, scale and size up to date before each call.
 */
#include "sgui/SDLEvents.h"

#include "sgui/Event.h"

#include <SDL.h>

namespace sgui {

namespace {

// Gives one bit per button: button 3 becomes 1 << 2 = 4. A button outside 1 to 5 gives 0, which
// also keeps the shift in range.
unsigned buttonFlag(Uint8 button)
{
    // SDL buttons 1-5: left, middle, right, wheel up, wheel down.
    return button >= 1 && button <= 5 ? 1u << (button - 1) : 0u;
}

Point logical(const SDLEventContext& context, float x, float y)
{
    // A pure scaling without an offset, so it suits distances as well as positions: at scale 0.5
    // the pixel (200, 100) becomes (100, 50).
    return Point(x * context.scale.x, y * context.scale.y);
}

} // namespace

void translateSDLEvent(const SDL_Event& event, const SDLEventContext& context,
                       std::vector<std::unique_ptr<Event>>& out)
{
    switch (event.type) {
    case SDL_ACTIVEEVENT: {
        const bool gain = event.active.gain != 0;
        // SDL may set several state bits in one event, so these are separate tests, and one event
        // can append up to three.
        if (event.active.state & SDL_APPMOUSEFOCUS)
            out.push_back(std::make_unique<Event>(gain ? EVENT_APP_MOUSE_ENTER
                                                       : EVENT_APP_MOUSE_LEAVE));
        if (event.active.state & SDL_APPINPUTFOCUS)
            out.push_back(std::make_unique<Event>(gain ? EVENT_APP_FOCUS : EVENT_APP_BLUR));
        if (event.active.state & SDL_APPACTIVE)
            out.push_back(std::make_unique<Event>(gain ? EVENT_RESTORE : EVENT_ICONIFY));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        out.push_back(std::make_unique<KeyboardEvent>(
            event.type == SDL_KEYDOWN ? EVENT_KEY_DOWN : EVENT_KEY_UP,
            static_cast<int>(event.key.keysym.sym), event.key.keysym.unicode, context.focus));
        break;
    case SDL_MOUSEMOTION: {
        const Point pixel(event.motion.x, event.motion.y);
        const Point pixelMotion(event.motion.xrel, event.motion.yrel);
        out.push_back(std::make_unique<MouseEvent>(
            EVENT_MOUSE_MOVE, logical(context, pixel.x, pixel.y),
            logical(context, pixelMotion.x, pixelMotion.y), pixel, pixelMotion,
            // SDL's button state bits are the toolkit's flags.
            event.motion.state & 31u, context.hover));
        // The mask keeps the five bits that buttonFlag can produce. Here they are all the buttons
        // held during the move, whereas a press or release carries just the button that changed.
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const Point pixel(event.button.x, event.button.y);
        out.push_back(std::make_unique<MouseEvent>(
            event.type == SDL_MOUSEBUTTONDOWN ? EVENT_MOUSE_DOWN : EVENT_MOUSE_UP,
            logical(context, pixel.x, pixel.y), Point(), pixel, Point(),
            buttonFlag(event.button.button), context.hover));
        break;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        // A button event has no axis, so axis and value are 0; an axis event passes 0 for the
        // button instead.
        out.push_back(std::make_unique<JoyEvent>(
            event.type == SDL_JOYBUTTONDOWN ? EVENT_JOY_BUTTON_DOWN : EVENT_JOY_BUTTON_UP,
            event.jbutton.which, event.jbutton.button, 0, 0, context.focus));
        break;
    case SDL_JOYAXISMOTION:
        out.push_back(std::make_unique<JoyEvent>(EVENT_JOY_AXIS, event.jaxis.which, 0,
                                                 event.jaxis.axis, event.jaxis.value,
                                                 context.focus));
        break;
    case SDL_QUIT:
        out.push_back(std::make_unique<Event>(EVENT_QUIT));
        break;
    case SDL_VIDEORESIZE: {
        // The change is measured against context.realSize, which must therefore still hold the old
        // size: 640 x 480 growing to 800 x 600 gives (160, 120).
        const Point size(static_cast<float>(event.resize.w), static_cast<float>(event.resize.h));
        out.push_back(std::make_unique<ResizeEvent>(EVENT_VIDEO_RESIZE, size,
                                                    size - context.realSize));
        break;
    }
    default:
        break;
    }
}

} // namespace sgui
