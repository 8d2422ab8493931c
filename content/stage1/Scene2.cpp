/*
 * Spawns long and medium blocks on two independent beats, both starting at frame 0 and stopping
 * before 2400, and ties the shells to the count of long blocks rather than to frames.
 */
#include "content/stage1/Scene2.h"

namespace trenzel::stage1 {

void Scene2::step(int frame)
{
    if (frame % 270 == 0 && frame < 2400) {
        const float r = signedRandom();
        const float r2 = signedRandom();
        const float y = 300 * r;
        spawnLongBlock(470 + 20 * r2, y);
        // Counted before the tests, so the third, fifth and seventh blocks bring their shells at
        // frames 540, 1080 and 1620.
        ++longBlocks_;
        if (longBlocks_ == 3)
            spawnShell(700, y);
        if (longBlocks_ == 5) {
            spawnShell(700, y + 50);
            spawnShell(700, y - 50);
        }
        if (longBlocks_ == 7)
            for (float sy : {200.0f, 100.0f, 0.0f, -100.0f})
                spawnShell(700, sy);
    }
    if (frame % 70 == 0 && frame < 2400) {
        const float r = signedRandom();
        const float r2 = signedRandom();
        spawnMediumBlock(600 + 100 * r2, 300 * r);
    }
    if (frame == lastFrame)
        end();
}

} // namespace trenzel::stage1
