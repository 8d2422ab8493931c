// TRENZEL_TEST_DISPLAY
#include "vesk/tests/GLTestWindow.h"

#include "vesk/Bitmap.h"
#include "vesk/Texture.h"
#include "vesk/tests/TempDir.h"

using namespace vesk;

namespace {

using Pixel = Bitmap::Pixel;
using TextureTest = vesk::test::GLTest;

// Checks how Texture turns a Bitmap into a GL texture: which sizes it accepts, how rows are
// oriented, what bind() sets and when the GL name is freed. Most tests upload a bitmap, bind the
// texture and ask GL about whatever is bound to GL_TEXTURE_2D, so those queries must come before
// unbind(). The lifetime tests instead copy the GL name first and ask glIsTexture about it after
// the object has changed or gone. A refused or failed image leaves an empty texture rather than
// raising an exception.
GLint boundTexture()
{
    GLint name = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return name;
}

// One bitmap width and whether upload() should accept it.
struct WidthCase {
    unsigned int width;
    bool uploads;
};

// Joins the GL fixture with googletest's parameter interface; TestWithParam would not do, as it
// brings in a testing::Test base of its own.
class TextureWidth : public TextureTest, public testing::WithParamInterface<WidthCase> {};

// Narrower than 16 pixels is refused and binds as texture 0.
TEST_P(TextureWidth, NarrowImagesGiveAnEmptyTexture)
{
    const WidthCase& c = GetParam();
    Bitmap bitmap(c.width, 4);
    Texture texture;
    EXPECT_EQ(texture.upload(bitmap), c.uploads);
    EXPECT_EQ(texture.isEmpty(), !c.uploads);

    // Clears any binding that upload() may have left, so that the name read back below is the work
    // of bind().
    glBindTexture(GL_TEXTURE_2D, 0);
    texture.bind();
    if (c.uploads) {
        EXPECT_EQ(boundTexture(), static_cast<GLint>(texture.getName()));
        GLint width = 0;
        // Reads the size of level 0 as GL stored it. Width 100 must come back as 100, so the image
        // may not be scaled to a power of two.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        EXPECT_EQ(width, static_cast<GLint>(c.width));
    } else {
        EXPECT_EQ(boundTexture(), 0);
    }
    texture.unbind();
    EXPECT_EQ(boundTexture(), 0);
}

// 15 and 16 sit on either side of the limit, 0 covers an image without pixels, and 100 is a width
// that is not a power of two.
INSTANTIATE_TEST_SUITE_P(Widths, TextureWidth,
                         testing::Values(WidthCase{0, false}, WidthCase{15, false}, WidthCase{16, true},
                                         WidthCase{100, true}));

TEST_F(TextureTest, BitmapRowZeroLiesAtTZero)
{
    Bitmap bitmap(16, 2);
    for (unsigned int x = 0; x < 16; ++x) {
        bitmap(x, 0) = Pixel(255, 0, 0, 255);
        // The half-transparent alpha shows that upload() keeps the alpha channel and does not
        // force it to 255.
        bitmap(x, 1) = Pixel(0, 0, 255, 128);
    }
    Texture texture;
    ASSERT_TRUE(texture.upload(bitmap));
    texture.bind();
    std::vector<unsigned char> texels(16 * 2 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    texture.unbind();
    // glGetTexImage returns the t = 0 row first.
    EXPECT_EQ(std::vector<unsigned char>(texels.begin(), texels.begin() + 4),
              (std::vector<unsigned char>{255, 0, 0, 255}));
    // A row is 16 pixels of 4 bytes, so the second row, t = 0.5 to 1, starts at byte 64.
    EXPECT_EQ(std::vector<unsigned char>(texels.begin() + 64, texels.begin() + 68),
              (std::vector<unsigned char>{0, 0, 255, 128}));
}

TEST_F(TextureTest, BindAppliesTheStoredParameters)
{
    Texture texture;
    ASSERT_TRUE(texture.upload(Bitmap(16, 16)));
    EXPECT_EQ(texture.getWrapS(), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(texture.getMinFilter(), GL_LINEAR);
    EXPECT_EQ(texture.getEnvironmentMode(), GL_MODULATE);
    // S and T get different modes so that swapping them would be noticed.
    texture.setWrap(GL_REPEAT, GL_MIRRORED_REPEAT);
    texture.setFilter(GL_NEAREST, GL_NEAREST);
    texture.setEnvironmentMode(GL_REPLACE);
    // The environment colour belongs to the texture unit, not to the texture. Red is planted there
    // to show that bind() resets it to white, a value this test never sets.
    const GLfloat red[4] = {1, 0, 0, 0};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, red);

    texture.bind();
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, GL_REPEAT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(value, GL_MIRRORED_REPEAT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_NEAREST);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_NEAREST);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    EXPECT_EQ(value, GL_REPLACE);
    GLfloat color[4] = {0, 0, 0, 0};
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
    EXPECT_EQ(std::vector<GLfloat>(color, color + 4), (std::vector<GLfloat>{1, 1, 1, 1}));
    texture.unbind();
}

TEST_F(TextureTest, UploadAndUnloadFreeTheGLName)
{
    Texture texture;
    ASSERT_TRUE(texture.upload(Bitmap(16, 16)));
    const GLuint first = texture.getName();
    ASSERT_TRUE(glIsTexture(first));
    // A second upload replaces the image under a new GL name and must delete the old one, or each
    // re-upload would leak a texture.
    ASSERT_TRUE(texture.upload(Bitmap(32, 16)));
    EXPECT_FALSE(glIsTexture(first));
    const GLuint second = texture.getName();
    // At 8 pixels wide the image is refused, yet the previous one is still released: a failed
    // upload leaves the texture empty, not showing its old content.
    EXPECT_FALSE(texture.upload(Bitmap(8, 8)));
    EXPECT_FALSE(glIsTexture(second));
    EXPECT_TRUE(texture.isEmpty());

    ASSERT_TRUE(texture.upload(Bitmap(16, 16)));
    const GLuint third = texture.getName();
    texture.unload();
    EXPECT_TRUE(texture.isEmpty());
    EXPECT_FALSE(glIsTexture(third));
}

// Dropping the last counted reference deletes the texture and with it the GL texture.
TEST_F(TextureTest, LastReferenceDeletesTheGLTexture)
{
    Ref<Texture> texture(new Texture);
    ASSERT_TRUE(texture->upload(Bitmap(16, 16)));
    // Copied out because the object that holds the name is gone by the time of the last check.
    const GLuint name = texture->getName();
    Ref<Texture> second = texture;
    // With second still counting, this reset must leave the GL texture alone; only the next one
    // deletes it.
    texture.reset();
    EXPECT_TRUE(glIsTexture(name));
    second.reset();
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(TextureTest, LoadsFromFileOrStaysEmpty)
{
    vesk::test::TempDir dir;
    Bitmap bitmap(20, 10);
    bitmap(0, 0) = Pixel(9, 8, 7, 6);
    ASSERT_TRUE(bitmap.save(dir / "t.png"));

    Texture loaded(dir / "t.png");
    EXPECT_FALSE(loaded.isEmpty());
    loaded.bind();
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    // A height of 10 is accepted, so the limit of 16 applies to the width alone.
    EXPECT_EQ(height, 10);
    loaded.unbind();

    Texture missing(dir / "none.png");
    EXPECT_TRUE(missing.isEmpty());
    // This file exists but cannot be decoded, a different failure from the missing one above; both
    // must end in an empty texture.
    vesk::test::writeFile(dir / "bad.png", "not a png");
    Texture damaged(dir / "bad.png");
    EXPECT_TRUE(damaged.isEmpty());
}

} // namespace
