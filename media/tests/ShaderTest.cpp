// TRENZEL_TEST_DISPLAY
// The game's shaders under Mesa: every program of the resource table compiles, links and has the
// uniforms its callers set; the blur passes spread a lone bright texel along their own axis only,
// the bright pass keeps bright parts and drops dim ones, and the background shaders light only
// where the block's line texture is opaque.

#include "vesk/tests/GLTestWindow.h"

#include "vesk/ProgramObject.h"
#include "vesk/ShaderObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vesk;

namespace {

const std::string shaderDir = std::string(TRENZEL_SOURCE_DIR) + "/media/shaders/";

Ref<ProgramObject> programOf(const std::string& vertex, const std::string& fragment)
{
    Ref<ProgramObject> program(new ProgramObject);
    if (!vertex.empty())
        program->attach(Ref<ShaderObject>(new VertexShader(shaderDir + vertex)));
    program->attach(Ref<ShaderObject>(new FragmentShader(shaderDir + fragment)));
    program->link();
    return program;
}

struct ProgramCase {
    const char* vertex; // "" for a fragment shader alone
    const char* fragment;
    std::vector<const char*> uniforms; // what the callers set
};

class GameProgram : public test::GLTest, public testing::WithParamInterface<ProgramCase> {};

TEST_P(GameProgram, CompilesLinksAndHasTheUniformsItsCallersSet)
{
    const ProgramCase& c = GetParam();
    Ref<ProgramObject> program;
    ASSERT_NO_THROW(program = programOf(c.vertex, c.fragment));
    for (const Ref<ShaderObject>& shader : program->getShaders())
        EXPECT_TRUE(shader->isCompiled()) << shader->getFileName();
    for (const char* name : c.uniforms)
        EXPECT_GE(glGetUniformLocationARB(program->getHandle(), name), 0) << name << " is not used";
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameProgram,
    testing::Values(ProgramCase{"", "bloom.fsh", {"width", "height", "pass"}},
                    ProgramCase{"", "glow.fsh", {"width", "height", "pass"}},
                    ProgramCase{"", "title_glow.fsh", {"width", "height", "pass"}},
                    ProgramCase{"title.vsh", "title.fsh", {"icam", "freq", "basecolor"}},
                    ProgramCase{"stage2.vsh", "stage2.fsh", {"icam", "freq"}},
                    ProgramCase{"stage4.vsh", "stage4.fsh", {"icam"}}),
    [](const testing::TestParamInfo<ProgramCase>& info) {
        std::string name = info.param.fragment;
        return name.substr(0, name.find('.'));
    });

// --- What the passes compute -----------------------------------------------------------------

constexpr int side = 64;

class ShaderPass : public test::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        glGenTextures(1, &texture_);
        glViewport(0, 0, side, side);
    }
    void TearDown() override
    {
        glDeleteTextures(1, &texture_);
        GLTest::TearDown();
    }

    // A side x side RGBA texture of one colour, with one texel of another at (32, 32).
    void upload(unsigned char background, unsigned char spot, unsigned char alpha = 255)
    {
        std::vector<unsigned char> pixels(side * side * 4);
        for (int i = 0; i < side * side; ++i) {
            bool centre = i == 32 * side + 32;
            for (int c = 0; c < 3; ++c)
                pixels[4 * i + c] = centre ? spot : background;
            pixels[4 * i + 3] = alpha;
        }
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }

    // The texture over the whole viewport with the program, texel centres on pixel centres;
    // `uniforms` runs while the program is current.
    template <class F>
    void drawTextured(ProgramObject& program, F uniforms)
    {
        program.enable();
        uniforms(program.getHandle());
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glNormal3f(0, 0, 1);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(-1, -1);
        glTexCoord2f(1, 0);
        glVertex2f(1, -1);
        glTexCoord2f(1, 1);
        glVertex2f(1, 1);
        glTexCoord2f(0, 1);
        glVertex2f(-1, 1);
        glEnd();
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        program.disable();
    }

    // One pass of a blur shader, set up as the bloom and the glow set it up.
    void drawPass(ProgramObject& program, int pass)
    {
        drawTextured(program, [&](GLhandleARB) {
            program.setUniform("width", float(side));
            program.setUniform("height", float(side));
            program.setUniform("pass", pass);
        });
    }

    // A background program with the camera at the origin. Uniforms a program lacks are skipped
    // quietly here; the table test checks that each has those its callers set.
    void drawBlock(ProgramObject& program, float freq, const float basecolor[4])
    {
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        drawTextured(program, [&](GLhandleARB handle) {
            glUniformMatrix4fvARB(glGetUniformLocationARB(handle, "icam"), 1, GL_FALSE, identity);
            glUniform1fARB(glGetUniformLocationARB(handle, "freq"), freq);
            glUniform4fvARB(glGetUniformLocationARB(handle, "basecolor"), 1, basecolor);
        });
    }

    static std::vector<unsigned char> rgbFrame()
    {
        std::vector<unsigned char> rgb(side * side * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, side, side, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        return rgb;
    }

    // Red of every pixel, rows from the bottom.
    static std::vector<int> frame()
    {
        std::vector<unsigned char> rgb = rgbFrame();
        std::vector<int> red(side * side);
        for (int i = 0; i < side * side; ++i)
            red[i] = rgb[3 * i];
        return red;
    }

    GLuint texture_ = 0;
};

// Pixels (x, y) that are lit.
std::vector<std::pair<int, int>> litPixels(const std::vector<int>& red)
{
    std::vector<std::pair<int, int>> lit;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (red[y * side + x] > 0)
                lit.emplace_back(x, y);
    return lit;
}

struct BlurCase {
    const char* shader;
    int pass;
    bool across; // true: along x
    int reach;   // lit pixels reach at most this far from the spot
};

class BlurPass : public ShaderPass, public testing::WithParamInterface<BlurCase> {};

TEST_P(BlurPass, SpreadsALoneTexelAlongItsAxisOnly)
{
    const BlurCase& c = GetParam();
    Ref<ProgramObject> program = programOf("", c.shader);
    upload(0, 255);
    drawPass(*program, c.pass);
    const std::vector<int> red = frame();
    auto at = [&](int d) { return c.across ? red[32 * side + 32 + d] : red[(32 + d) * side + 32]; };
    for (auto [x, y] : litPixels(red)) {
        EXPECT_EQ(c.across ? y : x, 32) << "lit off the axis at (" << x << ", " << y << ")";
        EXPECT_LE(std::abs((c.across ? x : y) - 32), c.reach) << x << ", " << y;
    }
    // Brightest at the spot, falling off evenly on both sides, and spread over several pixels.
    for (int d = 1; d <= 3; ++d) {
        EXPECT_NEAR(at(d), at(-d), 1) << d;
        EXPECT_LT(at(d), at(d - 1)) << d;
        EXPECT_GT(at(d), 0) << d;
    }
    int sum = 0;
    for (int d = -c.reach; d <= c.reach; ++d)
        sum += at(d);
    EXPECT_NEAR(sum, 255, 12) << "the blur neither gains nor loses light";
}

INSTANTIATE_TEST_SUITE_P(Passes, BlurPass,
                         testing::Values(BlurCase{"bloom.fsh", 2, true, 4}, BlurCase{"bloom.fsh", 3, false, 4},
                                         BlurCase{"glow.fsh", 1, true, 6}, BlurCase{"glow.fsh", 2, false, 6},
                                         BlurCase{"title_glow.fsh", 2, false, 10}),
                         [](const testing::TestParamInfo<BlurCase>& info) {
                             std::string name = info.param.shader;
                             return name.substr(0, name.find('.')) + "_pass" + std::to_string(info.param.pass);
                         });

TEST_F(ShaderPass, BloomsFirstPassKeepsWhatIsBrightAndDropsWhatIsDim)
{
    Ref<ProgramObject> program = programOf("", "bloom.fsh");
    auto bloomOf = [&](unsigned char level) {
        upload(level, level);
        drawPass(*program, 1);
        return frame()[20 * side + 20];
    };
    EXPECT_EQ(bloomOf(40), 0) << "a dim picture gives no bloom";
    EXPECT_EQ(bloomOf(255), 255) << "white blooms fully";
    int middle = bloomOf(160);
    EXPECT_GT(middle, 0);
    EXPECT_LT(middle, 160) << "the bloom grows faster than the brightness";
}

TEST_F(ShaderPass, TheTitleGlowReachesFurtherThanTheStagesGlow)
{
    auto reach = [&](const char* shader) {
        Ref<ProgramObject> program = programOf("", shader);
        upload(0, 255);
        drawPass(*program, 1);
        int far = 0;
        for (auto [x, y] : litPixels(frame()))
            far = std::max(far, std::abs(x - 32));
        return far;
    };
    EXPECT_GT(reach("title_glow.fsh"), reach("glow.fsh"));
}

struct BackgroundCase {
    const char* vertex;
    const char* fragment;
};

class BackgroundShader : public ShaderPass, public testing::WithParamInterface<BackgroundCase> {};

TEST_P(BackgroundShader, LightsOnlyTheOpaqueLinesOfTheTexture)
{
    Ref<ProgramObject> program = programOf(GetParam().vertex, GetParam().fragment);
    const float basecolor[4] = {1, 1, 2, 1};
    upload(0, 0, 0); // transparent everywhere: no line
    drawBlock(*program, 0, basecolor);
    std::vector<unsigned char> dark = rgbFrame();
    EXPECT_EQ(*std::max_element(dark.begin(), dark.end()), 0);

    upload(0, 0, 255); // a line everywhere, painted black as the line textures are
    int brightest = 0;
    for (float freq : {0.0f, 40.0f, 80.0f, 120.0f}) {
        drawBlock(*program, freq, basecolor);
        std::vector<unsigned char> lit = rgbFrame();
        brightest = std::max(brightest, int(*std::max_element(lit.begin(), lit.end())));
    }
    EXPECT_GT(brightest, 40);
}

INSTANTIATE_TEST_SUITE_P(Table, BackgroundShader,
                         testing::Values(BackgroundCase{"title.vsh", "title.fsh"},
                                         BackgroundCase{"stage2.vsh", "stage2.fsh"},
                                         BackgroundCase{"stage4.vsh", "stage4.fsh"}),
                         [](const testing::TestParamInfo<BackgroundCase>& info) {
                             std::string name = info.param.fragment;
                             return name.substr(0, name.find('.'));
                         });

TEST_F(ShaderPass, TheTitleBlocksTakeTheBaseColour)
{
    Ref<ProgramObject> program = programOf("title.vsh", "title.fsh");
    upload(0, 0, 255);
    const float blue[4] = {0, 0, 1, 1};
    drawBlock(*program, 0, blue);
    std::vector<unsigned char> rgb = rgbFrame();
    const unsigned char* centre = &rgb[3 * (32 * side + 32)];
    EXPECT_EQ(centre[0], 0);
    EXPECT_EQ(centre[1], 0);
    EXPECT_GT(centre[2], 20);
}

} // namespace
