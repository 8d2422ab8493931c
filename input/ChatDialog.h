#pragma once
// The chat: the dialog that shows the log and the participants with their pings, and the calls
// through which the rest of the program reaches it. At most one dialog exists; it lives on the
// title screen or the game screen and moves to whichever is opened. Main thread only.

#include <string>

#include "sgui/Dialog.h"

namespace sgui {
class Edit;
class Label;
} // namespace sgui

namespace trenzel {

class ChatDialog : public sgui::Dialog {
public:
    // Raises std::runtime_error "ChatDialog::ChatDialog()" while another exists. Without a
    // parent it goes to the root view.
    explicit ChatDialog(sgui::Window* parent);
    ~ChatDialog() override;
    // The open dialog, or null.
    static ChatDialog* instance();

    // Return in the edit box with some text sends it as a chat message through the current
    // input client and empties the box.
    bool handleEvent(sgui::Event* event) override;
    // The dialog, then one "<name>: ping <ms>" line per participant from y = 30 down and the
    // log, newest line at y = 320 and each older one 16 higher.
    void draw() override;

    void focusEdit();
    sgui::Edit* getEdit() const { return edit_; }
    sgui::Label* getNameLabel() const { return label_; }

private:
    sgui::Label* label_;
    sgui::Edit* edit_;
};

// Opens the chat dialog if none is open, on the screen set by setChatScreen (or the root view).
// Without a toolkit application (headless) only the log exists.
void openChat();
// Appends a line to the log (ChatLog), which the open dialog shows.
void chatLine(const std::string& text);
// The screen that holds the chat from now on; an open dialog moves there. Null: the root view
// for a dialog opened later; an open one stays.
void setChatScreen(sgui::Window* screen);

} // namespace trenzel
