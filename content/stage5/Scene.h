#pragma once
// Stage 5's scene base: blocks that enter from above and fall through the field, and the weak
// iterators under their controllers. Positions are world points in the screen plane.

#include "content/StageBase.h"
#include "vesk/vector4.h"

namespace trenzel {
class IControler;
class LargeBlock;
class MediumBlock;
class WeakIterator;
} // namespace trenzel

namespace trenzel::stage5 {

class Scene : public SceneBase {
public:
    static const vesk::vector4 blockGravity;
    explicit Scene(StageBase& stage) : SceneBase(stage) {}

    // Each block takes two draws from the stage's generator after the script's own, v₁ then v₂,
    // for its velocity (2v₂ − 1, 2v₁ − 2, 0): sideways either way, downwards up to 2.
    MediumBlock* spawnMediumBlock(float x, float y);
    LargeBlock* spawnLargeBlock(float x, float y);
    // An iterator under the controller, its spins turned the other way when asked.
    WeakIterator* spawnIterator(float x, float y, IControler* controler, bool reversed = false);
    WeakIterator* spawnSliding(float x, float y, bool side, bool reversed = false);
    WeakIterator* spawnSliding2(float x, float y, bool reversed = false);

private:
    void fall(MediumBlock* block, float x, float y);
};

} // namespace trenzel::stage5
