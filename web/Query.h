#pragma once
// The request target of the web service: path and query, percent-decoded, and the checks that
// every value taken from a request passes before anything uses it.

#include <map>
#include <optional>
#include <string>

namespace trenzel::web {

struct Target {
    std::string path;
    // Decoded values by key; a key given twice keeps its first value.
    std::map<std::string, std::string> query;

    // The value of key, or none.
    std::optional<std::string> get(const std::string& key) const;
    // The value as a decimal integer within [low, high], or none (also for "+1", "01x", "").
    std::optional<int> getInt(const std::string& key, int low, int high) const;
};

// Splits "path?query" and decodes the query ("%XX", and "+" as a space). None for a target
// that is not a plain absolute path or whose query holds a malformed escape.
std::optional<Target> parseTarget(const std::string& target);

// A player's name as the ranking and the host list keep it: 1 to 31 bytes, no control bytes
// (below 0x20, 0x7F), none of ' " , ; / \ and no "..". Bytes from 0x80 up are the player's
// locale and pass. The lists' line formats cannot carry the refused characters, and none of them
// belongs in a name.
bool validName(const std::string& name);

// A file name the service hands out or takes: 1 to 64 of [A-Za-z0-9._-], not starting with a
// dot, no "..".
bool validFileName(const std::string& name);

} // namespace trenzel::web
