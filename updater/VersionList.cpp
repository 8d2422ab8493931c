#include "updater/VersionList.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace trenzel {

namespace {

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Like "%s": white space skipped, then at least one character up to the next white space.
bool word(const char*& p, std::string& out)
{
    while (*p && isSpace(*p))
        ++p;
    const char* start = p;
    while (*p && !isSpace(*p))
        ++p;
    if (p == start)
        return false;
    out.assign(start, p);
    return true;
}

} // namespace

bool parseVersionLine(const std::string& line, UpdateEntry& entry)
{
    const char* p = line.c_str();
    char* stop = nullptr;
    const long version = std::strtol(p, &stop, 10);
    if (stop == p)
        return false;
    p = stop;
    // ", ": the comma right after the number, then any white space (word() skips it).
    if (*p != ',')
        return false;
    ++p;
    UpdateEntry e;
    e.version = version > INT_MAX ? INT_MAX : version < INT_MIN ? INT_MIN : static_cast<int>(version);
    if (!word(p, e.fileName))
        return false;
    word(p, e.signature);
    entry = std::move(e);
    return true;
}

std::vector<UpdateEntry> parseVersionList(const std::string& text)
{
    std::vector<UpdateEntry> entries;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        UpdateEntry entry;
        if (parseVersionLine(text.substr(pos, end - pos), entry))
            entries.push_back(std::move(entry));
        pos = end + 1;
    }
    return entries;
}

} // namespace trenzel
