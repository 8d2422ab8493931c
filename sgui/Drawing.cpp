/*
 * Sends immediate-mode OpenGL vertices for filled, outlined and line shapes. The shape routines
 * set no colour, texture or transform of their own, so whatever is current applies, and a colour
 * set here stays in force until the next one.
 */
#include "sgui/Drawing.h"

#include <GL/gl.h>

namespace sgui {

void fillRect(const Rect& rect)
{
    // The texture coordinates matter only while texturing is enabled.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(rect.left, rect.bottom);
    glTexCoord2f(1, 1);
    glVertex2f(rect.right, rect.bottom);
    glTexCoord2f(1, 0);
    glVertex2f(rect.right, rect.top);
    glTexCoord2f(0, 0);
    glVertex2f(rect.left, rect.top);
    glEnd();
}

void outlineRect(const Rect& rect)
{
    glBegin(GL_LINE_LOOP);
    glVertex2f(rect.left, rect.bottom);
    glVertex2f(rect.right, rect.bottom);
    glVertex2f(rect.right, rect.top);
    glVertex2f(rect.left, rect.top);
    glEnd();
}

void drawLine(Point a, Point b)
{
    glBegin(GL_LINES);
    glVertex2f(a.x, a.y);
    glVertex2f(b.x, b.y);
    glEnd();
}

void setColor(const Color& color) { glColor4f(color.r, color.g, color.b, color.a); }

void setColorScaled(const Color& color, float factor)
{
    glColor4f(color.r, color.g, color.b, color.a * factor);
}

} // namespace sgui
