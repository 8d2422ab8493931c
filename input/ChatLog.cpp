/*
 * Keeps the chat history and converts chat text between the multibyte encoding of the C locale and
 * wide characters. Lines are widened as they are added, typed text is narrowed before
 * makeChatMessage turns it into a message. Neither conversion fails: what cannot be converted is
 * replaced.
 */
#include "input/ChatLog.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cwchar>

#include "input/IInputClient.h"
#include "input/InputMessage.h"

namespace trenzel {

ChatLog& ChatLog::instance()
{
    static ChatLog log;
    return log;
}

void ChatLog::add(const std::string& line)
{
    lines_.push_front(widen(line));
    while (lines_.size() > maxLines)
        lines_.pop_back();
}

std::vector<std::wstring> ChatLog::participantLines(IInputClient& client)
{
    std::vector<std::wstring> out;
    const int n = client.getSessionCount();
    for (int i = 0; i < n; ++i) {
        vesk::Ref<IInputClient::Session> s = client.getSession(i);
        out.push_back(widen(s->getName()) + L": ping " + std::to_wstring(s->getPing()));
    }
    return out;
}

std::wstring ChatLog::widen(const std::string& text)
{
    std::wstring out;
    std::mbstate_t state{};
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        wchar_t c;
        const std::size_t n = std::mbrtowc(&c, p, static_cast<std::size_t>(end - p), &state);
        if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
            // An invalid or incomplete sequence yields one byte as its own character, so a lone
            // 0xE9 becomes the character 0xE9. The state is reset because it is unspecified after
            // an error.
            out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
            state = std::mbstate_t{};
            ++p;
        } else {
            out.push_back(n == 0 ? L'\0' : c);
            // A null character is reported as length 0; without the step of 1 the loop would never
            // move past it.
            p += n == 0 ? 1 : n;
        }
    }
    return out;
}

std::string ChatLog::narrow(const std::wstring& text)
{
    std::string out;
    std::mbstate_t state{};
    char buffer[MB_LEN_MAX];
    for (wchar_t c : text) {
        const std::size_t n = std::wcrtomb(buffer, c, &state);
        if (n == static_cast<std::size_t>(-1)) {
            out.push_back('?');
            state = std::mbstate_t{};
        } else {
            out.append(buffer, n);
        }
    }
    return out;
}

InputMessage makeChatMessage(const std::string& typed)
{
    std::string text = typed.substr(0, InputMessage::textLimit);
    // One character replaces one, so the text stays within textLimit.
    std::replace(text.begin(), text.end(), '\'', '"');
    return InputMessage::makeText(0, text);
}

} // namespace trenzel
