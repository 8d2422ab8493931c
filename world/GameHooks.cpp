/*
 * Ships and the record go to free functions, and an aim is read back from the ship itself; the
 * remaining hooks do nothing, so a host overrides just those it needs.
 */
#include "world/GameHooks.h"

#include "input/IInput.h"
#include "input/ReplayRecord.h"
#include "player/Player.h"
#include "player/PlayerFactory.h"

namespace trenzel {

IPlayer* GameHooks::createShip(Game&, int index, const std::string& name, const vesk::Ref<IInput>& input)
{
    return createPlayer(index, name, input);
}

bool GameHooks::getShipAim(Game&, IPlayer* ship, float& x, float& y)
{
    // A null ship, or one of another class, gives null here and leaves x and y untouched.
    const Player* player = dynamic_cast<const Player*>(ship);
    if (!player)
        return false;
    x = player->getDirection().x;
    y = player->getDirection().y;
    return true;
}

void GameHooks::createBloom(Game&) {}

void GameHooks::createStage(Game&, int) {}

void GameHooks::openContinueScreen(Game&) {}

void GameHooks::showGameOver(Game&) {}

void GameHooks::showStageResult(Game&, int, int, float) {}

void GameHooks::openEnding(Game&) {}

FrameBuffer* GameHooks::captureFrameCopy(Game&, bool) { return nullptr; }

void GameHooks::releaseFrameCopies(Game&) {}

// Without the qualifier this would call itself forever.
void GameHooks::writeRecord(Game& game) { trenzel::writeRecord(game); }

} // namespace trenzel
