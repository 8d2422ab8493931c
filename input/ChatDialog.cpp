/*
 * Shows the chat window and sends what is typed in it. Return in the edit box hands the text to
 * the current input client; handleEvent adds nothing to the log itself, and draw reads
 * participants and log afresh on each call. The free functions at the end reach the one dialog
 * through openDialog, which the constructor and destructor maintain.
 */
#include "input/ChatDialog.h"

#include <stdexcept>

#include "config/Config.h"
#include "input/ChatLog.h"
#include "input/CurrentInput.h"
#include "input/IInputClient.h"
#include "sgui/App.h"
#include "sgui/Drawing.h"
#include "sgui/Edit.h"
#include "sgui/EditEvent.h"
#include "sgui/Label.h"
#include "sgui/OpenSlot.h"
#include "sgui/TextLayout.h"

namespace trenzel {

namespace {

ChatDialog* openDialog = nullptr;
// Not owned: call setChatScreen before destroying the screen, since openChat passes this pointer
// on.
sgui::Window* chatScreen = nullptr;

std::wstring nameLabel()
{
    std::string name = "nullpo";
    if (Config* config = currentConfig())
        name = config->scoreName();
    return ChatLog::widen(name + ":");
}

} // namespace

ChatDialog::ChatDialog(sgui::Window* parent)
    : Dialog(parent, sgui::Point(0, 60), sgui::Point(240, 360), L"chat", 0,
             sgui::DIALOG_MOVABLE | sgui::DIALOG_CLOSE_BUTTON)
{
    // If this throws, ~ChatDialog does not run, so openDialog still names the first dialog.
    sgui::takeSlot(openDialog, this, "ChatDialog::ChatDialog()");
    setBackgroundColor(sgui::Color(0, 0, 0, 0.1f));
    setForegroundColor(sgui::Color(1, 1, 1, 0.5f));
    label_ = new sgui::Label(this, sgui::Point(5, 340), sgui::Point(90, 16), nameLabel());
    edit_ = new sgui::Edit(this, sgui::Point(95, 340), sgui::Point(140, 16), L"");
    subscribe(sgui::EVENT_EDIT_RETURN);
}

ChatDialog::~ChatDialog()
{
    sgui::leaveSlot(openDialog, this);
}

ChatDialog* ChatDialog::instance() { return openDialog; }

bool ChatDialog::handleEvent(sgui::Event* event)
{
    if (event->getType() == sgui::EVENT_EDIT_RETURN && event->getSource() == edit_) {
        const std::wstring typed = static_cast<sgui::EditEvent*>(event)->getText();
        if (!typed.empty()) {
            // In local play the client ignores "text": nothing is shown.
            if (std::shared_ptr<IInputClient> client = getInputClient())
                client->sendMessage(makeChatMessage(ChatLog::narrow(typed)));
            // Runs without a client too, so text typed then is dropped.
            edit_->setText(L"");
        }
        return true;
    }
    return Dialog::handleEvent(event);
}

void ChatDialog::draw()
{
    Dialog::draw();
    sgui::setColor(getForegroundColor());
    float y = 30;
    if (std::shared_ptr<IInputClient> client = getInputClient())
        for (const std::wstring& line : ChatLog::participantLines(*client)) {
            drawText(line, sgui::Rect(getWidth(), 5, y, y + 16), sgui::ALIGN_LEFT | sgui::ALIGN_TOP);
            y += 16;
        }
    // A full log of 14 lines reaches up to 320 - 13 * 16 = 112; five participant lines, 30 to 110,
    // fit above it.
    y = 320;
    for (const std::wstring& line : ChatLog::instance().lines()) {
        drawText(line, sgui::Rect(getWidth(), 5, y, y + 16), sgui::ALIGN_LEFT | sgui::ALIGN_TOP);
        y -= 16;
    }
    sgui::setColor(sgui::Color(1, 1, 1, 1));
}

void ChatDialog::focusEdit() { edit_->focus(); }

void openChat()
{
    // Checking openDialog first keeps a repeated call from reaching the constructor's exception.
    if (openDialog || !sgui::App::instance())
        return;
    // The constructor stores the pointer in openDialog.
    new ChatDialog(chatScreen);
}

void chatLine(const std::string& text) { ChatLog::instance().add(text); }

void setChatScreen(sgui::Window* screen)
{
    chatScreen = screen;
    if (openDialog && screen)
        openDialog->setParent(screen);
}

} // namespace trenzel
