// Any bytes as the web server's host list: every entry has an address of 1 to 31 bytes and a
// name of 1 to 31 without quotes, and the entries written back in the list's own line form
// read back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "online/ServerList.h"

using namespace trenzel;

namespace {

bool plain(const std::string& s)
{
    return !s.empty() && s.size() <= 31 && s.find('\'') == std::string::npos && s.find('\n') == std::string::npos &&
           s.find('\0') == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);
    const std::vector<ServerEntry> entries = parseServerList(body);
    std::string again;
    for (const ServerEntry& e : entries) {
        if (!plain(e.address) || !plain(e.name))
            std::abort();
        again += "'" + e.address + "', " + std::to_string(e.port) + ", '" + e.name + "'\n";
    }
    const std::vector<ServerEntry> back = parseServerList(again);
    if (back.size() != entries.size())
        std::abort();
    for (std::size_t i = 0; i < back.size(); ++i)
        if (back[i].address != entries[i].address || back[i].port != entries[i].port || back[i].name != entries[i].name)
            std::abort();
    return 0;
}
