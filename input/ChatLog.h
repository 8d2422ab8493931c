#pragma once
// What the chat dialog shows: the log of chat, join, leave and connection lines, newest first,
// and one line per participant of the current input client. Main thread only.

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "input/InputMessage.h"

namespace trenzel {

class IInputClient;

class ChatLog {
public:
    static constexpr std::size_t maxLines = 14;

    // The one log of the program, which the chat dialog shows and the input clients fill.
    static ChatLog& instance();

    // Converts to the wide character set and puts the line at the front; the oldest line goes
    // once there are more than maxLines.
    void add(const std::string& line);
    void clear() { lines_.clear(); }
    // Newest first.
    const std::deque<std::wstring>& lines() const { return lines_; }

    // "<name>: ping <ms>" for every participant of the client, in its order.
    static std::vector<std::wstring> participantLines(IInputClient& client);

    // Narrow text in the user's locale to wide text; a byte that is no character of the locale
    // becomes the character of the same number, so every byte shows as something.
    static std::wstring widen(const std::string& text);
    // The other way; characters the locale cannot write become '?'.
    static std::string narrow(const std::wstring& text);

private:
    std::deque<std::wstring> lines_;
};

// The text message that the chat dialog sends for what was typed: cut to 63 bytes, single
// quotes made double quotes, player index 0 (the server puts in the sender's).
InputMessage makeChatMessage(const std::string& typed);

} // namespace trenzel
