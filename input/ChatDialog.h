#pragma once
// The chat: the dialog that shows the log and the participants, and the two calls through which
// the rest of the program reaches it. Main thread only.

#include <string>

namespace trenzel {

// Opens the chat dialog if none is open. Without a window system (headless) only the log exists.
void openChat();
// Appends a line to the log (ChatLog), which the open dialog shows.
void chatLine(const std::string& text);

// What openChat() does to open the window; the application installs it, none opens nothing.
using ChatOpener = void (*)();
void setChatOpener(ChatOpener opener);

} // namespace trenzel
