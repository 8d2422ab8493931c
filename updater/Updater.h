#pragma once
// The update program's work: wait until the game and the settings program of its installation
// have ended, offer every listed version newer than the built-in one, download, check and unpack
// each accepted package into the installation directory, then start the game.

#include <cstdint>
#include <string>
#include <vector>

#include "updater/VersionList.h"
#include "vesk/platform/Platform.h"

namespace vesk {
class HTTPRequest;
}

namespace trenzel {

// What the updater needs of the world; tests stand in for it.
class IUpdaterSystem {
public:
    virtual ~IUpdaterSystem() = default;
    // Whether `program` of this installation runs (vesk::isRunningHere).
    virtual bool isRunningHere(const std::string& program) = 0;
    virtual void sleepMilliseconds(std::uint32_t ms) = 0;
    // One GET of `path` on the project's web server.
    virtual bool get(const std::string& path, vesk::HTTPRequest& request) = 0;
    virtual bool askYesNo(const std::string& text, const std::string& caption) = 0;
    virtual void messageBox(const std::string& text, const std::string& caption, vesk::MessageKind kind) = 0;
    virtual bool startProgram(const std::string& path) = 0;
    virtual void print(const std::string& text) = 0; // the console
};

class Updater {
public:
    // The version times 100 of the installation this updater came with.
    static constexpr int builtInVersion = 110;
    static const char* const servicePath;  // "/trenzel/r/update/"
    static const char* const failureText;  // shown when a package cannot be unpacked

    // Files go below `directory` ("" for the working directory, else ending with '/'). Packages
    // must carry a signature made with the secret half of `publicKeyHex`.
    Updater(IUpdaterSystem& system, std::string publicKeyHex, std::string directory = "",
            int version = builtInVersion);

    // The whole program. 0 when the game was started, 1 after an error (shown in a box).
    int run();

    // Raises std::runtime_error with failureText when a package cannot be unpacked.
    void update();

    int current() const { return current_; }

    // "%.2f" of version / 100, nudged so that 109 shows as 1.09.
    static std::string versionText(int version);

private:
    void waitForPrograms();
    void apply(const UpdateEntry& entry);
    int unpack(const std::string& bytes);

    IUpdaterSystem& system_;
    std::string publicKey_;
    std::string directory_;
    int current_;
};

} // namespace trenzel
