// TRENZEL_TEST_DISPLAY
#include "vesk/tests/GLTestWindow.h"

#include <array>
#include <cstring>

#include "vesk/Bitmap.h"
#include "vesk/MatrixSaver.h"
#include "vesk/ScreenMatrix.h"
#include "vesk/Texture.h"
#include "vesk/matrix44.h"

using namespace vesk;

namespace {

using MatrixSaverTest = vesk::test::GLTest;
using Rgb = std::vector<unsigned char>;

matrix44 current(GLenum which)
{
    matrix44 m;
    glGetFloatv(which, m.data());
    return m;
}

GLint matrixMode()
{
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    return mode;
}

std::vector<GLint> viewport()
{
    std::vector<GLint> v(4);
    glGetIntegerv(GL_VIEWPORT, v.data());
    return v;
}

const matrix44 someModelview = translationMatrix(1, 2, 3);
const matrix44 someProjection = perspectiveMatrix(45, 1.5f, 2, 300);

void load(GLenum mode, const matrix44& m)
{
    glMatrixMode(mode);
    glLoadMatrixf(m.data());
}

// Each saver puts back only its own matrix and leaves the matrix mode it finds at the end.
TEST_F(MatrixSaverTest, SaversRestoreTheirOwnMatrixAndKeepTheMode)
{
    load(GL_PROJECTION, someProjection);
    load(GL_MODELVIEW, someModelview);
    {
        ModelviewMatrixSaver saver;
        glRotatef(30, 0, 1, 0);
        load(GL_PROJECTION, matrix44());
    }
    EXPECT_EQ(matrixMode(), GL_PROJECTION);
    EXPECT_EQ(current(GL_MODELVIEW_MATRIX), someModelview);
    EXPECT_EQ(current(GL_PROJECTION_MATRIX), matrix44());

    load(GL_PROJECTION, someProjection);
    {
        ProjectionMatrixSaver saver;
        load(GL_PROJECTION, matrix44());
        load(GL_MODELVIEW, matrix44());
    }
    EXPECT_EQ(matrixMode(), GL_MODELVIEW);
    EXPECT_EQ(current(GL_PROJECTION_MATRIX), someProjection);
    EXPECT_EQ(current(GL_MODELVIEW_MATRIX), matrix44());
}

TEST_F(MatrixSaverTest, ViewportSaverRestoresViewportAndBothMatrices)
{
    load(GL_PROJECTION, someProjection);
    load(GL_MODELVIEW, someModelview);
    glViewport(3, 4, 100, 200);
    {
        ViewportSaver saver;
        glViewport(0, 0, 16, 16);
        load(GL_PROJECTION, matrix44());
        load(GL_MODELVIEW, matrix44());
    }
    EXPECT_EQ(viewport(), (std::vector<GLint>{3, 4, 100, 200}));
    EXPECT_EQ(current(GL_PROJECTION_MATRIX), someProjection);
    EXPECT_EQ(current(GL_MODELVIEW_MATRIX), someModelview);
}

TEST_F(MatrixSaverTest, ScreenMatrixPutsTheOriginAtTheTopLeft)
{
    load(GL_PROJECTION, someProjection);
    load(GL_MODELVIEW, someModelview);
    {
        ScreenMatrix screen(640, 480);
        EXPECT_EQ(matrixMode(), GL_MODELVIEW);
        EXPECT_EQ(current(GL_PROJECTION_MATRIX), orthographicMatrix(0, 640, 480, 0, -1, 1000));
        EXPECT_EQ(current(GL_MODELVIEW_MATRIX), lookAtMatrix(vector4(0, 0, 500, 1), vector4(0, 0, 0, 1), vector4(0, 1, 0, 0)));
        glColor3f(1, 0, 0);
        glBegin(GL_QUADS);
        glVertex2f(0, 0);
        glVertex2f(0, 10);
        glVertex2f(10, 10);
        glVertex2f(10, 0);
        glEnd();
    }
    EXPECT_EQ(current(GL_PROJECTION_MATRIX), someProjection);
    EXPECT_EQ(current(GL_MODELVIEW_MATRIX), someModelview);
    EXPECT_EQ(pixelAt(5, 474), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixelAt(5, 5), (Rgb{0, 0, 0}));
}

class ScreenRect : public MatrixSaverTest {
protected:
    // 16 × 16, quadrants by bitmap rows and columns: top left red, top right green, bottom left
    // blue, bottom right white.
    static Texture* quadrants()
    {
        Bitmap bitmap(16, 16);
        for (unsigned int y = 0; y < 16; ++y)
            for (unsigned int x = 0; x < 16; ++x)
                bitmap(x, y) = y < 8 ? (x < 8 ? Bitmap::Pixel(255, 0, 0, 255) : Bitmap::Pixel(0, 255, 0, 255))
                                     : (x < 8 ? Bitmap::Pixel(0, 0, 255, 255) : Bitmap::Pixel(255, 255, 255, 255));
        auto* texture = new Texture;
        texture->upload(bitmap);
        texture->setFilter(GL_NEAREST, GL_NEAREST);
        return texture;
    }
};

// (s0, t1) at (x0, y0), (s0, t0) at (x0, y1), (s1, t0) at (x1, y1), (s1, t1) at (x1, y0):
// the texture's t = 1 edge comes out at the top of the screen.
TEST_F(ScreenRect, MapsTexCoordsToTheCornersInOrder)
{
    Ref<Texture> texture(quadrants());
    glEnable(GL_TEXTURE_2D);
    texture->bind();
    drawScreenRect(vector2(0, 0), vector2(1, 1), vector2(640, 480), vector2(0, 0));
    texture->unbind();
    glDisable(GL_TEXTURE_2D);
    EXPECT_EQ(pixelAt(10, 470), (Rgb{0, 0, 255}));      // top left: bitmap bottom left
    EXPECT_EQ(pixelAt(630, 470), (Rgb{255, 255, 255})); // top right: bitmap bottom right
    EXPECT_EQ(pixelAt(10, 10), (Rgb{255, 0, 0}));       // bottom left: bitmap top left
    EXPECT_EQ(pixelAt(630, 10), (Rgb{0, 255, 0}));      // bottom right: bitmap top right
}

TEST_F(ScreenRect, CoversOnlyItsRectangleInScreenUnits)
{
    glViewport(0, 0, 320, 240);
    glColor3f(0, 1, 1);
    drawScreenRect(vector2(0, 0), vector2(1, 1), vector2(200, 150), vector2(100, 50));
    // 640 × 480 units on a 320 × 240 viewport: (100, 50)–(200, 150) is x 50–100, y 165–215 in GL.
    EXPECT_EQ(pixelAt(75, 190), (Rgb{0, 255, 255}));
    EXPECT_EQ(pixelAt(40, 190), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixelAt(75, 220), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixelAt(75, 160), (Rgb{0, 0, 0}));
}

// Lighting without lights would make the quad black and the depth test would reject it; the
// rectangle draws anyway, and afterwards all three are on, whatever they were before.
TEST_F(ScreenRect, DrawsWithoutLightingAndDepthThenSwitchesThemOn)
{
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glClearDepth(0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1);
    glDepthMask(GL_FALSE);
    glColor3f(1, 1, 0);
    drawScreenRect(vector2(0, 0), vector2(1, 1), vector2(640, 480), vector2(0, 0));
    EXPECT_EQ(pixelAt(320, 240), (Rgb{255, 255, 0}));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);

    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    load(GL_PROJECTION, someProjection);
    load(GL_MODELVIEW, someModelview);
    drawScreenRect(vector2(0, 0), vector2(1, 1), vector2(640, 480), vector2(0, 0));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(current(GL_PROJECTION_MATRIX), someProjection);
    EXPECT_EQ(current(GL_MODELVIEW_MATRIX), someModelview);
}

} // namespace
