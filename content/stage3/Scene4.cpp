/*
 * Scripts a vertical scene in which the field turns a quarter turn and later back, and supplies a
 * heavy fighter that flies straight on and fires as it goes. On each frame step updates the turn
 * first, then makes the spawns due on that frame. Spawned things run on their own controlers, and
 * the serpentine hatch is borrowed from Scene3.
 */
#include "content/stage3/Scene4.h"

#include "content/LargeHatch.h"
#include "content/Missile.h"
#include "content/Mine.h"
#include "content/stage3/Scene3.h"
#include "vesk/matrix44.h"
#include "world/IGame.h"
#include "world/Layer.h"

namespace trenzel::stage3 {

const vesk::vector4 Scene4::scroll(0, 0.45f, 0, 0);
// Start frame, length, and the angles from and to: the field turns during frames 700 to 1600 and
// back during 2800 to 3700.
const Scene::Turn Scene4::turns[2] = {{700, 900, 0, 90}, {2800, 900, 90, 0}};

// A period of zero or less becomes 1, because fly divides by it to find the volley frames.
Scene4::HeavyFighter_Straight::HeavyFighter_Straight(float speed, int period)
    : HeavyFighter_Controler(&HeavyFighter_Straight::fly), speed_(speed), period_(period > 0 ? period : 1)
{
}

void Scene4::HeavyFighter_Straight::fly()
{
    const int k = getPhaseFrame() + 1;
    HeavyFighter* f = fighter();
    f->move(f->getDirection() * speed_);
    // Volleys come at firstVolley and every period_ frames after it. The move is done first, so
    // the missiles start from the fighter's new place. No other phase follows this one.
    if (k < firstVolley || (k - firstVolley) % period_ != 0)
        return;
    const float sides[2] = {1.0f, -1.0f};
    for (int i = 0; i < 2; ++i)
        if (hasSide(i))
            launch(worldPoint(vesk::vector4(45, 30 * sides[i], 0, 1)));
}

Missile* Scene4::HeavyFighter_Straight::launch(const vesk::vector4& world)
{
    Missile* m = new BurstMissile;
    // World values are brought into the missile's parent space, which may be turned, so that it
    // flies along the fighter's heading as seen in the world.
    const vesk::matrix44 layer = m->getParentInverseMatrix();
    m->setPosition(vesk::transformPoint(layer, world));
    m->setDirection(vesk::transformDirection(layer, worldDirection()));
    m->setGroup(group());
    return m;
}

Scene4::Scene4(StageBase& stage) : Scene(stage)
{
    setScrollVelocity(scroll);
    getGame().setCameraRange(vesk::vector4(0, 50, 0, 0), vesk::vector4(0, -50, 0, 0));
}

void Scene4::pair(float x)
{
    spawnFighter(x - 30, -330, fromBelow);
    spawnFighter(x + 30, -330, fromBelow);
}

void Scene4::step(int frame)
{
    followTurns(frame, turns);

    // 1. Heavy fighters alone, crossing the shaft.
    if (frame == 60)
        spawnHeavyFighter(-520, 150, fromLeft, new HeavyFighter_Straight);
    if (frame == 400)
        spawnHeavyFighter(520, -150, fromRight, new HeavyFighter_Straight);

    // 2. Blocks and fighter pairs while the shaft turns.
    if (frame >= 700 && frame < 1600 && frame % 60 == 0) {
        const float r = signedRandom();
        spawnMediumBlock(320 * r, 360);
    }
    // At most one entry can equal the frame, so the loop spawns one block on each listed frame.
    for (int f : {800, 1100, 1400})
        if (frame == f)
            spawnLargeBlock(0, 400);
    // Pillars fall plumb while the shaft turns, across the pairs' way: blasted, they sweep it.
    if (frame == 950)
        spawnPillar(-150, 420);
    if (frame == 1250)
        spawnPillar(150, 420);
    for (int f : {900, 1000, 1200, 1300, 1500})
        if (frame == f) {
            // Drawn only on a listed frame; other frames take no random number here.
            const float r = signedRandom();
            pair(200 * r);
        }

    // 3. Eggs alone.
    if (frame == 1650)
        spawnMineEgg(-500, 120, fromLeft);
    if (frame == 1850)
        spawnMineEgg(500, -120, fromRight);
    if (frame == 2100) {
        spawnMissileEgg(-500, 200, fromLeft);
        spawnMissileEgg(500, 200, fromRight);
        spawnMineEgg(-500, -200, fromLeft);
        spawnMineEgg(500, -200, fromRight);
    }

    // 4. Rest.
    if (frame >= 2400 && frame < 2800 && frame % 120 == 0) {
        const float r = signedRandom();
        spawnMediumBlock(250 * r, 360);
    }

    // 5. Combined.
    if (frame == 2850) {
        spawnHeavyFighter(-520, 200, fromLeft, new HeavyFighter_Straight);
        pair(150);
    }
    // A beam from a hatch on the wall of the shaft, which the turn wheels round while the scroll
    // carries the hatch up and away; breaking the hatch ends it sooner.
    if (frame == 2950)
        keep(spawnLaserHatch(-370, 0, fromLeft, 0, scrolledLayer()));
    if (frame == 3100) {
        // Five blocks in a row, at x = -240, -120, 0, 120 and 240.
        for (int i = 0; i < 5; ++i)
            spawnDynamicBlock(-240.0f + 120.0f * static_cast<float>(i), 380);
        spawnMineEgg(500, 0, fromRight);
    }
    if (frame == 3350) {
        spawnMine<BurstMine>(-200, 330, vesk::vector4(0, -2, 0, 0));
        spawnMine<BurstMine>(200, 330, vesk::vector4(0, -2, 0, 0));
        pair(-150);
    }
    if (frame == 3600) {
        // With period 220 and two fighters, after the delay of 80 the hatch opens at count 145 and
        // releases at 195 and 220, so the first fighter comes out on its 275th update.
        keep(spawnLargeHatch(-330, -380, fromLeft, new Scene3::Hatch_GenFighterT1(220, 80, 2), scrolledLayer()));
        spawnHeavyFighter(520, 100, fromRight, new HeavyFighter_Straight(1.0f));
    }
    if (frame >= 3600 && frame < 4200 && frame % 90 == 0) {
        const float r = signedRandom();
        spawnMediumBlock(300 * r, 360);
    }

    if (frame == lastFrame)
        endScene();
}

} // namespace trenzel::stage3
