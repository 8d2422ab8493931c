#include "input/Protocol.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace trenzel {

namespace {

// One reading form. In a pattern, "%d" is a decimal integer (leading white space skipped, an
// optional sign), "%t" a text of 1 to 63 bytes up to a single quote, "%n" the same with 31 bytes,
// "%x" 1 to 16 hexadecimal digits into two integer fields (high and low half), a space any amount
// of white space, and every other character itself: the rules of scanf.
struct Form {
    std::int32_t kind;
    const char* pattern;
};

// THE ORDER IS THE PROTOCOL'S: a line is the first form that matches.
const Form readingForms[] = {
    {InputMessage::Input, "input: %d %d"},
    {InputMessage::ClientStatus, "clientstatus: %d %d '%n'"},
    {InputMessage::Text, "text: %d '%t'"},
    {InputMessage::Pause, "pause: %d"},
    {InputMessage::Resume, "resume: %d"},
    {InputMessage::Start, "start: %d %d %d %d %d"},
    {InputMessage::End, "end: %d"},
    {InputMessage::Close, "close: %d"},
    {InputMessage::Accept, "accept: %d"},
    {InputMessage::Reject, "reject: '%t'"},
    {InputMessage::Entry, "entry: '%t'"},
    {InputMessage::Query, "query: '%t'"},
    {InputMessage::Response, "response: '%t'"},
    // Last, and a keyword no form above begins with: a line that one of the thirteen forms reads
    // would misread on the peers that know only those.
    {InputMessage::State, "state: %d %d %x"},
};

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Out-of-range numbers are held at the int32 limits, so every machine reads them alike.
bool readInt(const char*& p, std::int32_t& out)
{
    const char* s = p;
    while (isSpace(*s))
        ++s;
    bool negative = false;
    if (*s == '+' || *s == '-')
        negative = *s++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*s)))
        return false;
    std::int64_t value = 0;
    const std::int64_t cap = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    while (std::isdigit(static_cast<unsigned char>(*s))) {
        if (value < cap)
            value = value * 10 + (*s - '0');
        ++s;
    }
    if (value > cap)
        value = cap;
    value = negative ? -value : value;
    if (value > std::numeric_limits<std::int32_t>::max())
        value = std::numeric_limits<std::int32_t>::max();
    out = static_cast<std::int32_t>(value);
    p = s;
    return true;
}

// 1 to 16 hex digits; more digits are no number (a hash has 64 bits).
bool readHex(const char*& p, std::int32_t& high, std::int32_t& low)
{
    const char* s = p;
    while (isSpace(*s))
        ++s;
    std::uint64_t value = 0;
    int digits = 0;
    for (; std::isxdigit(static_cast<unsigned char>(*s)); ++s, ++digits) {
        if (digits == 16)
            return false;
        const char c = *s;
        const int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        value = value << 4 | static_cast<std::uint64_t>(d);
    }
    if (digits == 0)
        return false;
    high = static_cast<std::int32_t>(static_cast<std::uint32_t>(value >> 32));
    low = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    p = s;
    return true;
}

bool readText(const char*& p, std::size_t limit, std::string& out)
{
    const char* s = p;
    while (*s && *s != '\'' && static_cast<std::size_t>(s - p) < limit)
        ++s;
    if (s == p)
        return false;
    out.assign(p, s);
    p = s;
    return true;
}

// Answers the number of fields converted, as scanf does; 0 when the keyword does not match.
int scan(const char* line, const char* pattern, InputMessage& m)
{
    const char* p = line;
    int converted = 0;
    std::size_t value = 0;
    for (const char* f = pattern; *f; ++f) {
        if (*f == '%') {
            ++f;
            bool ok;
            if (*f == 'd') {
                ok = value < InputMessage::valueCount && readInt(p, m.values[value++]);
            } else if (*f == 'x') {
                ok = value + 1 < InputMessage::valueCount && readHex(p, m.values[value], m.values[value + 1]);
                value += 2;
            } else
                ok = readText(p, *f == 'n' ? InputMessage::nameLimit : InputMessage::textLimit,
                              m.text);
            if (!ok)
                return converted;
            ++converted;
        } else if (*f == ' ') {
            while (isSpace(*p))
                ++p;
        } else {
            if (*p != *f)
                return converted;
            ++p;
        }
    }
    return converted;
}

// A text ends before a line feed or a zero byte: one message is always one line.
std::string oneLine(const std::string& text)
{
    return text.substr(0, text.find_first_of(std::string("\n\0", 2)));
}

std::string quoted(const std::string& text) { return "'" + oneLine(text) + "'"; }

std::string num(std::int32_t v) { return std::to_string(v); }

} // namespace

std::string formatLine(const InputMessage& m)
{
    const auto& v = m.values;
    switch (m.kind) {
    case InputMessage::Query: return "query: " + quoted(m.text);
    case InputMessage::Response: return "response: " + quoted(m.text);
    case InputMessage::Entry: return "entry: " + quoted(m.text);
    case InputMessage::Accept: return "accept: " + num(v[0]);
    case InputMessage::Reject: return "reject: " + quoted(m.text);
    case InputMessage::Close: return "close: " + num(v[0]);
    case InputMessage::Start:
        return "start: " + num(v[0]) + " " + num(v[1]) + " " + num(v[2]) + " " + num(v[3]) + " " +
               num(v[4]);
    case InputMessage::End: return "end: " + num(v[0]);
    case InputMessage::Pause: return "pause: " + num(v[0]);
    case InputMessage::Resume: return "resume: " + num(v[0]);
    case InputMessage::ClientStatus:
        return "clientstatus: " + num(v[0]) + " " + num(v[1]) + " " + quoted(m.text);
    case InputMessage::Input: return "input: " + num(v[0]) + " " + std::to_string(m.inputWord());
    case InputMessage::Text: return "text: " + num(v[0]) + " " + quoted(m.text);
    case InputMessage::State: {
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(m.stateHash()));
        return "state: " + num(v[0]) + " " + num(v[1]) + " " + hash;
    }
    default: return std::string();
    }
}

bool parseLine(const std::string& line, InputMessage& message)
{
    for (const Form& form : readingForms) {
        InputMessage m;
        m.kind = form.kind;
        const int converted = scan(line.c_str(), form.pattern, m);
        // A state line without its hash would read as hash 0 and report a desync that is none.
        if (converted > 0 && (form.kind != InputMessage::State || converted == 3)) {
            message = m;
            return true;
        }
    }
    return false;
}

bool parseHeader(const std::string& line, int& version)
{
    InputMessage m;
    if (scan(line.c_str(), "trenzel %d", m) < 1)
        return false;
    version = m.values[0];
    return true;
}

std::string formatBlock(const std::vector<InputMessage>& messages, int version)
{
    std::string block = "trenzel " + std::to_string(version) + "\n";
    for (const InputMessage& m : messages) {
        const std::string line = formatLine(m);
        if (!line.empty())
            block += line + "\n";
    }
    block += "\n";
    return block;
}

} // namespace trenzel
