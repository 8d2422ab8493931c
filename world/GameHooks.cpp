#include "world/GameHooks.h"

namespace trenzel {

IPlayer* GameHooks::createShip(Game&, int, const std::string&, const vesk::Ref<IPlayerInput>&) { return nullptr; }

vesk::Ref<IInputSampler> GameHooks::createInputSender(Game&) { return vesk::Ref<IInputSampler>(); }

void GameHooks::createBloom(Game&) {}

void GameHooks::createStage(Game&, int) {}

void GameHooks::openContinueScreen(Game&) {}

void GameHooks::showGameOver(Game&) {}

void GameHooks::showStageResult(Game&, int, int, float) {}

void GameHooks::openEnding(Game&) {}

FrameBuffer* GameHooks::captureFrameCopy(Game&, bool) { return nullptr; }

void GameHooks::releaseFrameCopies(Game&) {}

void GameHooks::writeRecord(Game&) {}

} // namespace trenzel
