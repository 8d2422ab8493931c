/*
 * Replays a record and reports where and with what score it stopped. replayToEnd() registers the
 * process-wide services and screen control, loads the record and steps the game, while EndWatch
 * notes the frame of the first fadeToTitle(), which the loop reads to decide when to stop.
 */
#include "tools/headless/Verify.h"

#include "config/Config.h"
#include "input/InputClientReplay.h"
#include "input/RecordFile.h"
#include "input/ReplayRecord.h"
#include "input/ScreenControl.h"
#include "tools/headless/Scene.h"
#include "world/Game.h"
#include "world/MessageServer.h"
#include "world/Services.h"

namespace trenzel::headless {

namespace {

// Notes the first end the game asks for: its own, since the replay stops before the step in
// which the record's end would ask for one.
class EndWatch : public IScreenControl {
public:
    void openPause() override {}
    void closePause() override {}
    void fadeToTitle() override { end(); }
    void end()
    {
        // Later ends leave the first frame in place; with no current game it stays -1.
        if (frame_ < 0)
            if (IGame* game = getCurrentGame())
                frame_ = game->getFrame();
    }
    long frame() const { return frame_; }

private:
    long frame_ = -1;
};

} // namespace

ReplayOutcome replayToEnd(const std::string& path)
{
    vesk::Ref<MessageServer> server(new MessageServer);
    Services::setMessageServer(server.get());
    Config config("");
    config.setThread(1);
    Services::setConfig(&config);
    EndWatch watch;
    setScreenControl(&watch);
    Hooks hooks(0, nullptr);
    ReplayOutcome outcome;
    try {
        GameSettings settings;
        settings.replayPath = path;
        loadReplay(settings);
        Game game(settings, &hooks);
        const InputClientReplay* replay = Game::getReplayClient();
        // Without a replay client the length is 0 and no step is played.
        const long length = replay ? replay->getRecordLength() : 0;
        while (game.getFrame() < length) {
            // An end noted at frame 1000 stops the loop at frame 1060, unless the record is
            // shorter.
            if (watch.frame() >= 0 && game.getFrame() >= watch.frame() + titleFadeSteps)
                break;
            hooks.beforeStep(game);
            game.step();
        }
        outcome.frames = game.getFrame();
        outcome.endFrame = watch.frame();
        outcome.score = recordScore(game.getScore());
        game.finish();
    } catch (...) {
        // The globals were given the addresses of the locals watch and config, so they are reset
        // before those go out of scope.
        setScreenControl(nullptr);
        Services::clear();
        throw;
    }
    setScreenControl(nullptr);
    Services::clear();
    return outcome;
}

} // namespace trenzel::headless
