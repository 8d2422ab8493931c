/*
 * Paints a filled, outlined box and reports its size changes to the parent.
 */
#include "sgui/Panel.h"

#include "sgui/Drawing.h"
#include "sgui/Event.h"

namespace sgui {

Panel::Panel(Window* parent, Point position, Point size, const std::wstring& text, int id)
    : Window(parent, position, size, text, id) {}

void Panel::draw()
{
    setColor(getBackgroundColor());
    fillRect(getRect());
    setColor(getBorderColor());
    outlineRect(getRect());
    setColor(Color(1, 1, 1, 1));
}

void Panel::setSize(Point size)
{
    // Taken before the new size is stored, since getSize() would afterwards give no difference.
    const Point change = size - getSize();
    Window::setSize(size);
    post(new ResizeEvent(EVENT_PANEL_RESIZE, size, change, this, getParent()));
}

} // namespace sgui
