/*
 * Turns a raw request target into a path and a map of parameters, and checks names by their bytes.
 * parseTarget() splits the query at '&' and '=' before decoding, so an escaped separator stays
 * part of its key or value. Target's getters then read from the map. Bad input gives an empty
 * result or false, not an exception.
 */
#include "web/Query.h"

#include <cstdlib>

namespace trenzel::web {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes one key or value; "%41" gives 4 * 16 + 1 = 65, an 'A'. On false, out may hold a partial
// result.
bool decode(const std::string& in, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must exist: in "%4", i + 2 is 2, which equals the size, so it fails.
            if (i + 2 >= in.size())
                return false;
            const int hi = hexDigit(in[i + 1]);
            const int lo = hexDigit(in[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return true;
}

} // namespace

std::optional<std::string> Target::get(const std::string& key) const
{
    const auto it = query.find(key);
    if (it == query.end())
        return std::nullopt;
    return it->second;
}

std::optional<int> Target::getInt(const std::string& key, int low, int high) const
{
    const std::optional<std::string> text = get(key);
    // Ten characters keep the sum far inside long long, so it cannot overflow. A minus sign
    // counts, leaving nine digits for negative numbers.
    if (!text || text->empty() || text->size() > 10)
        return std::nullopt;
    std::size_t i = 0;
    const bool negative = (*text)[0] == '-';
    if (negative)
        i = 1;
    if (i == text->size())
        return std::nullopt;
    long long value = 0;
    for (; i < text->size(); ++i) {
        const char c = (*text)[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (negative)
        value = -value;
    // Checked before narrowing; as both bounds are ints, the cast below loses nothing.
    if (value < low || value > high)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<Target> parseTarget(const std::string& target)
{
    if (target.empty() || target[0] != '/')
        return std::nullopt;
    Target out;
    const std::size_t mark = target.find('?');
    // Without a '?', mark is npos and this copies everything. The path is stored as sent, escapes
    // included.
    out.path = target.substr(0, mark);
    if (mark == std::string::npos)
        return out;
    const std::string query = target.substr(mark + 1);
    std::size_t start = 0;
    // For "a=1&b" start goes 0, 4, 6 and the loop ends. Empty pieces, as in "a=1&&b=2", are
    // skipped.
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string pair = query.substr(start, end - start);
        if (!pair.empty()) {
            // Only the first '=' separates, so "a=b=c" has the value "b=c"; a key without '=' gets
            // an empty value.
            const std::size_t eq = pair.find('=');
            std::string key, value;
            if (!decode(pair.substr(0, eq), key) ||
                !decode(eq == std::string::npos ? std::string() : pair.substr(eq + 1), value))
                return std::nullopt;
            out.query.emplace(key, value);
        }
        start = end + 1;
    }
    return out;
}

bool validName(const std::string& name)
{
    if (name.empty() || name.size() > 31 || name.find("..") != std::string::npos)
        return false;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would fail the control byte
        // test without this conversion.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f)
            return false;
        switch (c) {
        case '\'':
        case '"':
        case ',':
        case ';':
        case '/':
        case '\\':
            return false;
        default:
            break;
        }
    }
    return true;
}

bool validFileName(const std::string& name)
{
    if (name.empty() || name.size() > 64 || name[0] == '.' || name.find("..") != std::string::npos)
        return false;
    for (const char c : name) {
        // Explicit ranges keep the answer independent of the locale, unlike isalnum().
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace trenzel::web
