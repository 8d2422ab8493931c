/*
 * Draws its text, then sets the colour back to white so that later drawing does not inherit the
 * foreground colour.
 */
#include "sgui/Label.h"

#include "sgui/Drawing.h"
#include "sgui/TextLayout.h"

namespace sgui {

Label::Label(Window* parent, Point position, Point size, const std::wstring& text)
    : Window(parent, position, size, text, 0) {}

void Label::draw()
{
    setColor(getForegroundColor());
    drawText(getText(), getRect(), ALIGN_LEFT | ALIGN_TOP);
    setColor(Color(1, 1, 1, 1));
}

} // namespace sgui
