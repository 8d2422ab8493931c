#include "world/FastForward.h"

#include <SDL.h>

#include "config/Config.h"
#include "world/Services.h"

namespace trenzel {

int fastForwardSteps(const FastForwardControls& held)
{
    const bool order[] = {held.pointerMiddle, held.pointerRight, held.pointerLeft, held.pad3, held.pad1,
                          held.pad0,          held.key3,         held.key1,        held.key0};
    const int steps[] = {8, 4, 2};
    for (int i = 0; i < 9; ++i)
        if (order[i])
            return steps[i % 3];
    return 1;
}

namespace {

// Pads 0-15 are buttons; 16-21 the halves of axes 2, 3 and 4 beyond the threshold.
bool padHeld(SDL_Joystick* joystick, int pad, int threshold)
{
    if (!joystick || pad < 0)
        return false;
    if (pad < 16)
        return pad < SDL_JoystickNumButtons(joystick) && SDL_JoystickGetButton(joystick, pad);
    if (pad < 22) {
        const int axis = 2 + (pad - 16) / 2;
        if (axis >= SDL_JoystickNumAxes(joystick))
            return false;
        const int value = SDL_JoystickGetAxis(joystick, axis);
        return pad % 2 == 0 ? value > threshold : value < -threshold;
    }
    return false;
}

bool keyHeld(const Uint8* keys, int count, int code) { return code >= 0 && code < count && keys[code]; }

} // namespace

FastForwardControls readFastForwardControls()
{
    FastForwardControls held;
    Config* config = Services::getConfig();
    if (!config)
        return held;
    const Uint8 buttons = SDL_GetMouseState(nullptr, nullptr);
    held.pointerMiddle = buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE);
    held.pointerRight = buttons & SDL_BUTTON(SDL_BUTTON_RIGHT);
    held.pointerLeft = buttons & SDL_BUTTON(SDL_BUTTON_LEFT);
    SDL_Joystick* joystick = Services::getJoystick();
    const int threshold = config->threshold1();
    held.pad3 = padHeld(joystick, config->pad(3), threshold);
    held.pad1 = padHeld(joystick, config->pad(1), threshold);
    held.pad0 = padHeld(joystick, config->pad(0), threshold);
    int count = 0;
    const Uint8* keys = SDL_GetKeyState(&count);
    held.key3 = keys && keyHeld(keys, count, config->key(3));
    held.key1 = keys && keyHeld(keys, count, config->key(1));
    held.key0 = keys && keyHeld(keys, count, config->key(0));
    return held;
}

} // namespace trenzel
