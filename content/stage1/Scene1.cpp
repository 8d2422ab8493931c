/*
 * Plays a fixed timetable: step() compares the frame number with exact values and spawns whole
 * waves at once, spread out to the right so that they arrive one after another. A frame number
 * passed over would lose its wave, or the end of the scene.
 */
#include "content/stage1/Scene1.h"

#include <cmath>

namespace trenzel::stage1 {

namespace {

constexpr float degree = 3.14159265358979f / 180.0f;

} // namespace

void Scene1::step(int frame)
{
    if (frame % 180 == 0 && frame < 2520) {
        // Drawn into variables because C++ does not fix the order in which arguments are
        // evaluated; the sequence of random numbers would otherwise depend on the compiler.
        const float ry = signedRandom();
        const float rx = signedRandom();
        spawnMediumBlock(550 + 100 * rx, 250 * ry);
    }
    if (frame == 120 || frame == 660) {
        const float y = frame == 120 ? 150.0f : -120.0f;
        for (int i = 0; i < 10; ++i)
            spawnFighter(400.0f + 100.0f * static_cast<float>(i), y);
    }
    if (frame == 1200 || frame == 1860) {
        // The second wave is the first mirrored in y, but for its large block.
        const float m = frame == 1200 ? 1.0f : -1.0f;
        spawnLargeBlock(400, frame == 1200 ? -120.0f : 100.0f);
        spawnMediumBlock(480, -200 * m);
        spawnMediumBlock(480, -170 * m);
        spawnShell(650, -230 * m);
        spawnShell(650, -140 * m);
        spawnFormation(400, 200 * m);
        spawnFormation(650, 80 * m);
        spawnFormation(900, -40 * m);
        spawnFormation(1150, -160 * m);
    }
    if (frame == 2520) {
        // Thirteen fighters on an arc from −90 to 90 degrees: the middle one leads at (400, 0),
        // and the ends trail at (1100, −225) and (1100, 225).
        for (int i = 0; i <= 12; ++i) {
            const float a = (-90.0f + 15.0f * static_cast<float>(i)) * degree;
            spawnFighter(1100 - 700 * std::cos(a), 225 * std::sin(a));
        }
        for (int k = 0; k < 12; ++k) {
            const float fk = static_cast<float>(k);
            // The random height is scaled by 50 for the first block and by 105 for the twelfth, so
            // the field widens towards the back.
            spawnMediumBlock(600 + 50 * fk, signedRandom() * (50 + 5 * fk));
        }
    }
    if (frame == 2820) {
        spawnShell(550, 100);
        spawnShell(550, 0);
        spawnShell(550, -100);
    }
    if (frame == lastFrame)
        end();
}

} // namespace trenzel::stage1
