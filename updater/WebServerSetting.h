#pragma once
// The one setting the updater reads from the game's settings file: "webserver", the project's
// web server as "host" or "host:port".

#include <string>

namespace trenzel {

// The game's default when the file does not name the key.
constexpr const char* defaultWebServer = "localhost";

// Reads the file's lines the way the game does: at most 255 characters of a line count, a
// line "webserver=VALUE" with a value of at least one character sets it, the last such line
// wins. A missing file gives the default.
std::string readWebServer(const std::string& path = "config");

} // namespace trenzel
