#include "content/stage3/Scene2.h"

#include <cstdlib>

#include "content/HeavyFighter.h"
#include "content/HeavyFighterControlers.h"
#include "content/LargeHatch.h"
#include "content/Mine.h"
#include "content/stage3/Scene3.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Layer.h"

namespace trenzel::stage3 {

const vesk::vector4 Scene2::scroll(0, 0.4f, 0, 0);
const Scene::Turn Scene2::turns[3] = {{900, 300, 0, 30}, {2600, 400, 30, -30}, {4300, 400, -30, 0}};

Scene2::Scene2(StageBase& stage) : Scene(stage)
{
    setScrollVelocity(scroll);
    getGame().setCameraRange(vesk::vector4(0, 50, 0, 0), vesk::vector4(0, -50, 0, 0));
}

void Scene2::column(float x, int n, bool fromBelowSide)
{
    for (int i = 0; i < n; ++i) {
        // Farther apart than a fighter is long, so their wings never touch.
        const float back = 70.0f * static_cast<float>(i);
        if (fromBelowSide)
            spawnFighter(x, -330 - back, fromBelow);
        else
            spawnFighter(x, 330 + back, fromAbove);
    }
}

void Scene2::vee(float x, bool fromAboveSide)
{
    for (int i = -2; i <= 2; ++i) {
        const float back = 40.0f * static_cast<float>(std::abs(i));
        const float px = x + 55.0f * static_cast<float>(i);
        if (fromAboveSide)
            spawnFighter(px, 330 + back, fromAbove);
        else
            spawnFighter(px, -330 - back, fromBelow);
    }
}

void Scene2::step(int frame)
{
    followTurns(frame, turns);

    // 1. Blocks alone.
    if (frame < 900 && frame % 60 == 0) {
        const float r = signedRandom();
        spawnMediumBlock(300 * r, 360);
    }
    if (frame == 300)
        spawnLargeBlock(-150, 380);
    if (frame == 600)
        spawnLargeBlock(150, 380);
    // Blocks that fall straight down however the field is tilted: the blast throws them.
    if (frame == 150 || frame == 450 || frame == 750) {
        const float r = signedRandom();
        spawnDynamicBlock(220 * r, 380);
    }

    // 2. Fighters alone, one side at a time, then both.
    if (frame == 960)
        column(-200, 5, true);
    // A pillar falls through the path of each of the next columns: blasted, it breaks them up.
    if (frame == 1110)
        spawnPillar(200, 400);
    if (frame == 1470) {
        spawnPillar(-240, 400);
        spawnPillar(240, 400);
    }
    if (frame == 1140)
        column(200, 5, true);
    if (frame == 1320)
        vee(0, true);
    if (frame == 1500) {
        column(-240, 4, true);
        column(240, 4, true);
    }
    if (frame == 1680)
        vee(0, false);
    if (frame >= 900 && frame < 1800 && frame % 150 == 0) {
        const float r = signedRandom();
        spawnMediumBlock(280 * r, 360);
    }

    // 3. Hatches up the walls, facing across the shaft.
    if (frame == 1800) {
        // Each on a piece of wall that rides up with it.
        ScrolledLayer* left = scrolledLayer();
        ScrolledLayer* right = scrolledLayer();
        keep(spawnLargeHatch(-330, -330, fromLeft, new Hatch_GenRushFighter(200, 100), left));
        spawnWall(-350, -330, vesk::vector4(12, 70, 30, 0), left);
        keep(spawnLargeHatch(330, -400, fromRight, new Hatch_GenRushFighter(200, 200), right));
        spawnWall(350, -400, vesk::vector4(12, 70, 30, 0), right);
    }

    // 4. Rest while the field swings over.
    if (frame >= 2600 && frame < 3000 && frame % 100 == 0) {
        const float r = signedRandom();
        spawnMediumBlock(250 * r, 360);
    }

    // 5. Combined, one wave at a time.
    if (frame == 3000) {
        spawnMineEgg(-500, 150, fromLeft);
        spawnMineEgg(500, -150, fromRight);
    }
    if (frame == 3240) {
        spawnMine<BurstMine>(-150, 330, vesk::vector4(0, -2, 0, 0));
        spawnMine<BurstMine>(150, 330, vesk::vector4(0, -2, 0, 0));
        column(0, 4, true);
    }
    if (frame == 3480)
        spawnHeavyFighter(-200, -500, fromBelow, new Scene3::HeavyFighter_Turns1);
    if (frame == 3720) {
        spawnMissileEgg(-500, -100, fromLeft);
        spawnMissileEgg(500, 100, fromRight);
        vee(0, true);
    }
    if (frame == 3960) {
        spawnMine<BurstMine>(0, 330, vesk::vector4(0, -2, 0, 0));
        column(-220, 3, true);
        column(220, 3, true);
    }
    if (frame >= 3000 && frame < 4300 && frame % 120 == 0) {
        const float r = signedRandom();
        spawnMediumBlock(300 * r, 360);
    }

    if (frame == lastFrame)
        endScene();
}

} // namespace trenzel::stage3
