/*
 * Keeps the current-game pointer and the world vectors and matrices in file-local variables,
 * reached through the free functions below. The pointer does not own the game: replacing it
 * deletes nothing. The world state can be read and set without a game.
 */
#include "world/IGame.h"

#include <stdexcept>

namespace trenzel {

namespace {
IGame* currentGame = nullptr;

// Main thread only.
vesk::vector4 scrollVelocity(-0.5f, 0.0f, 0.0f, 0.0f);
vesk::vector4 debrisDrift(-0.01f, 0.0f, 0.0f, 0.0f);
vesk::matrix44 worldMatrix;
vesk::matrix44 worldMatrix2;
} // namespace

IGame* getCurrentGame() { return currentGame; }

void setCurrentGame(IGame* game) { currentGame = game; }

IGame& getGame()
{
    if (!currentGame)
        throw std::runtime_error("getGame()");
    return *currentGame;
}

int currentGameFrame() { return currentGame ? currentGame->getFrame() : 0; }

bool isCurrentGamePaused() { return currentGame && currentGame->isPaused(); }

// Uses up one number of the game's generator, so an extra call shifts all later draws; a draw of
// 0.25 gives −0.5.
float signedRandom() { return 2.0f * getGame().random() - 1.0f; }

// The reference is to the live variable, so a held one sees later changes.
const vesk::vector4& getScrollVelocity() { return scrollVelocity; }

void setScrollVelocity(const vesk::vector4& velocity)
{
    scrollVelocity = vesk::vector4(velocity.x, velocity.y, velocity.z, 0.0f);
}

const vesk::vector4& getDebrisDrift() { return debrisDrift; }

void setDebrisDrift(const vesk::vector4& drift) { debrisDrift = vesk::vector4(drift.x, drift.y, drift.z, 0.0f); }

const vesk::matrix44& getWorldMatrix() { return worldMatrix; }

void setWorldMatrix(const vesk::matrix44& m) { worldMatrix = m; }

const vesk::matrix44& getWorldMatrix2() { return worldMatrix2; }

void setWorldMatrix2(const vesk::matrix44& m) { worldMatrix2 = m; }

void resetWorld()
{
    // Repeats the initial values above; change both together.
    scrollVelocity = vesk::vector4(-0.5f, 0.0f, 0.0f, 0.0f);
    debrisDrift = vesk::vector4(-0.01f, 0.0f, 0.0f, 0.0f);
    worldMatrix = vesk::matrix44();
    worldMatrix2 = vesk::matrix44();
}

} // namespace trenzel
