// TRENZEL_TEST_DISPLAY
#include "vesk/tests/GLTestWindow.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "media/VertexBufferObject.h"
#include "vesk/Bitmap.h"
#include "vesk/BoxQuads.h"
#include "vesk/Camera.h"
#include "vesk/Fog.h"
#include "vesk/Light.h"
#include "vesk/Material.h"
#include "vesk/ScreenMatrix.h"
#include "vesk/Screenshot.h"
#include "vesk/Texture.h"
#include "vesk/tests/TempDir.h"

using namespace vesk;
using trenzel::VertexBufferObject;

namespace {

using ScreenshotTest = vesk::test::GLTest;

TEST(ScreenshotName, SecondsThenTicks)
{
    EXPECT_EQ(screenshotFileName(1700000000, 123456), "1700000000123456.png");
    EXPECT_EQ(screenshotFileName(1700000000, 0), "17000000000.png");
    EXPECT_NE(screenshotFileName(1700000000, 1000), screenshotFileName(1700000000, 1001));
}

Texture* checkerTexture()
{
    Bitmap bitmap(64, 64);
    for (unsigned int y = 0; y < 64; ++y)
        for (unsigned int x = 0; x < 64; ++x)
            bitmap(x, y) = ((x / 8 + y / 8) % 2) ? Bitmap::Pixel(230, 120, 30, 255) : Bitmap::Pixel(250, 250, 250, 255);
    // A dark bar along the top rows shows which way up the image lands.
    for (unsigned int y = 0; y < 6; ++y)
        for (unsigned int x = 0; x < 64; ++x)
            bitmap(x, y) = Bitmap::Pixel(20, 20, 120, 255);
    auto* texture = new Texture;
    texture->upload(bitmap);
    return texture;
}

// A few lit boxes on a textured floor, a line strip and a screen-space picture in the corner.
void drawScene()
{
    glClearColor(0.1f, 0.1f, 0.2f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);

    PerspectiveCamera camera;
    camera.setPosition(vector4(0, 45, 110, 1));
    camera.setTarget(vector4(0, 0, 0, 1));
    camera.apply();

    Light light;
    light.setPosition(vector4(60, 100, 80, 1));
    glEnable(GL_LIGHTING);
    light.enable();
    Fog fog;
    fog.setColor(vector4(0.1f, 0.1f, 0.2f, 1));
    fog.setStart(120);
    fog.setEnd(260);
    fog.enable();

    VertexBufferObject::setBufferObjectsAllowed(true);
    VertexBufferObject cube(boxQuadVertexCount, GL_N3F_V3F, 24, GL_STATIC_DRAW);
    boxToQuads(vector4(-7, -7, -7, 1), vector4(7, 7, 7, 1), static_cast<float*>(cube.map()));
    cube.unmap();
    const struct {
        float x, z, angle, scale;
        vector4 colour;
    } boxes[] = {
        {-35, 0, 20, 1.0f, vector4(0.9f, 0.2f, 0.2f, 1)},
        {0, -20, 45, 1.5f, vector4(0.2f, 0.8f, 0.3f, 1)},
        {35, 10, 70, 0.8f, vector4(0.3f, 0.4f, 0.95f, 1)},
    };
    cube.bind();
    for (const auto& box : boxes) {
        Material material;
        material.setDiffuse(box.colour);
        material.setSpecular(vector4(0.5f, 0.5f, 0.5f, 1));
        material.apply();
        glPushMatrix();
        glTranslatef(box.x, 7 * box.scale, box.z);
        glRotatef(box.angle, 0, 1, 0);
        glScalef(box.scale, box.scale, box.scale);
        cube.draw();
        glPopMatrix();
    }
    cube.unbind();
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    VertexBufferObject::setBufferObjectsAllowed(false);

    // The floor: textured, lit, from the client-memory model path.
    Ref<Texture> checker(checkerTexture());
    Material().apply();
    glEnable(GL_TEXTURE_2D);
    checker->bind();
    glBegin(GL_QUADS);
    glNormal3f(0, 1, 0);
    glTexCoord2f(0, 0);
    glVertex3f(-60, 0, -60);
    glTexCoord2f(0, 1);
    glVertex3f(-60, 0, 60);
    glTexCoord2f(1, 1);
    glVertex3f(60, 0, 60);
    glTexCoord2f(1, 0);
    glVertex3f(60, 0, -60);
    glEnd();

    // A line strip weaving between the boxes.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glColor3f(1, 0.9f, 0.1f);
    glLineWidth(3);
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i <= 40; ++i) {
        const float x = -55 + 110 * i / 40.0f;
        glVertex3f(x, 25 + 8 * std::sin(i * 0.5f), 25);
    }
    glEnd();
    glLineWidth(1);
    fog.disable();

    // The checker again, upright in the upper left corner of the screen (t = 0 at the top).
    glEnable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    drawScreenRect(vector2(0, 1), vector2(1, 0), vector2(120, 120), vector2(10, 10));
    checker->unbind();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

std::vector<unsigned char> readBackBuffer()
{
    std::vector<unsigned char> pixels(vesk::test::windowWidth * vesk::test::windowHeight * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, vesk::test::windowWidth, vesk::test::windowHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The file holds the frame top row first, alpha 255, exactly as GL read it back. Set
// TRENZEL_KEEP_SCREENSHOT to a file name to keep the picture for a look.
TEST_F(ScreenshotTest, FileMatchesTheFrameReadBack)
{
    // Mesa's software renderer under Xvfb never shows swapped frames in the front buffer it
    // reads back, so the frame is drawn into both buffers instead of swapped.
    glDrawBuffer(GL_FRONT_AND_BACK);
    drawScene();
    glDrawBuffer(GL_BACK);
    glFinish();
    const std::vector<unsigned char> frame = readBackBuffer();

    vesk::test::TempDir dir;
    std::string name;
    {
        vesk::test::ScopedCwd cwd(dir.path());
        name = saveScreenshot(vesk::test::windowWidth, vesk::test::windowHeight);
    }
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(name.find('/'), std::string::npos);
    EXPECT_EQ(name.substr(name.size() - 4), ".png");
    if (const char* keep = std::getenv("TRENZEL_KEEP_SCREENSHOT"))
        std::filesystem::copy_file(dir / name, keep, std::filesystem::copy_options::overwrite_existing);

    Bitmap shot;
    ASSERT_TRUE(shot.load(dir / name));
    ASSERT_EQ(shot.width(), 640u);
    ASSERT_EQ(shot.height(), 480u);
    int mismatches = 0;
    for (unsigned int y = 0; y < 480; ++y) {
        for (unsigned int x = 0; x < 640; ++x) {
            const unsigned char* p = &frame[((479 - y) * 640 + x) * 4];
            if (shot(x, y) != Bitmap::Pixel(p[0], p[1], p[2], 255))
                ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
    // The scene is really there: the floor's checker differs from the clear colour.
    EXPECT_NE(shot(320, 400), Bitmap::Pixel(25, 25, 51, 255));
}

TEST_F(ScreenshotTest, TwoShotsInOneSecondGetDifferentNames)
{
    vesk::test::TempDir dir;
    vesk::test::ScopedCwd cwd(dir.path());
    const std::string first = saveScreenshot(64, 32);
    SDL_Delay(2);
    const std::string second = saveScreenshot(64, 32);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    Bitmap bitmap;
    EXPECT_TRUE(bitmap.load(first));
    EXPECT_TRUE(bitmap.load(second));
    EXPECT_EQ(bitmap.width(), 64u);
    EXPECT_EQ(bitmap.height(), 32u);
}

} // namespace
