#include "content/stage4/Scene1.h"

#include "content/Gear.h"
#include "content/LaserTurret.h"
#include "content/SmallHatch.h"
#include "content/stage4/Elevator.h"
#include "content/stage4/Linkage.h"

namespace trenzel::stage4 {

Scene1::Act1::Act1(float x, float y) : Act(x, y) {}

void Scene1::Act1::act(int frame)
{
    if (carriedOff()) {
        end();
        return;
    }
    if (frame == 0) {
        ScrolledLayer* layer = scrolledLayer();
        const float x0 = x();
        ChildRotLayer* large = spawnGear<LargeGear>(layer, x0, -floorFace - 10);
        ChildRotLayer* small = spawnGear<SmallGear>(layer, x0 + 138, -floorFace + 5);
        ChildRotLayer* top = spawnGear<LargeGear>(layer, x0 + 280, floorFace + 10);
        // Rolling to the left with the floor; the small one meshes, so it turns the other way,
        // faster by the ratio of the radii.
        new Linkage1(layer, large, -rollFactor);
        new Linkage1(layer, small, rollFactor * LargeGear::radius / SmallGear::radius);
        new Linkage1(layer, top, rollFactor);
    }
    // The press stands between the gears: its fighters come in over the edge.
    if (released_ < count && x() + 70 < reach && frame % period == 0) {
        spawnFighter(x() + 70, released_ % 2 == 0 ? 90.0f : -60.0f, fromRight);
        ++released_;
    }
}

Scene1::Act2::Act2(float x, float y) : Machine(x, y) {}

void Scene1::Act2::build()
{
    ScrolledLayer* layer = scrolledLayer();
    const float x0 = x();
    const int wait = framesUntil(x0, liftAt);
    const vesk::vector4 half(40, 60, 30, 0);
    // Hidden in the floor until it rises.
    auto* lift = new VElevator(half, rise, riseFrames, wait);
    lift->setParent(layer);
    lift->setPosition(vesk::vector4(x0, -floorFace - half.y, 0, 1));
    spawnLaserTurret(lift, 0, half.y + 10, fromRight, wait);
    ChildRotLayer* gear = spawnGear<LargeGear>(layer, x0 + 130, -floorFace - 15);
    // Half a turn over the rise.
    new Linkage2(lift, gear, 180.0f / rise);
}

Scene1::Act3::Act3(float x, float y) : Machine(x, y) {}

void Scene1::Act3::build()
{
    ScrolledLayer* layer = scrolledLayer();
    const float x0 = x();
    ChildRotLayer* turning = makeGearLayer(layer, vesk::vector4(x0, floorFace - 80, 0, 1));
    const int warm = framesUntil(x0, warmAt);
    auto* gear = new LaserGear(warm);
    gear->setParent(turning);
    // Its counterweight sinks while it warms and turns it clockwise as it goes: the left beam
    // lifts off the ship's lane, the right one dips only where it cannot reach the ship.
    auto* weight = new VElevator(vesk::vector4(25, 40, 25, 0), weightDrop, weightFrames, warm);
    weight->setParent(layer);
    weight->setPosition(vesk::vector4(x0 - 110, floorFace + 40, 0, 1));
    new Linkage2(weight, turning, turnFactor);
    SmallHatch* hatch = spawnBoltHatch(layer, x0 + 140, floorFace - hatchClearance, downward, framesUntil(x0 + 140, hatchAt));
    // Its beams spare what powers it.
    hatch->setGroup(gear->getGroup());
    hatch->setBound(vesk::Box(vesk::vector4(1500, 1000, 1000, 1), vesk::vector4(hatchGoneX, -1000, -1000, 1)));
    new DestroyLinkage(hatch, gear);
}

void Scene1::trio(float y)
{
    for (int i = 0; i < 3; ++i)
        spawnFighter(450.0f + 60.0f * static_cast<float>(i), y, fromRight);
}

void Scene1::script(int frame)
{
    if (frame == 0)
        for (float x : {-500.0f, -100.0f, 300.0f})
            laySlabs(x);
    if (frame == 0)
        laySlabs(slabX);
    layTerrain(0, 1600);

    // 1. The hall alone, then fighters high and low.
    if (reached(60))
        trio(120);
    if (reached(180))
        trio(-120);

    // 2. The gear train and its press.
    if (reached(280))
        new Act1(600, 0);

    // 3. The lift and its turret.
    if (reached(600))
        spawnMediumBlock(460, 170, vesk::vector4(-1.2f, 0, 0, 0));
    if (reached(700))
        new Act2(600, 0);
    if (reached(900))
        trio(70);

    // 4. The laser gear, with the lift's beam still below.
    if (reached(1050))
        new Act3(600, 0);
    if (reached(1220))
        trio(40);

    // 5. Blocks, then a rest.
    if (reached(1400)) {
        const float r = signedRandom();
        spawnMediumBlock(460, 80 * r, vesk::vector4(-1.0f, 0, 0, 0));
        spawnMediumBlock(520, 80 * r - 90, vesk::vector4(-1.0f, 0, 0, 0));
    }

    if (frame == lastFrame)
        endScene();
}

} // namespace trenzel::stage4
