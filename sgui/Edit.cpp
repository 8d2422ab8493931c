/*
 * Edits one line of text at a cursor and reports changes to the parent through events. handleEvent
 * sends a press to handlePress, which sets the focus and the cursor, and a key to handleKey, which
 * edits a copy of the text, stores it with setText and then posts it through changed(). cursor_
 * counts the characters before the caret and has to stay between 0 and the text length, so code
 * that shortens the text goes through setText, which clamps it.
 */
#include "sgui/Edit.h"

#include "sgui/App.h"
#include "sgui/Drawing.h"
#include "sgui/EditEvent.h"
#include "sgui/Font.h"
#include "sgui/TextLayout.h"

#include <algorithm>

namespace sgui {

Edit::Edit(Window* parent, Point position, Point size, const std::wstring& text, int id)
    : Window(parent, position, size, text, id)
{
    subscribe(EVENT_KEY_DOWN);
    subscribe(EVENT_KEY_UP);
    subscribe(EVENT_MOUSE_DOWN);
}

bool Edit::handleEvent(Event* event)
{
    if (!isVisible())
        return false;
    switch (event->getType()) {
    case EVENT_MOUSE_DOWN:
        return handlePress(*static_cast<MouseEvent*>(event));
    // A release changes nothing but is answered as taken, even if its press was refused.
    case EVENT_KEY_UP:
        return focused_ && !readOnly_;
    case EVENT_KEY_DOWN:
        if (!focused_ || readOnly_)
            return false;
        return handleKey(*static_cast<KeyboardEvent*>(event));
    default:
        return false;
    }
}

bool Edit::handlePress(const MouseEvent& mouse)
{
    // A right press on the box, or a press another client has taken, also ends the focus.
    // Answering false leaves the press open to other clients.
    if (mouse.isTaken() || mouse.getButtons() != MOUSE_LEFT || !hitTest(mouse.getPosition())) {
        unfocus();
        return false;
    }
    focus();
    const float x = toLocal(mouse.getPosition()).x;
    const int size = fontSize();
    const int length = static_cast<int>(text_.size());
    int index = length;
    int width = 0;
    // The cursor lands before the first character whose right edge reaches x: with widths of 6 and
    // x = 10, the sums 6 and 12 give index 1. A press beyond the last character keeps the index at
    // the length.
    for (int i = 0; i < length; ++i) {
        width += charWidth(text_[static_cast<std::size_t>(i)], size);
        if (static_cast<float>(width) >= x) {
            index = i;
            break;
        }
    }
    cursor_ = index;
    return true;
}

bool Edit::handleKey(const KeyboardEvent& key)
{
    const int length = static_cast<int>(text_.size());
    std::wstring text = text_;
    switch (key.getKey()) {
    case KEY_BACKSPACE:
        if (cursor_ < 1 || cursor_ > length)
            return false;
        text.erase(static_cast<std::size_t>(cursor_ - 1), 1);
        // Has to come before setText, which clamps to the shorter text: for "abc" with the cursor
        // at 3 this gives 2, whereas decrementing afterwards would give 1.
        --cursor_;
        setText(text);
        changed();
        return true;
    case KEY_RETURN:
        post(new EditEvent(EVENT_EDIT_RETURN, this, getParent(), text_));
        return true;
    case KEY_DELETE:
        if (cursor_ >= length)
            return false;
        text.erase(static_cast<std::size_t>(cursor_), 1);
        setText(text);
        changed();
        return true;
    case KEY_RIGHT:
        if (cursor_ >= length)
            return false;
        ++cursor_;
        return true;
    case KEY_LEFT:
        if (cursor_ < 1)
            return false;
        --cursor_;
        return true;
    default: {
        const std::uint16_t c = key.getUnicode();
        if (c < 0x20 || c > 0x7E)
            return false;
        text.insert(static_cast<std::size_t>(cursor_), 1, static_cast<wchar_t>(c));
        ++cursor_;
        setText(text);
        changed();
        return true;
    }
    }
}

void Edit::changed()
{
    post(new EditEvent(EVENT_EDIT_CHANGE, this, getParent(), text_));
}

int Edit::fontSize() const
{
    if (font_)
        return font_->getSize();
    App* app = App::instance();
    return app ? app->getDefaultFontSize() : 12;
}

void Edit::draw()
{
    const Rect rect = getRect();
    setColor(getBackgroundColor());
    fillRect(rect);
    setColor(getForegroundColor());
    drawText(getText(), rect, ALIGN_LEFT | ALIGN_TOP);
    if (focused_ && font_) {
        const float x = static_cast<float>(
            font_->textWidth(text_.substr(0, static_cast<std::size_t>(cursor_))));
        drawLine(Point(x, 0), Point(x, rect.bottom));
    }
    setColor(getBorderColor());
    outlineRect(rect);
    setColor(Color(1, 1, 1, 1));
}

void Edit::setText(const std::wstring& text)
{
    Window::setText(text);
    cursor_ = std::min(cursor_, static_cast<int>(text_.size()));
}

void Edit::focus() { focused_ = true; }
void Edit::unfocus() { focused_ = false; }
bool Edit::isReadOnly() const { return readOnly_; }
bool Edit::isFocused() const { return focused_; }
void Edit::setReadOnly(bool readOnly) { readOnly_ = readOnly; }

void Edit::setCursor(int index)
{
    cursor_ = std::max(0, std::min(index, static_cast<int>(text_.size())));
}

} // namespace sgui
