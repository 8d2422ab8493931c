#pragma once
// The real devices: SDL's keyboard, mouse and joystick state, and the application's pointer.

#include <functional>

#include <SDL_joystick.h>

#include "input/InputDevices.h"

namespace trenzel {

class SDLInputDevices : public IInputDevices {
public:
    // The joystick may be null (none opened); the pointer comes from the application, which
    // keeps it on every motion event. Neither the settings nor the joystick are owned.
    SDLInputDevices(const Config& config, SDL_Joystick* joystick,
                    std::function<sgui::Point()> pointer);

    const Config& getConfig() override { return config_; }
    KeyboardState getKeyboard() override;
    JoystickReading getJoystick() override;
    MouseButtons getMouseButtons() override;
    sgui::Point getPointer() override;

private:
    const Config& config_;
    SDL_Joystick* joystick_;
    std::function<sgui::Point()> pointer_;
};

} // namespace trenzel
