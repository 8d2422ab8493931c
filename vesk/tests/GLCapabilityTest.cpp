/*
 * Checks the decision functions that turn driver strings and capability flags into render options,
 * without opening a window or a GL context. Tables of cases feed isDriverUsable and
 * degradeRenderOptions through parameterised tests, while plain tests cover the verdicts on single
 * options and the text of the joystick list. The builders caps and options keep each table row on
 * one line, so their argument order is what gives the bare true and false values a meaning.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "vesk/GLCapability.h"

using namespace vesk;

namespace {

struct DriverCase {
    const char* renderer;
    const char* version;
    bool usable;
};

class DriverCheck : public testing::TestWithParam<DriverCase> {};

TEST_P(DriverCheck, OnlyOldRadeonDriversAreUnusable)
{
    // The strings are streamed into the message because gtest can print a DriverCase only as raw
    // bytes.
    EXPECT_EQ(isDriverUsable(GetParam().renderer, GetParam().version), GetParam().usable)
        << GetParam().renderer << " / " << GetParam().version;
}

// The limit lies between 2.0.6644 and 2.0.6645, and the numbers are compared from left to right:
// 1.5.9999 fails on its first number although its third is far above 6645.
INSTANTIATE_TEST_SUITE_P(
    Drivers, DriverCheck,
    testing::Values(DriverCase{"ATI Radeon X1600", "2.0.6644 WinXP Release", false},
                    DriverCase{"ATI Radeon X1600", "2.0.6645 WinXP Release", true},
                    DriverCase{"ATI Radeon X1600", "2.1.7000 Release", true},
                    DriverCase{"ATI Radeon X1600", "2.0.5000", false},
                    DriverCase{"ATI Radeon X1600", "1.5.9999", false},
                    DriverCase{"ATI Radeon X1600", "3.0.0", true},
                    // Fewer than three numbers: nothing to compare.
                    DriverCase{"ATI Radeon X1600", "2.0", true},
                    DriverCase{"ATI Radeon X1600", "", true},
                    // The first three-number group counts, wherever it stands.
                    DriverCase{"Mesa DRI Radeon R300", "2.1 Mesa 7.0.4", true},
                    DriverCase{"Mesa DRI Radeon R300", "1.3 Mesa 2.0.100", false},
                    // A group too long for any integer still compares as large.
                    DriverCase{"ATI Radeon X1600", "2.0.99999999999999999999999", true},
                    // Without the word Radeon (case matters) the version is never looked at.
                    DriverCase{"GeForce 6600", "2.0.6644", true},
                    DriverCase{"GeForce 6600", "1.1.0", true},
                    DriverCase{"AMD RADEON HD", "2.0.6644", true},
                    DriverCase{"", "", true}));

struct DegradeCase {
    // Becomes the suffix of the test name, so it has to be unique in the table and may hold only
    // letters, digits and underscores.
    const char* name;
    GLCapabilities caps;
    RenderOptions expected;
};

// Four bools in a row: a swapped pair still compiles and shows up only as a row that tests
// something else.
GLCapabilities caps(bool driver, bool shaders, bool npot, bool gl15, int bpp)
{
    GLCapabilities c;
    c.driverUsable = driver;
    c.shaderExtensions = shaders;
    c.npotExtension = npot;
    c.openGL15 = gl15;
    c.bitsPerPixel = bpp;
    return c;
}

RenderOptions options(bool shader, bool npot, bool vertexBuffer)
{
    RenderOptions o;
    o.shader = shader;
    o.npotUsable = npot;
    o.vertexBuffer = vertexBuffer;
    return o;
}

class StartUpDecision : public testing::TestWithParam<DegradeCase> {};

TEST_P(StartUpDecision, SwitchesOffWhatTheMachineCannotDo)
{
    // Starting with everything on means that each false in the result was put there by
    // degradeRenderOptions.
    const RenderOptions got = degradeRenderOptions(options(true, true, true), GetParam().caps);
    EXPECT_EQ(got.shader, GetParam().expected.shader);
    EXPECT_EQ(got.npotUsable, GetParam().expected.npotUsable);
    EXPECT_EQ(got.vertexBuffer, GetParam().expected.vertexBuffer);
}

// Between the first and the last row one capability is missing at a time. An unusable driver costs
// both the shader and NPOT textures but leaves the vertex buffer, while a display below 32 bits
// costs the shader alone, at 24 bits just as at 16.
INSTANTIATE_TEST_SUITE_P(
    Machines, StartUpDecision,
    testing::Values(DegradeCase{"everything", caps(true, true, true, true, 32), options(true, true, true)},
                    DegradeCase{"oldRadeon", caps(false, true, true, true, 32), options(false, false, true)},
                    DegradeCase{"noShaderExtensions", caps(true, false, true, true, 32), options(false, true, true)},
                    DegradeCase{"sixteenBitDisplay", caps(true, true, true, true, 16), options(false, true, true)},
                    DegradeCase{"twentyFourBitDisplay", caps(true, true, true, true, 24), options(false, true, true)},
                    DegradeCase{"noNpot", caps(true, true, false, true, 32), options(true, false, true)},
                    DegradeCase{"noOpenGL15", caps(true, true, true, false, 32), options(true, true, false)},
                    DegradeCase{"nothing", caps(false, false, false, false, 16), options(false, false, false)}),
    [](const testing::TestParamInfo<DegradeCase>& info) { return std::string(info.param.name); });

// Options the user has off stay off, whatever the machine offers.
TEST(StartUpDecision, NeverSwitchesAnythingOn)
{
    const RenderOptions got = degradeRenderOptions(options(false, false, false), caps(true, true, true, true, 32));
    EXPECT_FALSE(got.shader);
    EXPECT_FALSE(got.npotUsable);
    EXPECT_FALSE(got.vertexBuffer);
}

TEST(SettingsVerdict, ShaderNeedsSupportAndWarnsBelowThirtyTwoBits)
{
    // A null caption marks a verdict that comes without a message.
    const OptionVerdict fine = verdictForShader(true, 32);
    EXPECT_TRUE(fine.keepOn);
    EXPECT_EQ(fine.caption, nullptr);

    // Low colour depth is a warning here and the option stays on, whereas degradeRenderOptions
    // switches the shader off at the same 16 bits.
    const OptionVerdict slow = verdictForShader(true, 16);
    EXPECT_TRUE(slow.keepOn);
    EXPECT_STREQ(slow.caption, L"warning");
    EXPECT_STREQ(slow.text, L"画面の色が32bitではありません。\n32bitカラーでない状態でシェーダを使う場合、極端に動作が遅くなる可能性があります。\n32bitカラーにするか、フルスクリーンモードにすることで対処可能です。");

    // Missing support outranks colour depth: both depths give the same error, and the 32-bit
    // warning does not appear.
    for (int bpp : {16, 32}) {
        const OptionVerdict refused = verdictForShader(false, bpp);
        EXPECT_FALSE(refused.keepOn);
        EXPECT_STREQ(refused.caption, L"error");
        EXPECT_STREQ(refused.text, L"未対応の環境のようです。\nこの機能を使用するにはOpenGL2.0およびGL_EXT_framebuffer_object拡張に対応している必要があります。");
    }
}

TEST(SettingsVerdict, VertexBufferNeedsOpenGL15)
{
    EXPECT_TRUE(verdictForVertexBuffer(true).keepOn);
    EXPECT_EQ(verdictForVertexBuffer(true).caption, nullptr);
    const OptionVerdict refused = verdictForVertexBuffer(false);
    EXPECT_FALSE(refused.keepOn);
    EXPECT_STREQ(refused.caption, L"error");
    EXPECT_STREQ(refused.text, L"未対応の環境のようです。\nこの機能を使用するにはOpenGL1.5に対応している必要があります。");
}

TEST(JoystickList, OneLinePerJoystickAfterTheHeading)
{
    std::ostringstream none;
    writeJoystickList(none, {});
    EXPECT_EQ(none.str(), "joystick\n");
    std::ostringstream two;
    // A joystick without a name still takes its numbered line, so the numbers keep matching the
    // positions in the list.
    writeJoystickList(two, {"USB Gamepad", ""});
    EXPECT_EQ(two.str(), "joystick\nJoystick 0: USB Gamepad\nJoystick 1: \n");
}

} // namespace
