/*
 * Neutral defaults for a game without content: creation hooks return null, screen hooks do
 * nothing, and the record hook alone has an effect.
 */
#include "world/GameHooks.h"

#include "input/IInput.h"
#include "input/ReplayRecord.h"
#include "world/GameRecord.h"
#include "world/EffectHooks.h"

namespace trenzel {

IPlayer* GameHooks::createShip(Game&, int, const std::string&, const vesk::Ref<IInput>&) { return nullptr; }

// On false, x and y are left as the caller passed them.
bool GameHooks::getShipAim(Game&, IPlayer*, float&, float&) { return false; }

EffectHooks& GameHooks::getEffects()
{
    // Built on the first call and shared by all games that keep this default.
    static EffectHooks none;
    return none;
}

void GameHooks::createBloom(Game&) {}

void GameHooks::createStage(Game&, int) {}

void GameHooks::openContinueScreen(Game&) {}

void GameHooks::showGameOver(Game&) {}

void GameHooks::showStageResult(Game&, int, int, float) {}

void GameHooks::openEnding(Game&) {}

FrameBuffer* GameHooks::captureFrameCopy(Game&, bool) { return nullptr; }

void GameHooks::releaseFrameCopies(Game&) {}

// The qualifier selects the free function; unqualified, the name would find this member and
// recurse without end.
void GameHooks::writeRecord(Game& game) { trenzel::writeRecord(game); }

} // namespace trenzel
