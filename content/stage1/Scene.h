#pragma once
// Stage 1's scene base: its spawn operations. Every spawn faces (−1, 0, 0), towards the player
// from the right, and is held to the box (−600, −1000, −1000) to (1500, 1000, 1000).

#include "content/StageBase.h"
#include "vesk/vector4.h"

namespace trenzel {
class Fighter;
class LargeBlock;
class LargeCarrier;
class MediumBlock;
class Shell;
} // namespace trenzel

namespace trenzel::stage1 {

class LongBlock;

class Scene : public SceneBase {
public:
    explicit Scene(StageBase& stage) : SceneBase(stage) {}

    // Positions are (x, y) in the world; z = 0.
    Fighter* spawnFighter(float x, float y);
    // Three fighters: at the point and at (100, −50) and (100, 50) from it.
    void spawnFormation(float x, float y);
    Shell* spawnShell(float x, float y);
    LongBlock* spawnLongBlock(float x, float y);
    MediumBlock* spawnMediumBlock(float x, float y);
    LargeBlock* spawnLargeBlock(float x, float y);
    LargeCarrier* spawnCarrier(float x, float y);
};

} // namespace trenzel::stage1
