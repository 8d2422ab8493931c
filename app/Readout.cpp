#include "app/Readout.h"

#include <GL/gl.h>

#include "sgui/Drawing.h"

namespace trenzel {

namespace {
const float textScale = 1.2f;
// Over the screens, whose backgrounds clear the frame, and over the fades.
const float readoutDrawOrder = 1.9f;
}

Readout::Readout(sgui::Window* parent, sgui::Point position)
    : sgui::Window(parent, position, sgui::Point(90, 16))
{
    drawOrder_ = readoutDrawOrder;
}

void Readout::drawReadout(const std::wstring& text)
{
    sgui::setColor(getForegroundColor());
    glPushMatrix();
    glScalef(textScale, textScale, 1);
    drawText(text, sgui::Rect(getWidth() / textScale, 0, 0, getHeight() / textScale), 0);
    glPopMatrix();
}

} // namespace trenzel
