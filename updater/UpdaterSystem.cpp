/*
 * Connects the updater's steps to the real machine: most calls pass straight to the platform
 * layer, while yes/no questions and progress text may use the console.
 */
#include "updater/UpdaterSystem.h"

#include <cctype>
#include <cstdio>

#include <unistd.h>

#include "vesk/HTTPRequest.h"

namespace trenzel {

UpdaterSystem::UpdaterSystem(std::string webServer) : webServer_(std::move(webServer)) {}

bool UpdaterSystem::isRunningHere(const std::string& program) { return vesk::isRunningHere(program); }

void UpdaterSystem::sleepMilliseconds(std::uint32_t ms) { vesk::sleepMilliseconds(ms); }

bool UpdaterSystem::get(const std::string& path, vesk::HTTPRequest& request)
{
    return vesk::get(webServer_, path, request);
}

bool UpdaterSystem::askYesNo(const std::string& text, const std::string& caption)
{
    // Both ends must be terminals: a redirected output would hide the prompt, a redirected input
    // could not answer it.
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        return vesk::askYesNo(text, caption);
    for (;;) {
        std::printf("%s [y/n] ", text.c_str());
        std::fflush(stdout);
        char line[64];
        if (!std::fgets(line, sizeof line, stdin))
            return false; // the terminal went away: the safe answer
        // Only the first character counts, in either case, so "Yes" accepts and an empty line asks
        // again; the cast keeps tolower defined for negative chars.
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
        if (c == 'y')
            return true;
        if (c == 'n')
            return false;
    }
}

void UpdaterSystem::messageBox(const std::string& text, const std::string& caption, vesk::MessageKind kind)
{
    vesk::messageBox(text, caption, kind);
}

bool UpdaterSystem::startProgram(const std::string& path) { return vesk::startProgram(path); }

void UpdaterSystem::print(const std::string& text)
{
    // Not printf, since file names from the list may contain '%'.
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

} // namespace trenzel
