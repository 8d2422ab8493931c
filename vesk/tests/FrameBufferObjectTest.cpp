// TRENZEL_TEST_DISPLAY
#include "vesk/tests/GLTestWindow.h"

#include <memory>

#include "vesk/FrameBufferObject.h"
#include "vesk/GLCapability.h"

using namespace vesk;

namespace {

struct SideCase {
    int size;
    bool npot;
    int side;
};

class TextureSide : public testing::TestWithParam<SideCase> {};

// Without NPOT support the side doubles from 16 until it holds the size: 17 gives 32 and 640 gives
// 1024. With it the size is returned as it is, even 10, which is below 16.
TEST_P(TextureSide, RoundsUpToAPowerOfTwoFromSixteen)
{
    EXPECT_EQ(textureSideFor(GetParam().size, GetParam().npot), GetParam().side);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextureSide,
                         testing::Values(SideCase{640, false, 1024}, SideCase{480, false, 512},
                                         SideCase{10, false, 16}, SideCase{1, false, 16}, SideCase{16, false, 16},
                                         SideCase{17, false, 32}, SideCase{512, false, 512},
                                         SideCase{640, true, 640}, SideCase{10, true, 10}));

class FrameBufferObjectTest : public vesk::test::GLTest {
protected:
    // The NPOT switch outlives a single test, so it is turned back on here, which also happens
    // after a failed assertion.
    void TearDown() override
    {
        setNpotTexturesAllowed(true);
        GLTest::TearDown();
    }

    static GLint binding()
    {
        // Starts at −1 so that a query that writes nothing is not mistaken for 0, the window's own
        // buffer.
        GLint name = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &name);
        return name;
    }

    static std::vector<GLint> viewport()
    {
        std::vector<GLint> v(4);
        glGetIntegerv(GL_VIEWPORT, v.data());
        return v;
    }

    // Asks GL for the size of level 0. Afterwards no texture is bound, whatever was bound before.
    static std::pair<GLint, GLint> textureSize(GLuint texture)
    {
        GLint w = 0, h = 0;
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        glBindTexture(GL_TEXTURE_2D, 0);
        return {w, h};
    }
};

struct AllocationCase {
    int width;
    int height;
    int allocatedWidth;
    int allocatedHeight;
};

// The base fixture has no parameter of its own, so the parameter interface is added beside it.
class FrameBufferWithoutNpot : public FrameBufferObjectTest, public testing::WithParamInterface<AllocationCase> {};

TEST_P(FrameBufferWithoutNpot, AllocatesPowerOfTwoSides)
{
    const AllocationCase& c = GetParam();
    // Must come before the object is built, because the sides are chosen when it allocates its
    // storage.
    setNpotTexturesAllowed(false);
    ASSERT_FALSE(areNpotTexturesAvailable());
    FrameBufferObject fbo(c.width, c.height, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    EXPECT_EQ(fbo.getWidth(), c.width);
    EXPECT_EQ(fbo.getHeight(), c.height);
    EXPECT_EQ(fbo.getAllocatedWidth(), c.allocatedWidth);
    EXPECT_EQ(fbo.getAllocatedHeight(), c.allocatedHeight);
    EXPECT_EQ(textureSize(fbo.getTexture()), std::make_pair(c.allocatedWidth, c.allocatedHeight));

    // The depth buffer is measured through GL as well, since it must have the same sides as the
    // texture it is used with.
    GLint w = 0, h = 0;
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, fbo.getDepthBuffer());
    glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_WIDTH_EXT, &w);
    glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_HEIGHT_EXT, &h);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.allocatedWidth, c.allocatedHeight));
}

// Width and height are rounded separately, so 256 × 100 keeps its width and grows only to a height
// of 128.
INSTANTIATE_TEST_SUITE_P(Sizes, FrameBufferWithoutNpot,
                         testing::Values(AllocationCase{640, 480, 1024, 512}, AllocationCase{10, 10, 16, 16},
                                         AllocationCase{256, 100, 256, 128}));

TEST_F(FrameBufferObjectTest, KeepsTheSizeWithNpot)
{
    if (!GLEW_ARB_texture_non_power_of_two)
        GTEST_SKIP() << "the driver has no non-power-of-two textures";
    FrameBufferObject fbo(640, 480, GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(fbo.getAllocatedWidth(), 640);
    EXPECT_EQ(fbo.getAllocatedHeight(), 480);
    EXPECT_EQ(textureSize(fbo.getTexture()), std::make_pair(640, 480));
}

// An attachment that was not asked for is reported as name 0.
TEST_F(FrameBufferObjectTest, FlagsChooseTheAttachments)
{
    FrameBufferObject colour(32, 32, GL_COLOR_BUFFER_BIT);
    EXPECT_NE(colour.getTexture(), 0u);
    EXPECT_EQ(colour.getDepthBuffer(), 0u);
    FrameBufferObject depth(32, 32, GL_DEPTH_BUFFER_BIT);
    EXPECT_EQ(depth.getTexture(), 0u);
    EXPECT_NE(depth.getDepthBuffer(), 0u);
    // Building the objects leaves the window's buffer bound.
    EXPECT_EQ(binding(), 0);
}

// enable and disable nest: each puts back the binding and viewport it found.
TEST_F(FrameBufferObjectTest, EnableAndDisableRestoreBindingAndViewport)
{
    setNpotTexturesAllowed(false);
    FrameBufferObject outer(640, 480, GL_COLOR_BUFFER_BIT);
    FrameBufferObject inner(10, 10, GL_COLOR_BUFFER_BIT);
    // An unusual viewport, so that putting it back cannot be confused with a default or with the
    // size of either buffer.
    glViewport(5, 6, 300, 200);

    outer.enable();
    EXPECT_EQ(binding(), static_cast<GLint>(outer.getName()));
    // The viewport covers the allocated sides, 1024 × 512, and not the requested 640 × 480.
    EXPECT_EQ(viewport(), (std::vector<GLint>{0, 0, 1024, 512}));
    inner.enable();
    EXPECT_EQ(binding(), static_cast<GLint>(inner.getName()));
    EXPECT_EQ(viewport(), (std::vector<GLint>{0, 0, 16, 16}));
    // Calls to disable go in the reverse order of enable, as each returns to the state its own
    // enable found.
    inner.disable();
    EXPECT_EQ(binding(), static_cast<GLint>(outer.getName()));
    EXPECT_EQ(viewport(), (std::vector<GLint>{0, 0, 1024, 512}));
    outer.disable();
    EXPECT_EQ(binding(), 0);
    EXPECT_EQ(viewport(), (std::vector<GLint>{5, 6, 300, 200}));
}

TEST_F(FrameBufferObjectTest, DrawingLandsInTheColourTexture)
{
    FrameBufferObject fbo(16, 16, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    fbo.enable();
    EXPECT_EQ(glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_EXT));
    glClearColor(1, 0.5f, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Only sets the value for later clears back to GL's default; the pixels already cleared stay
    // as they are.
    glClearColor(0, 0, 0, 0);
    // Has to come before the window is read below, so that pixelAt does not read from this object.
    fbo.disable();

    // Four bytes for each texel. The side 16 is already a power of two, so the texture has this
    // size with or without NPOT support.
    std::vector<unsigned char> texels(16 * 16 * 4);
    glBindTexture(GL_TEXTURE_2D, fbo.getTexture());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(texels[0], 255);
    // 0.5 · 255 is 127.5, which may be stored as 127 or 128.
    EXPECT_NEAR(texels[1], 128, 1);
    EXPECT_EQ(texels[2], 0);
    // The window's own buffer is untouched.
    EXPECT_EQ(pixelAt(8, 8), (std::vector<unsigned char>{0, 0, 0}));
}

TEST_F(FrameBufferObjectTest, DestructionDeletesEveryGLObject)
{
    auto fbo = std::make_unique<FrameBufferObject>(16, 16, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The names are copied first, as the object cannot be asked for them once it is gone.
    const GLuint name = fbo->getName(), texture = fbo->getTexture(), depth = fbo->getDepthBuffer();
    // GL must know the three names before the reset; otherwise the checks after it would pass
    // without anything having been deleted.
    ASSERT_TRUE(glIsFramebufferEXT(name));
    ASSERT_TRUE(glIsTexture(texture));
    ASSERT_TRUE(glIsRenderbufferEXT(depth));
    fbo.reset();
    EXPECT_FALSE(glIsFramebufferEXT(name));
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_FALSE(glIsRenderbufferEXT(depth));
}

} // namespace
