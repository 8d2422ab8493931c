/*
 * Samples the pointer, pads and keys into one set of flags, then turns the first held one into a
 * step count. Reading and choosing are separate, so the choice depends on nothing but the flags
 * passed in.
 */
#include "world/FastForward.h"

#include "config/Config.h"
#include "input/InputDevices.h"

namespace trenzel {

int fastForwardSteps(const FastForwardControls& held)
{
    const bool order[] = {held.pointerMiddle, held.pointerRight, held.pointerLeft, held.pad3, held.pad1,
                          held.pad0,          held.key3,         held.key1,        held.key0};
    const int steps[] = {8, 4, 2};
    // The order repeats the same three ranks per device, so i % 3 picks the speed: key1 is entry
    // 7, 7 % 3 is 1, giving 4 steps.
    for (int i = 0; i < 9; ++i)
        if (order[i])
            return steps[i % 3];
    return 1;
}

FastForwardControls readFastForwardControls()
{
    FastForwardControls held;
    IInputDevices* devices = getInputDevices();
    // The flags all start false, so this early return means normal speed.
    if (!devices)
        return held;
    const Config& config = devices->getConfig();
    const MouseButtons mouse = devices->getMouseButtons();
    held.pointerMiddle = mouse.middle;
    held.pointerRight = mouse.right;
    held.pointerLeft = mouse.left;
    // Pad numbers outside the table (a hand-edited "config") are never held.
    const JoystickState stick = readJoystickState();
    auto pad = [&](int setting) {
        const int n = config.pad(setting);
        return n >= 0 && n < JoystickState::padCount && stick.pads[static_cast<std::size_t>(n)] != 0;
    };
    held.pad3 = pad(3);
    held.pad1 = pad(1);
    held.pad0 = pad(0);
    const KeyboardState keys = devices->getKeyboard();
    held.key3 = keys.isDown(config.key(3));
    held.key1 = keys.isDown(config.key(1));
    held.key0 = keys.isDown(config.key(0));
    return held;
}

} // namespace trenzel
