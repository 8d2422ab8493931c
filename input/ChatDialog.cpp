#include "input/ChatDialog.h"

#include "input/ChatLog.h"

namespace trenzel {

namespace {
ChatOpener installedOpener = nullptr;
}

void setChatOpener(ChatOpener opener) { installedOpener = opener; }

void openChat()
{
    if (installedOpener)
        installedOpener();
}

void chatLine(const std::string& text) { ChatLog::instance().add(text); }

} // namespace trenzel
