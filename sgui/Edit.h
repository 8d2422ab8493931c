#pragma once

#include "sgui/Window.h"

namespace sgui {

class KeyboardEvent;
class MouseEvent;

// A one-line edit box. A left press on it focuses it and places the cursor; a press anywhere
// else that reaches it takes the focus away. While focused it takes every key event, whatever
// the event's destination: it keeps a focus flag of its own and never uses the application's
// focus window. Only printable 7-bit characters can be typed.
class Edit : public Window {
public:
    static constexpr int KEY_BACKSPACE = 8;
    static constexpr int KEY_RETURN = 13;
    static constexpr int KEY_DELETE = 127;
    static constexpr int KEY_RIGHT = 275;
    static constexpr int KEY_LEFT = 276;

    Edit(Window* parent, Point position, Point size, const std::wstring& text, int id = 0);

    bool handleEvent(Event* event) override;
    void draw() override;
    // Keeps the cursor within the new text.
    void setText(const std::wstring& text) override;

    virtual void focus();
    virtual void unfocus();
    virtual bool isReadOnly() const;
    virtual bool isFocused() const;
    virtual void setReadOnly(bool readOnly);
    // Clamped to 0 ... text length.
    virtual void setCursor(int index);

    int getCursor() const { return cursor_; }

private:
    bool handlePress(const MouseEvent& event);
    bool handleKey(const KeyboardEvent& event);
    // Text metrics of the window's font; the application's default size without one.
    int fontSize() const;
    void changed();

    bool readOnly_ = false;
    int cursor_ = 0;
    bool focused_ = false;
};

} // namespace sgui
