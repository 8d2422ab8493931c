/*
 * Reduces keyboard, joystick and mouse readings to 16-bit words of direction and button bits. The
 * conversion functions work only on the values handed to them, while the read functions fetch
 * those values from the installed device source and report no input when there is none. A joystick
 * takes two steps: its raw reading becomes a state of pads and axes, and that state becomes bits.
 */
#include "input/InputDevices.h"

#include "config/Config.h"

namespace trenzel {

namespace {

IInputDevices* installedDevices = nullptr;

// A configured number outside the pad range counts as not held, which keeps it from indexing past
// the array.
bool padHeld(const JoystickState& state, int pad)
{
    return pad >= 0 && pad < JoystickState::padCount && state.pads[static_cast<std::size_t>(pad)] != 0;
}

constexpr int keyUp = 273;
constexpr int keyDown = 274;
constexpr int keyRight = 275;
constexpr int keyLeft = 276;

} // namespace

std::uint16_t keyboardBits(const KeyboardState& keys, const Config& config)
{
    // With opposite keys held, up beats down and right beats left, so the two never cancel out.
    std::uint16_t word = 0;
    // The arrow keys always steer, whatever "key6"-"key9" name.
    if (keys.isDown(config.key(6)) || keys.isDown(keyUp))
        word |= InputBit::up;
    else if (keys.isDown(config.key(7)) || keys.isDown(keyDown))
        word |= InputBit::down;
    if (keys.isDown(config.key(8)) || keys.isDown(keyRight))
        word |= InputBit::right;
    else if (keys.isDown(config.key(9)) || keys.isDown(keyLeft))
        word |= InputBit::left;
    for (int i = 0; i < InputBit::buttonCount; ++i)
        if (keys.isDown(config.key(i)))
            word |= InputBit::button(i);
    return word;
}

JoystickState joystickState(const JoystickReading& reading, const Config& config)
{
    JoystickState state;
    if (!reading.open)
        return state;
    for (std::size_t i = 0; i < reading.buttons.size(); ++i)
        state.pads[i] = reading.buttons[i] ? 1 : 0;
    const int t = config.threshold1();
    // Each of these axes becomes two pads, positive side first. With a threshold of 8000, a
    // reading of -9000 on axis 3 sets pad 19 and leaves 18 clear.
    for (std::size_t a = 2; a <= 4; ++a) {
        state.pads[16 + 2 * (a - 2)] = reading.axes[a] > t ? 1 : 0;
        state.pads[17 + 2 * (a - 2)] = reading.axes[a] < -t ? 1 : 0;
    }
    state.x = reading.axes[0];
    state.y = reading.axes[1];
    // A negative axis number can only come from a hand-edited "config": no axis.
    if (config.daxis1() >= 0 && config.daxis1() < 5)
        state.analog1 = reading.axes[static_cast<std::size_t>(config.daxis1())];
    if (config.daxis2() >= 0 && config.daxis2() < 5)
        state.analog2 = reading.axes[static_cast<std::size_t>(config.daxis2())];
    // Runs after the axes are copied, so the hat overrides x and y while analog1 and analog2 keep
    // the axis values. If opposite hat bits are set, down and left win, being assigned last.
    if (config.hat()) {
        if (reading.hat & JoystickReading::hatUp)
            state.y = -32767;
        if (reading.hat & JoystickReading::hatDown)
            state.y = 32767;
        if (reading.hat & JoystickReading::hatRight)
            state.x = 32767;
        if (reading.hat & JoystickReading::hatLeft)
            state.x = -32767;
    }
    return state;
}

std::uint16_t joystickBits(const JoystickState& state, const Config& config)
{
    const int t = config.threshold1();
    std::uint16_t word = 0;
    // Negative y is up. The comparison is strict: a stick exactly at the threshold does not steer.
    if (state.y < -t)
        word |= InputBit::up;
    else if (state.y > t)
        word |= InputBit::down;
    if (state.x > t)
        word |= InputBit::right;
    else if (state.x < -t)
        word |= InputBit::left;
    for (int i = 0; i < InputBit::buttonCount; ++i)
        if (padHeld(state, config.pad(i)))
            word |= InputBit::button(i);
    return word;
}

// Yields one button at most: left hides right, and right hides middle.
std::uint16_t mouseBits(const MouseButtons& buttons)
{
    if (buttons.left)
        return InputBit::button(0);
    if (buttons.right)
        return InputBit::button(1);
    if (buttons.middle)
        return InputBit::button(3);
    return 0;
}

// Only the pointer is kept, so the devices must outlive their installation; null uninstalls them.
void setInputDevices(IInputDevices* devices) { installedDevices = devices; }

IInputDevices* getInputDevices() { return installedDevices; }

std::uint16_t readKeyboardBits()
{
    IInputDevices* d = installedDevices;
    return d ? keyboardBits(d->getKeyboard(), d->getConfig()) : 0;
}

JoystickState readJoystickState()
{
    IInputDevices* d = installedDevices;
    return d ? joystickState(d->getJoystick(), d->getConfig()) : JoystickState();
}

std::uint16_t readJoystickBits()
{
    IInputDevices* d = installedDevices;
    return d ? joystickBits(readJoystickState(), d->getConfig()) : 0;
}

std::uint16_t readMouseBits()
{
    IInputDevices* d = installedDevices;
    return d ? mouseBits(d->getMouseButtons()) : 0;
}

} // namespace trenzel
