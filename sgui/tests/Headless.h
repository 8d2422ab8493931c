#pragma once
// Test support: an application without a display (SDL's dummy video driver) that records what
// reaches afterEvent, and windows that record the events they are asked about.

#include "SanitizerSuppressions.h"

#include "sgui/App.h"
#include "sgui/Dispatcher.h"
#include "sgui/Event.h"
#include "sgui/Panel.h"
#include "sgui/Window.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace sguitest {

inline int headlessArgs()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    return 0;
}

struct AfterRecord {
    int type;
    int handled;
    int panelHandled;
};

class HeadlessApp : public sgui::App {
public:
    HeadlessApp() : App(headlessArgs(), nullptr) {}
    bool afterEvent(sgui::Event* event) override
    {
        after.push_back({event->getType(), event->getHandled(), event->getPanelHandled()});
        return App::afterEvent(event);
    }
    void dispatch() { getDispatcher()->dispatch(); }
    std::vector<AfterRecord> after;
};

struct Call {
    std::string who;
    int type;
    int handled;      // counters as the client saw them
    int panelHandled;
};

// Handles every subscribed type: records the call, runs the action, answers `answer`.
template <class Base>
class Recorder : public Base {
public:
    template <class... Args>
    Recorder(std::vector<Call>& log, std::string name, bool answer, Args&&... args)
        : Base(std::forward<Args>(args)...), log_(log), name_(std::move(name)), answer_(answer) {}
    bool handleEvent(sgui::Event* event) override
    {
        log_.push_back({name_, event->getType(), event->getHandled(), event->getPanelHandled()});
        if (action)
            action(event);
        return answer_;
    }
    std::function<void(sgui::Event*)> action;

private:
    std::vector<Call>& log_;
    std::string name_;
    bool answer_;
};

using RecordingWindow = Recorder<sgui::Window>;
using RecordingPanel = Recorder<sgui::Panel>;

inline std::vector<std::string> names(const std::vector<Call>& log)
{
    std::vector<std::string> out;
    for (const Call& call : log)
        out.push_back(call.who);
    return out;
}

} // namespace sguitest
