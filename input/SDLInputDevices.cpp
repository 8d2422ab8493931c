/*
 * Asks SDL for the keyboard, joystick and mouse button state on each call and translates it into
 * the program's own reading types. Nothing is cached here between calls, so the values are as
 * fresh as SDL's last event processing. The pointer position comes from the callback instead of
 * SDL.
 */
#include "input/SDLInputDevices.h"

#include <algorithm>
#include <utility>

#include <SDL.h>

namespace trenzel {

// getJoystick passes SDL's hat byte through unconverted, which works only while these bits match.
static_assert(JoystickReading::hatUp == SDL_HAT_UP && JoystickReading::hatRight == SDL_HAT_RIGHT &&
              JoystickReading::hatDown == SDL_HAT_DOWN && JoystickReading::hatLeft == SDL_HAT_LEFT,
              "hat bits follow SDL");

SDLInputDevices::SDLInputDevices(const Config& config, SDL_Joystick* joystick,
                                 std::function<sgui::Point()> pointer)
    : config_(config), joystick_(joystick), pointer_(std::move(pointer))
{
}

KeyboardState SDLInputDevices::getKeyboard()
{
    KeyboardState state;
    int count = 0;
    // keys points at SDL's own array, not a copy; a null array gets length 0.
    state.keys = SDL_GetKeyState(&count);
    state.count = state.keys ? count : 0;
    return state;
}

JoystickReading SDLInputDevices::getJoystick()
{
    JoystickReading reading;
    if (!joystick_)
        return reading;
    reading.open = true;
    // Only what the joystick has: SDL reports an error for anything beyond it.
    const int axes = std::min(SDL_JoystickNumAxes(joystick_), static_cast<int>(reading.axes.size()));
    // With 2 axes only entries 0 and 1 are filled; the rest keep their initial values.
    for (int a = 0; a < axes; ++a)
        reading.axes[static_cast<std::size_t>(a)] = SDL_JoystickGetAxis(joystick_, a);
    const int buttons =
        std::min(SDL_JoystickNumButtons(joystick_), static_cast<int>(reading.buttons.size()));
    for (int b = 0; b < buttons; ++b)
        reading.buttons[static_cast<std::size_t>(b)] = SDL_JoystickGetButton(joystick_, b) != 0;
    if (SDL_JoystickNumHats(joystick_) > 0)
        reading.hat = SDL_JoystickGetHat(joystick_, 0);
    return reading;
}

MouseButtons SDLInputDevices::getMouseButtons()
{
    const Uint8 state = SDL_GetMouseState(nullptr, nullptr);
    MouseButtons buttons;
    buttons.left = (state & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
    buttons.middle = (state & SDL_BUTTON(SDL_BUTTON_MIDDLE)) != 0;
    buttons.right = (state & SDL_BUTTON(SDL_BUTTON_RIGHT)) != 0;
    return buttons;
}

sgui::Point SDLInputDevices::getPointer() { return pointer_ ? pointer_() : sgui::Point(); }

} // namespace trenzel
