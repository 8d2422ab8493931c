#pragma once

#include "sgui/Dialog.h"

namespace sgui {

class Button;
class Label;

// A movable dialog with a message and an "OK" button; "OK" or the close button closes it,
// which tells the parent with EVENT_DIALOG_CLOSED.
class MessageDialog : public Dialog {
public:
    // Without a parent the dialog goes to the root view.
    MessageDialog(Window* parent, Point position, Point size, const std::wstring& title,
                  const std::wstring& message);

    bool handleEvent(Event* event) override;

    Button* getOKButton() const { return okButton_; }
    Label* getMessageLabel() const { return message_; }

private:
    Button* okButton_;
    Label* message_;
};

} // namespace sgui
