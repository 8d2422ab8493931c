/*
 * Runs blocks by the frame number and iterators by vacancy, each slot being refilled when its
 * occupant is gone. The slots keep ids instead of pointers, so slot looks the object up afresh on
 * each use. The phase pointer moves on once, from firstPhase to secondPhase.
 */
#include "content/stage5/Scene1.h"

#include "content/WeakIterator.h"
#include "world/IGame.h"

namespace trenzel::stage5 {

namespace {

// Where the iterators come in.
constexpr float upperX = 500, upperY = 250;
constexpr float lowerX = 220, lowerY = -500;

} // namespace

WeakIterator* Scene1::slot(unsigned& id)
{
    if (!id)
        return nullptr;
    GameObject* o = getGame().findObject(id);
    // An iterator already killed but still findable counts as gone, so its slot is free at once.
    if (!o || o->isKilled()) {
        id = 0;
        return nullptr;
    }
    return static_cast<WeakIterator*>(o);
}

unsigned Scene1::idOf(WeakIterator* it) { return it ? it->getId() : 0; }

void Scene1::blocks(int frame)
{
    if (frame >= blocksUntil)
        return;
    // One statement per draw: u₁ for y first, then u₂ for x.
    if (frame % largeEvery == 0) {
        const float u1 = random();
        const float u2 = random();
        // With u1 = 0.75 and u2 = 0.25 the block enters at (-125, 425); y stays within 350 to 450.
        spawnLargeBlock((2 * u2 - 1) * 250, (2 * u1 - 1) * 50 + 400);
    }
    if (frame % mediumEvery == 0) {
        const float u1 = random();
        const float u2 = random();
        spawnMediumBlock((2 * u2 - 1) * 300, (2 * u1 - 1) * 50 + 400);
    }
}

void Scene1::firstPhase()
{
    if (slot(a_))
        return;
    WeakIterator* it = nullptr;
    switch (firstSpawns_) {
    case 0:
        it = spawnSliding(upperX, upperY, true);
        break;
    case 1:
        it = spawnSliding(-upperX, upperY, false, true);
        break;
    case 2:
        it = spawnSliding2(-lowerX, lowerY, true);
        break;
    default:
        it = spawnSliding2(lowerX, lowerY);
        break;
    }
    a_ = idOf(it);
    // The fourth spawn still occupies slot A when the phase changes, so the next frame fills only
    // B unless that iterator is already gone.
    if (++firstSpawns_ == firstPhaseSpawns)
        phase_ = &Scene1::secondPhase;
}

void Scene1::secondPhase()
{
    if (!slot(a_)) {
        WeakIterator* it = spawnsA_ % 2 == 0 ? spawnSliding(upperX, upperY, true) : spawnSliding2(lowerX, lowerY);
        a_ = idOf(it);
        ++spawnsA_;
    }
    if (!slot(b_)) {
        WeakIterator* it =
            spawnsB_ % 2 == 0 ? spawnSliding(-upperX, upperY, false, true) : spawnSliding2(-lowerX, lowerY, true);
        b_ = idOf(it);
        ++spawnsB_;
    }
}

void Scene1::step(int frame)
{
    blocks(frame);
    // Both ends count; iterators alive after frame 2999 are left alone but not replaced.
    if (frame >= iteratorsFrom && frame <= iteratorsUntil)
        (this->*phase_)();
    if (frame == lastFrame)
        end();
}

} // namespace trenzel::stage5
