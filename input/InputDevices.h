#pragma once
// Input words from the devices. What the devices report (keys down, joystick axes, buttons and
// hat, mouse buttons and pointer) is kept apart from how a word is computed from it, so the
// computation can be fed any state.

#include <array>
#include <cstdint>

#include "sgui/Geometry.h"

namespace trenzel {

class Config;

// Bits of an input word; bits 10 to 15 are always 0.
namespace InputBit {
constexpr std::uint16_t up = 0x0001;
constexpr std::uint16_t down = 0x0002;
constexpr std::uint16_t left = 0x0004;
constexpr std::uint16_t right = 0x0008;
constexpr std::uint16_t button(int n) { return static_cast<std::uint16_t>(0x0010u << n); }
constexpr int buttonCount = 6;
constexpr std::uint16_t all = 0x03FF;
} // namespace InputBit

// SDL's key-state table: one flag per SDL 1.2 key symbol value. Not owned.
struct KeyboardState {
    const std::uint8_t* keys = nullptr;
    int count = 0;

    // Codes outside the table (a hand-edited "config") are never held.
    bool isDown(int code) const { return code >= 0 && code < count && keys[code] != 0; }
};

// What SDL reports for the open joystick; everything 0 when none is open.
struct JoystickReading {
    // Hat bits, the values of SDL's SDL_HAT_UP, _RIGHT, _DOWN and _LEFT.
    static constexpr std::uint8_t hatUp = 0x01;
    static constexpr std::uint8_t hatRight = 0x02;
    static constexpr std::uint8_t hatDown = 0x04;
    static constexpr std::uint8_t hatLeft = 0x08;

    bool open = false;
    std::array<std::int16_t, 5> axes{};   // axes the joystick lacks read 0
    std::array<bool, 16> buttons{};
    std::uint8_t hat = 0;                 // hat 0
};

// The joystick as the input word sees it, after the thresholds and the hat setting.
struct JoystickState {
    static constexpr int padCount = 22;

    // 0-15 buttons 0-15; 16/17 axis 2 above threshold / below -threshold; 18/19 axis 3;
    // 20/21 axis 4. The "pad0"-"pad6" settings index this table.
    std::array<std::uint8_t, padCount> pads{};
    std::int32_t x = 0;       // axis 0, or the hat
    std::int32_t y = 0;       // axis 1 (negative is up), or the hat
    std::int32_t analog1 = 0; // axis "daxis1" when below 5
    std::int32_t analog2 = 0; // axis "daxis2" when below 5
};

struct MouseButtons {
    bool left = false;
    bool middle = false;
    bool right = false;
};

// The word computations. All comparisons with the thresholds are strict.
std::uint16_t keyboardBits(const KeyboardState& keys, const Config& config);
JoystickState joystickState(const JoystickReading& reading, const Config& config);
std::uint16_t joystickBits(const JoystickState& state, const Config& config);
// At most one bit: left 0x10, else right 0x20, else middle 0x80.
std::uint16_t mouseBits(const MouseButtons& buttons);

// The devices and the settings that bind them, as the application has them.
class IInputDevices {
public:
    virtual ~IInputDevices() = default;
    virtual const Config& getConfig() = 0;
    virtual KeyboardState getKeyboard() = 0;
    virtual JoystickReading getJoystick() = 0;
    virtual MouseButtons getMouseButtons() = 0;
    // The last pointer position in the 640 x 480 logical screen, y down.
    virtual sgui::Point getPointer() = 0;
};

// The application installs its devices once the settings and the joystick exist and removes them
// (nullptr) before either goes away. Not owned. With none installed every reader yields 0.
void setInputDevices(IInputDevices* devices);
IInputDevices* getInputDevices();

// Readers of the installed devices, for the game's sampling and the menu cursor.
std::uint16_t readKeyboardBits();
JoystickState readJoystickState();
std::uint16_t readJoystickBits();
std::uint16_t readMouseBits();

} // namespace trenzel
