// Any bytes as a request target: a target that parses has a plain absolute path, its integer
// values lie within the asked bounds, a name or file name that passes the checks holds none of
// the refused bytes, and the query encoded again by the game's own encoder parses back to the
// same values.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "online/ServerList.h"
#include "web/Query.h"

using namespace trenzel;
using namespace trenzel::web;

namespace {

void checkName(const std::string& s)
{
    if (!validName(s))
        return;
    if (s.empty() || s.size() > 31 || s.find("..") != std::string::npos ||
        s.find_first_of("'\",;/\\") != std::string::npos)
        std::abort();
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            std::abort();
}

void checkFileName(const std::string& s)
{
    if (!validFileName(s))
        return;
    if (s.empty() || s.size() > 64 || s[0] == '.' || s.find("..") != std::string::npos ||
        s.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-") != std::string::npos)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkName(text);
    checkFileName(text);
    const std::optional<Target> target = parseTarget(text);
    if (!target)
        return 0;
    if (target->path.empty() || target->path[0] != '/' || target->path.find('?') != std::string::npos)
        std::abort();
    std::string again = target->path + "?";
    for (const auto& [key, value] : target->query) {
        checkName(value);
        checkFileName(value);
        for (const auto& [low, high] : {std::pair{0, 4}, std::pair{-5, 5}, std::pair{-2147483647 - 1, 2147483647}})
            if (const std::optional<int> v = target->getInt(key, low, high); v && (*v < low || *v > high))
                std::abort();
        again += percentEncode(key) + "=" + percentEncode(value) + "&";
    }
    const std::optional<Target> back = parseTarget(again);
    if (!back || back->path != target->path || back->query != target->query)
        std::abort();
    return 0;
}
