#pragma once
// The screens as the tests see them: an IScreenControl installed for the object's lifetime that
// notes what the input clients asked of it.

#include <string>
#include <vector>

#include "input/GameSettings.h"
#include "input/ScreenControl.h"
#include "world/IGame.h"

namespace trenzel::test {

class RecordingScreens : public IScreenControl {
public:
    RecordingScreens() { setScreenControl(this); }
    ~RecordingScreens() override { setScreenControl(nullptr); }
    RecordingScreens(const RecordingScreens&) = delete;
    RecordingScreens& operator=(const RecordingScreens&) = delete;

    void openPause() override { calls.push_back("openPause"); }
    void closePause() override { calls.push_back("closePause"); }
    // Also the frame of the current game then (-1 without one).
    void fadeToTitle() override
    {
        calls.push_back("fadeToTitle");
        IGame* game = getCurrentGame();
        ends.push_back(game ? game->getFrame() : -1);
    }
    void startGame(const GameSettings& settings) override { started.push_back(settings); }

    // The replay paths of the games started.
    std::vector<std::string> startedPaths() const
    {
        std::vector<std::string> paths;
        for (const GameSettings& s : started)
            paths.push_back(s.replayPath);
        return paths;
    }

    std::vector<std::string> calls;
    std::vector<int> ends;
    std::vector<GameSettings> started;
};

} // namespace trenzel::test
