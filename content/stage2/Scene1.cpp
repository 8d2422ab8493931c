/*
 * Plays a timed script: blocks at a steady beat, fliers from two tables matched by frame, one
 * heavy fighter, then the end.
 */
#include "content/stage2/Scene1.h"

namespace trenzel::stage2 {

namespace {

struct Spawn {
    int frame;
    float x, y;
};

// One fighter each, in this order.
constexpr Spawn fighters[] = {
    {120, -400, 80}, {150, -400, 160}, {180, -400, 240}, {240, -400, -80}, {270, -400, -160}, {300, -400, -240},
};

// Two each, with a dash of 300.
constexpr Spawn shells[] = {{600, -500, 160}, {600, -500, -160}, {650, -450, 260}, {650, -450, -260}};

} // namespace

void Scene1::step(int frame)
{
    // Frame 900 is also a multiple of 90, so a last block appears just before the scene ends.
    if (frame % 90 == 0) {
        // ry is drawn before rx; swapping them would move the blocks for the same draws.
        const float ry = signedRandom();
        const float rx = signedRandom();
        spawnMediumBlock(80 + 150 * rx, 320 + 30 * ry);
    }
    for (const Spawn& s : fighters)
        if (frame == s.frame)
            spawnRushFighter(s.x, s.y, fromLeft, 150);
    if (frame == 360)
        spawnHeavyFighter(-600, 0, fromLeft);
    for (const Spawn& s : shells)
        if (frame == s.frame)
            spawnMissileShell(s.x, s.y, fromLeft, 300);
    if (frame == lastFrame)
        end();
}

} // namespace trenzel::stage2
