#pragma once
// What game objects need from the game they live in: registration, the game's generator, the
// frame counter and the billboard. Objects reach it through the current-game pointer. The
// process-wide world vectors and matrices live here too, since objects read them every step and
// the game only resets them.

#include "vesk/matrix44.h"
#include "vesk/vector4.h"

namespace trenzel {

class GameObject;

class IGame {
public:
    virtual ~IGame() = default;
    // The game owns the object from now on.
    virtual void registerObject(GameObject* object) = 0;
    // The game's seeded generator, uniform in [0, 1]. Every machine of a game draws the same
    // numbers only if it builds the same objects.
    virtual float random() = 0;
    // Steps done.
    virtual int getFrame() = 0;
    // The rotation that turns sprites toward the camera.
    virtual vesk::matrix44 getBillboard() = 0;
};

// The game that exists now, or null. A game sets itself at the end of its construction and
// clears the pointer in its destructor.
IGame* getCurrentGame();
void setCurrentGame(IGame* game);
// The current game; raises std::runtime_error "getGame()" when there is none.
IGame& getGame();

// 2 × random() − 1 of the current game: uniform in [−1, 1].
float signedRandom();

// Process-wide world state, main thread only. Stage scripts set the vectors; the game resets
// them before every stage and when it starts and ends. w of both vectors is always stored as 0.
// Scroll velocity per frame, (−0.5, 0, 0) after a reset.
const vesk::vector4& getScrollVelocity();
void setScrollVelocity(const vesk::vector4& velocity);
// Debris drift per frame², (−0.01, 0, 0) after a reset.
const vesk::vector4& getDebrisDrift();
void setDebrisDrift(const vesk::vector4& drift);
// The root layer reports the first as its matrix and the second as its composed matrix; both
// are the identity after a reset.
const vesk::matrix44& getWorldMatrix();
void setWorldMatrix(const vesk::matrix44& m);
const vesk::matrix44& getWorldMatrix2();
void setWorldMatrix2(const vesk::matrix44& m);
void resetWorld();

} // namespace trenzel
