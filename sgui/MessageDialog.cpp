/*
 * Lays out a message and an OK button and closes on that button's click, leaving other events to
 * Dialog.
 */
#include "sgui/MessageDialog.h"

#include "sgui/Button.h"
#include "sgui/Event.h"
#include "sgui/Label.h"

namespace sgui {

MessageDialog::MessageDialog(Window* parent, Point position, Point size, const std::wstring& title,
                             const std::wstring& message)
    : Dialog(parent, position, size, title, 0, DIALOG_MOVABLE | DIALOG_CLOSE_BUTTON)
{
    // At 50 by 20, an offset of 55 and 25 from the bottom-right corner leaves a margin of 5.
    okButton_ = new Button(this, Point(size.x - 55, size.y - 25), Point(50, 20), L"OK");
    message_ = new Label(this, Point(5, 30), Point(size.x - 10, size.y - 35), message);
}

bool MessageDialog::handleEvent(Event* event)
{
    if (event->getType() == EVENT_BUTTON_CLICK && event->getSource() == okButton_ &&
        event->getDestination() == this) {
        close();
        return true;
    }
    return Dialog::handleEvent(event);
}

} // namespace sgui
