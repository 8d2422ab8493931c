#pragma once

#include "content/stage5/Scene.h"

namespace trenzel::stage5 {

// 3600 frames. Blocks enter from above and fall through the field until frame 3000: a large one
// every 75 frames, a medium one every 100 (the large first when both fall due). From frame 300
// to 2999 weak iterators come in two tracked slots, each refilled once its iterator is gone:
// first four one after another in slot A (from the upper right, the upper left with its spins
// reversed, the lower left reversed, the lower right); from the frame after the fourth both
// slots, A alternating upper right and lower right, B upper left and lower left, reversed.
class Scene1 : public Scene {
public:
    static constexpr int lastFrame = 3600;
    static constexpr int blocksUntil = 3000;
    static constexpr int largeEvery = 75;
    static constexpr int mediumEvery = 100;
    static constexpr int iteratorsFrom = 300;
    static constexpr int iteratorsUntil = 2999;
    static constexpr int firstPhaseSpawns = 4;

    explicit Scene1(StageBase& stage) : Scene(stage) {}

    // The first phase's spawns made so far (4 once the second phase runs), and each slot's
    // spawns in the second phase.
    int getFirstPhaseSpawns() const { return firstSpawns_; }
    int getSpawnsA() const { return spawnsA_; }
    int getSpawnsB() const { return spawnsB_; }
    // The iterator a slot holds, or null.
    WeakIterator* getSlotA() { return slot(a_); }
    WeakIterator* getSlotB() { return slot(b_); }

protected:
    void step(int frame) override;

private:
    void blocks(int frame);
    void firstPhase();
    void secondPhase();
    // The slot's iterator while it lives; a dead one is forgotten.
    WeakIterator* slot(unsigned& id);
    static unsigned idOf(WeakIterator* it);

    void (Scene1::*phase_)() = &Scene1::firstPhase;
    unsigned a_ = 0;
    unsigned b_ = 0;
    int firstSpawns_ = 0;
    int spawnsA_ = 0;
    int spawnsB_ = 0;
};

} // namespace trenzel::stage5
