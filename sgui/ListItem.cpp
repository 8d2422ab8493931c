/*
 * Draws one line of text over a translucent white bar while its selected flag is set; setSelected
 * only stores the flag.
 */
#include "sgui/ListItem.h"

#include "sgui/Drawing.h"
#include "sgui/TextLayout.h"

namespace sgui {

ListItem::ListItem(const std::wstring& text) : Window(nullptr, Point(), Point(), text, 0) {}

void ListItem::draw()
{
    if (selected_) {
        setColor(Color(1, 1, 1, 0.5f));
        fillRect(getRect());
    }
    setColor(getForegroundColor());
    drawText(getText(), getRect(), ALIGN_LEFT | ALIGN_TOP);
    // Leaves opaque white as the current colour, not the item's foreground.
    setColor(Color(1, 1, 1, 1));
}

bool ListItem::isSelected() const { return selected_; }
void ListItem::setSelected(bool selected) { selected_ = selected; }

} // namespace sgui
