// Any bytes as the update service's version list: the list is its lines' entries in order,
// each with a file name and a signature free of white space, and the entries written back in
// the list's line form read back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "updater/VersionList.h"

using namespace trenzel;

namespace {

bool word(const std::string& s)
{
    for (char c : s)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == '\0')
            return false;
    return true;
}

bool same(const UpdateEntry& a, const UpdateEntry& b)
{
    return a.version == b.version && a.fileName == b.fileName && a.signature == b.signature;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<UpdateEntry> entries = parseVersionList(text);

    std::vector<UpdateEntry> byLine;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        UpdateEntry e;
        if (parseVersionLine(text.substr(start, end - start), e))
            byLine.push_back(e);
        start = end + 1;
    }
    if (byLine.size() != entries.size())
        std::abort();

    std::string again;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const UpdateEntry& e = entries[i];
        if (!same(e, byLine[i]) || e.fileName.empty() || !word(e.fileName) || !word(e.signature))
            std::abort();
        again += std::to_string(e.version) + ", " + e.fileName + " " + e.signature + "\n";
    }
    const std::vector<UpdateEntry> back = parseVersionList(again);
    if (back.size() != entries.size())
        std::abort();
    for (std::size_t i = 0; i < back.size(); ++i)
        if (!same(back[i], entries[i]))
            std::abort();
    return 0;
}
