/*
 * Sets up a y-down screen projection for as long as a ScreenMatrix lives, and draws one textured
 * quad under it.
 */
#include "vesk/ScreenMatrix.h"

#include <GL/glew.h>

#include "vesk/matrix44.h"

namespace vesk {

ScreenMatrix::ScreenMatrix(float width, float height)
{
    // Bottom is height and top is 0, which turns y downward. Seen from z = 500, a vertex at z = 0
    // lies 500 deep, well inside -1 to 1000.
    const matrix44 projection = orthographicMatrix(0.0f, width, height, 0.0f, -1.0f, 1000.0f);
    const matrix44 modelview = lookAtMatrix(vector4(0.0f, 0.0f, 500.0f, 1.0f), vector4(0.0f, 0.0f, 0.0f, 1.0f),
                                            vector4(0.0f, 1.0f, 0.0f, 0.0f));
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(modelview.data());
}

void drawScreenRect(const vector2& tex0, const vector2& tex1, const vector2& pos1, const vector2& pos0)
{
    ScreenMatrix screen(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // With pos0 the upper left corner, the vertices run counter-clockwise on screen, which is GL's
    // default front face.
    glBegin(GL_QUADS);
    glTexCoord2f(tex0.x, tex1.y);
    glVertex2f(pos0.x, pos0.y);
    glTexCoord2f(tex0.x, tex0.y);
    glVertex2f(pos0.x, pos1.y);
    glTexCoord2f(tex1.x, tex0.y);
    glVertex2f(pos1.x, pos1.y);
    glTexCoord2f(tex1.x, tex1.y);
    glVertex2f(pos1.x, pos0.y);
    glEnd();
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
}

} // namespace vesk
