/*
 * Checks how keyboard, joystick and mouse state turn into the bits of an input word, and how
 * InputStateSender::sample() ORs the three. The table-driven keyboard and joystick tests create a
 * FakeInputDevices, apply a case's settings to its config and compare the result. The joystick is
 * covered in two stages: joystickState() turns a raw reading into position, analog values and pad
 * flags, and joystickBits() turns such a state into bits. The last test runs with no devices
 * installed.
 */
#include "input/InputDevices.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "input/InputStateSender.h"
#include "input/tests/FakeInputDevices.h"

namespace {

using namespace trenzel;
using trenzel::test::FakeInputDevices;

// Key codes as SDL 1.2 numbers them; the letters below are the ASCII codes of their lowercase
// forms.
constexpr int arrowUp = 273, arrowDown = 274, arrowRight = 275, arrowLeft = 276;
constexpr int keyZ = 122, keyX = 120, keyS = 115;
constexpr int keyI = 105, keyJ = 106, keyK = 107, keyL = 108;

// ---- keyboard ---------------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    std::vector<std::pair<int, int>> bindings; // (setting index, key code) over the defaults
    std::vector<int> down;
    std::uint16_t expected;
};

class KeyboardBits : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyboardBits, FollowTheBindings)
{
    const KeyCase& c = GetParam();
    FakeInputDevices devices;
    // The config belongs to this case's own devices object, so bindings not listed keep their
    // defaults and no change reaches the next case.
    for (auto [index, code] : c.bindings)
        devices.config.setKey(index, code);
    for (int code : c.down)
        devices.press(code);
    EXPECT_EQ(keyboardBits(devices.getKeyboard(), devices.config), c.expected);
}

// Moves the direction settings to letters; settings 6, 8 and 9 are up, right and left, as the
// rebound cases below show.
const std::vector<std::pair<int, int>> ijkl = {{6, keyI}, {7, keyK}, {8, keyL}, {9, keyJ}};

// Opposite directions are never both set by the keyboard: up beats down and right beats left, no
// matter whether the key is an arrow or a rebound one. The arrows keep steering after a rebind, so
// with ijkl bound, arrow left together with L gives right alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyboardBits,
    ::testing::Values(
        KeyCase{"nothing", {}, {}, 0},
        KeyCase{"upAndDownGiveUp", {}, {arrowUp, arrowDown}, InputBit::up},
        KeyCase{"leftAndRightGiveRight", {}, {arrowLeft, arrowRight}, InputBit::right},
        KeyCase{"downAndLeft", {}, {arrowDown, arrowLeft}, InputBit::down | InputBit::left},
        KeyCase{"defaultButtons", {}, {keyZ, keyX, keyS},
                InputBit::button(0) | InputBit::button(1) | InputBit::button(5)},
        KeyCase{"reboundUp", ijkl, {keyI}, InputBit::up},
        KeyCase{"reboundLeft", ijkl, {keyJ}, InputBit::left},
        KeyCase{"arrowsStillSteerWhenRebound", ijkl, {arrowDown, arrowRight},
                InputBit::down | InputBit::right},
        KeyCase{"reboundUpBeatsArrowDown", ijkl, {keyI, arrowDown}, InputBit::up},
        KeyCase{"arrowLeftLosesToReboundRight", ijkl, {arrowLeft, keyL}, InputBit::right},
        KeyCase{"reboundButton", {{3, keyI}}, {keyI}, InputBit::button(3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyboardBitsTable, CodesOutsideTheTableAreNeverHeld)
{
    // Every byte is "down", but only the first five belong to the table.
    const std::vector<std::uint8_t> bytes(10, 1);
    // The size given is 5 although 10 bytes exist, so codes 0 to 4 are valid and a read beyond
    // them would find a 1 and set a wrong bit.
    const KeyboardState keys{bytes.data(), 5};
    FakeInputDevices devices;
    // Code 400 takes all ten settings out of the table first, so that only the three set below can
    // matter. The fixed arrow codes, 273 to 276, lie outside it as well.
    for (int i = 0; i < 10; ++i)
        devices.config.setKey(i, 400);
    // Code 7 has a byte in the vector but lies past the stated size, and -1 lies before the table.
    // Only code 3 is inside, which leaves button 2 as the single bit.
    devices.config.setKey(0, 7);
    devices.config.setKey(1, -1);
    devices.config.setKey(2, 3);
    EXPECT_EQ(keyboardBits(keys, devices.config), InputBit::button(2));
}

// ---- joystick -----------------------------------------------------------------------------

struct StickCase {
    const char* name;
    std::int32_t x, y;
    std::vector<int> pads;                     // pad flags set
    std::vector<std::pair<int, int>> bindings; // (setting index, pad number) over the defaults
    std::uint16_t expected;
};

class JoystickBits : public ::testing::TestWithParam<StickCase> {};

TEST_P(JoystickBits, FollowThresholdAndPads)
{
    const StickCase& c = GetParam();
    FakeInputDevices devices; // threshold1 15000, pads 0-5 = buttons 0-5
    for (auto [index, pad] : c.bindings)
        devices.config.setPad(index, pad);
    // The state is filled in directly, without joystickState(), so these cases depend on the
    // threshold and the pad bindings alone.
    JoystickState state;
    state.x = c.x;
    state.y = c.y;
    for (int p : c.pads)
        state.pads[static_cast<std::size_t>(p)] = 1;
    EXPECT_EQ(joystickBits(state, devices.config), c.expected);
}

// The comparison with the threshold is strict: 15000 sets nothing, while x 15001 gives right and y
// -15001 gives up, as y grows downwards. A flag counts only through a binding, so pad 10 alone
// does nothing and pad 17 works once button 2 is bound to it. In the last case flag 0 is set but
// button 0 has been bound away from it to -1, so the word stays 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickBits,
    ::testing::Values(
        StickCase{"centred", 0, 0, {}, {}, 0},
        StickCase{"up", 0, -20000, {}, {}, InputBit::up},
        StickCase{"down", 0, 20000, {}, {}, InputBit::down},
        StickCase{"thresholdItselfIsNotPast", 15000, -15000, {}, {}, 0},
        StickCase{"justPastTheThreshold", 15001, -15001, {}, {}, InputBit::right | InputBit::up},
        StickCase{"left", -32768, 0, {}, {}, InputBit::left},
        StickCase{"downLeft", -20000, 20000, {}, {}, InputBit::down | InputBit::left},
        StickCase{"buttons", 0, 0, {0, 5}, {}, InputBit::button(0) | InputBit::button(5)},
        StickCase{"unboundButton", 0, 0, {10}, {}, 0},
        StickCase{"buttonOnAnAxisHalf", 0, 0, {17}, {{2, 17}}, InputBit::button(2)},
        StickCase{"padNumbersOutsideTheTableNeverHeld", 0, 0, {0, 21},
                  {{0, -1}, {1, 22}, {2, 1000}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadingCase {
    const char* name;
    JoystickReading reading;
    // Indices of the raw axes that feed analog1 and analog2. The values 5 and -1 select no axis
    // and give 0.
    int daxis1, daxis2;
    bool hat;
    JoystickState expected;
};

// Sets open as well, because a reading that is not open yields an all-zero state whatever else it
// holds.
JoystickReading openWith(std::array<std::int16_t, 5> axes, std::vector<int> buttons = {},
                         std::uint8_t hat = 0)
{
    JoystickReading r;
    r.open = true;
    r.axes = axes;
    for (int b : buttons)
        r.buttons[static_cast<std::size_t>(b)] = true;
    r.hat = hat;
    return r;
}

JoystickState stateWith(std::int32_t x, std::int32_t y, std::int32_t a1, std::int32_t a2,
                        std::vector<int> pads = {})
{
    JoystickState s;
    s.x = x;
    s.y = y;
    s.analog1 = a1;
    s.analog2 = a2;
    for (int p : pads)
        s.pads[static_cast<std::size_t>(p)] = 1;
    return s;
}

class JoystickStateFromReading : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(JoystickStateFromReading, MapsAxesButtonsAndHat)
{
    const ReadingCase& c = GetParam();
    FakeInputDevices devices;
    devices.config.setDaxis1(c.daxis1);
    devices.config.setDaxis2(c.daxis2);
    devices.config.setHat(c.hat);
    const JoystickState s = joystickState(c.reading, devices.config);
    EXPECT_EQ(s.pads, c.expected.pads);
    EXPECT_EQ(s.x, c.expected.x);
    EXPECT_EQ(s.y, c.expected.y);
    EXPECT_EQ(s.analog1, c.expected.analog1);
    EXPECT_EQ(s.analog2, c.expected.analog2);
}

// All axes are deflected and two buttons held, yet the reading is not open. The expected zero
// state therefore shows that open alone decides; otherwise pads and analog values would appear.
JoystickReading closedButMoved()
{
    JoystickReading r = openWith({30000, 30000, 30000, 30000, 30000}, {0, 1});
    r.open = false;
    return r;
}

// Buttons keep their numbers as pads, and axes 2 to 4 add a pad for each half, starting at 16 with
// the positive half first. So 20000 on axis 2 sets pad 16, -20000 on axis 3 sets pad 19, and 15000
// on axis 4 sets none, being only at the threshold. A pressed hat replaces just the coordinate it
// points along: hat left turns (5, 5) into (-32767, 5), and a centred hat leaves both as they are.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickStateFromReading,
    ::testing::Values(
        ReadingCase{"noJoystickReadsZero", closedButMoved(), 0, 1, true, JoystickState()},
        ReadingCase{"axesAndButtons", openWith({100, -200, 0, 0, 0}, {3, 15}), 5, 5, false,
                    stateWith(100, -200, 0, 0, {3, 15})},
        ReadingCase{"axisHalvesArePads", openWith({0, 0, 20000, -20000, 15000}), 5, 5, false,
                    stateWith(0, 0, 0, 0, {16, 19})},
        ReadingCase{"analogAxesChosen", openWith({1, 2, 3000, -4000, 5}), 2, 3, false,
                    stateWith(1, 2, 3000, -4000)},
        ReadingCase{"analogAxisFourAndNone", openWith({1, 2, 3, 4, -5}), 4, -1, false,
                    stateWith(1, 2, -5, 0)},
        ReadingCase{"hatRightUpOverridesAxes",
                    openWith({5, 5, 0, 0, 0}, {}, JoystickReading::hatRight | JoystickReading::hatUp),
                    5, 5, true, stateWith(32767, -32767, 0, 0)},
        ReadingCase{"hatLeft", openWith({5, 5, 0, 0, 0}, {}, JoystickReading::hatLeft), 5, 5, true,
                    stateWith(-32767, 5, 0, 0)},
        ReadingCase{"hatCentredKeepsAxes", openWith({5, -6, 0, 0, 0}), 5, 5, true,
                    stateWith(5, -6, 0, 0)},
        ReadingCase{"hatIgnoredWhenOff",
                    openWith({5, -6, 0, 0, 0}, {}, JoystickReading::hatDown), 5, 5, false,
                    stateWith(5, -6, 0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- mouse --------------------------------------------------------------------------------

TEST(MouseBits, AtMostOneButton)
{
    struct Case {
        bool left, middle, right;
        std::uint16_t expected;
    };
    // Left beats right and right beats middle, giving buttons 0, 1 and 3. With middle and right
    // held, for example, only button 1 is set.
    const Case cases[] = {
        {false, false, false, 0},
        {true, false, false, InputBit::button(0)},
        {true, false, true, InputBit::button(0)},
        {true, true, true, InputBit::button(0)},
        {false, false, true, InputBit::button(1)},
        {false, true, true, InputBit::button(1)},
        {false, true, false, InputBit::button(3)},
    };
    for (const Case& c : cases) {
        MouseButtons b;
        b.left = c.left;
        b.middle = c.middle;
        b.right = c.right;
        // The three flags are printed on failure, so a message ending in 011 points to the case
        // with middle and right held.
        EXPECT_EQ(mouseBits(b), c.expected) << c.left << c.middle << c.right;
    }
}

// ---- the sampled word ORs the devices -------------------------------------------------------

TEST(SampledWord, OrsTheDevices)
{
    struct Case {
        const char* name;
        std::vector<int> keys;
        std::int16_t stickX, stickY;
        bool mouseLeft;
        std::uint16_t expected;
    };
    // Opposite directions cancel only within one device. Up from the keyboard and down from the
    // stick both stay in the word, and a bit set by two devices is simply set once.
    const Case cases[] = {
        {"keyboardUpStickDown", {arrowUp}, 0, 20000, false, InputBit::up | InputBit::down},
        {"keyboardRightStickLeft", {arrowRight}, -20000, 0, false,
         InputBit::right | InputBit::left},
        {"keyAndMouseButtons", {keyX}, 0, 0, true, InputBit::button(0) | InputBit::button(1)},
        {"sameBitTwice", {arrowUp}, 0, -20000, false, InputBit::up},
    };
    for (const Case& c : cases) {
        FakeInputDevices devices;
        for (int k : c.keys)
            devices.press(k);
        // The reading has to be marked open even for a centred stick, or the stick values of the
        // other cases would read as zero.
        devices.joystick = openWith({c.stickX, c.stickY, 0, 0, 0});
        devices.mouse.left = c.mouseLeft;
        InputStateSender sender;
        EXPECT_EQ(sender.sample(), c.expected) << c.name;
    }
}

TEST(SampledWord, NoDevicesReadZero)
{
    // Holds only if the fakes of earlier tests have been destroyed, since their destructor sets
    // the registration to null. With none installed, each reader must return 0 instead of using
    // the null pointer.
    EXPECT_EQ(getInputDevices(), nullptr);
    EXPECT_EQ(readKeyboardBits(), 0);
    EXPECT_EQ(readJoystickBits(), 0);
    EXPECT_EQ(readMouseBits(), 0);
    InputStateSender sender;
    EXPECT_EQ(sender.sample(), 0);
}

} // namespace
