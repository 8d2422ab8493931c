#pragma once
// The game screen: steps the game from its update and draws it from its draw. During a replay it
// also seeks: Left and Right (or the pads' "pad4" and "pad5") jump back and forward ten seconds,
// Home (or "pad2") to the start, and a click on the position bar under the replay's time jumps
// there; Escape cancels a seek that runs.

#include <memory>

#include "sgui/Panel.h"
#include "vesk/Object.h"

namespace trenzel {

class Game;
class ReplaySeek;

class GamePanel : public sgui::Panel {
public:
    // Covers the parent and holds the game; a second game screen raises
    // "GamePanel::GamePanel()".
    GamePanel(sgui::Window* parent, Game* game);
    // Releases the game if close() did not.
    ~GamePanel() override;

    void update() override;
    void draw() override;
    bool handleEvent(sgui::Event* event) override;
    // Releases the game, closes the chat and leaves the registry, then closes like any window.
    void close() override;

    Game* getGame() const { return game_.get(); }

    // Seeks the replay to the frame (clamped into the record); false when this is no replay or
    // a seek cannot start now (a pause, continue or fade screen is up).
    bool seekTo(int frame);
    bool isSeeking() const;
    void cancelSeek();
    // The position bar, in screen units: a click inside it seeks.
    static constexpr float barLeft = 300, barRight = 400, barTop = 19, barBottom = 21;

private:
    // finish, writeRecord, delete; then the input server and client go.
    void releaseGame();
    void sendPause();
    void drawReplayBar();
    void drawSeekProgress();
    // A key or button that seeks; false when it is none.
    bool seekByControl(int jump);

    vesk::Ref<Game> game_;
    std::unique_ptr<ReplaySeek> seek_;
};

} // namespace trenzel
