/*
 * Stands in for the real input devices: construction registers the object through setInputDevices
 * and destruction sets the registration to null, while tests change the public fields that the
 * getters hand out.
 */
#pragma once
// Devices in a chosen state, installed for the lifetime of the object.

#include <cstdint>
#include <vector>

#include "config/Config.h"
#include "input/InputDevices.h"

namespace trenzel::test {

class FakeInputDevices : public IInputDevices {
public:
    static constexpr int keyTableSize = 323; // SDLK_LAST of SDL 1.2

    FakeInputDevices() : config("unused-config"), keys(keyTableSize) { setInputDevices(this); }
    ~FakeInputDevices() override { setInputDevices(nullptr); }

    // at() throws std::out_of_range for a code outside 0 to 322; a negative code becomes a huge
    // index in the cast and throws too.
    void press(int code) { keys.at(static_cast<std::size_t>(code)) = 1; }

    const Config& getConfig() override { return config; }
    KeyboardState getKeyboard() override { return {keys.data(), static_cast<int>(keys.size())}; }
    JoystickReading getJoystick() override { return joystick; }
    MouseButtons getMouseButtons() override { return mouse; }
    sgui::Point getPointer() override { return pointer; }

    Config config;
    std::vector<std::uint8_t> keys;
    JoystickReading joystick;
    MouseButtons mouse;
    sgui::Point pointer;
};

} // namespace trenzel::test
