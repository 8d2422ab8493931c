#pragma once

#include "sgui/Dialog.h"

namespace sgui {

class Button;
class Label;

// A movable dialog asking "OK" or "Cancel". The answer goes to the parent as
// EVENT_DIALOG_ANSWER (true for "OK"), followed by EVENT_DIALOG_CLOSED as the dialog closes
// itself. Closing it by its close button posts EVENT_DIALOG_CLOSED only.
class ConfirmDialog : public Dialog {
public:
    // The controls sit at fixed places, laid out for a 240 x 160 dialog.
    ConfirmDialog(Window* parent, Point position, Point size, const std::wstring& title,
                  const std::wstring& message, int id);

    bool handleEvent(Event* event) override;

    Button* getOKButton() const { return okButton_; }
    Button* getCancelButton() const { return cancelButton_; }
    Label* getMessageLabel() const { return message_; }

private:
    Button* okButton_;
    Button* cancelButton_;
    Label* message_;
};

} // namespace sgui
