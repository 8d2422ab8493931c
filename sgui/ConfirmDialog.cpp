/*
 * Builds a message with two buttons and turns a click on either into an answer for the parent,
 * followed by closing. Everything else, including dragging and the title bar's close button, goes
 * on to the base dialog.
 */
#include "sgui/ConfirmDialog.h"

#include "sgui/Button.h"
#include "sgui/DialogEvent.h"
#include "sgui/Label.h"

namespace sgui {

ConfirmDialog::ConfirmDialog(Window* parent, Point position, Point size, const std::wstring& title,
                             const std::wstring& message, int id)
    : Dialog(parent, position, size, title, id, DIALOG_MOVABLE | DIALOG_CLOSE_BUTTON)
{
    okButton_ = new Button(this, Point(60, 135), Point(50, 20), L"OK");
    cancelButton_ = new Button(this, Point(140, 135), Point(50, 20), L"Cancel");
    message_ = new Label(this, Point(5, 30), Point(230, 100), message);
}

bool ConfirmDialog::handleEvent(Event* event)
{
    // Clicks of other buttons reach this handler too, so the source decides.
    if (event->getType() == EVENT_BUTTON_CLICK && event->getSource() &&
        (event->getSource() == okButton_ || event->getSource() == cancelButton_)) {
        // The answer first, so the parent knows it before it learns of the closing.
        post(new DialogEvent(this, getParent(), event->getSource() == okButton_));
        close();
        return true;
    }
    return Dialog::handleEvent(event);
}

} // namespace sgui
