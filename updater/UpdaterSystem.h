#pragma once
// The updater's world as the program sees it: the web server named by the settings, the
// programs of its installation, the console and the platform's message boxes.

#include <string>

#include "updater/Updater.h"

namespace trenzel {

class UpdaterSystem : public IUpdaterSystem {
public:
    explicit UpdaterSystem(std::string webServer);

    bool isRunningHere(const std::string& program) override;
    void sleepMilliseconds(std::uint32_t ms) override;
    bool get(const std::string& path, vesk::HTTPRequest& request) override;
    // On the terminal when the program runs on one, else in the platform's question box
    // (which answers No when it cannot ask anybody).
    bool askYesNo(const std::string& text, const std::string& caption) override;
    void messageBox(const std::string& text, const std::string& caption, vesk::MessageKind kind) override;
    bool startProgram(const std::string& path) override;
    void print(const std::string& text) override;

private:
    std::string webServer_;
};

} // namespace trenzel
