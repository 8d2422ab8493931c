#pragma once
// The game screen: steps the game from its update and draws it from its draw.

#include "sgui/Panel.h"
#include "vesk/Object.h"

namespace trenzel {

class Game;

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

private:
    // finish, writeRecord, delete; then the input server and client go.
    void releaseGame();
    void sendPause();

    vesk::Ref<Game> game_;
};

} // namespace trenzel
