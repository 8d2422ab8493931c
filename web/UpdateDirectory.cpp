/*
 * Reads the version list and the packages from disk afresh on each call and caches nothing, so a
 * changed file shows in the next answer.
 */
#include "web/UpdateDirectory.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "web/Query.h"

namespace trenzel::web {

namespace {

constexpr const char* listName = "versions";

std::optional<std::string> readWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

std::optional<std::string> UpdateDirectory::versionList() const
{
    if (directory_.empty())
        return std::nullopt;
    return readWhole(std::filesystem::path(directory_) / listName);
}

std::optional<std::string> UpdateDirectory::package(const std::string& name) const
{
    if (directory_.empty() || !validFileName(name) || name == listName)
        return std::nullopt;
    // With an error code passed in, a directory that cannot be opened yields an empty range
    // instead of an exception, and the call ends in none.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
        if (entry.path().filename().string() != name)
            continue;
        // A name matches at most one entry, so a subdirectory of that name ends the search.
        if (!entry.is_regular_file(error))
            return std::nullopt;
        return readWhole(entry.path());
    }
    return std::nullopt;
}

} // namespace trenzel::web
