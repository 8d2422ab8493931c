/*
 * Scans the settings file line by line for the web server, starting from the default and
 * overwriting it at each match, so the last match wins.
 */
#include "updater/WebServerSetting.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace trenzel {

namespace {

constexpr std::size_t lineLimit = 255;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

std::string readWebServer(const std::string& path)
{
    std::string value = defaultWebServer;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return value;
    static const char key[] = "webserver=";
    std::string line;
    int c = 0;
    while (c != EOF) {
        line.clear();
        // Characters beyond the limit are still consumed, so the tail of a long line is not taken
        // for a new line.
        while ((c = std::getc(file.get())) != EOF && c != '\n')
            if (line.size() < lineLimit)
                line.push_back(static_cast<char>(c));
        // A NUL ends the line's text, as it would for the game's reader.
        const char* text = line.c_str();
        // sizeof counts the key's NUL, hence the - 1; an empty value leaves the earlier one.
        if (std::strncmp(text, key, sizeof key - 1) == 0 && text[sizeof key - 1] != '\0')
            value = text + sizeof key - 1;
    }
    return value;
}

} // namespace trenzel
