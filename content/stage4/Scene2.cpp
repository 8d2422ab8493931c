#include "content/stage4/Scene2.h"

#include "content/Gear.h"
#include "content/stage4/Elevator.h"
#include "content/stage4/Fighter_Turns1.h"
#include "content/stage4/Linkage.h"

namespace trenzel::stage4 {

Scene2::Act1::Act1(float x, float y) : Machine(x, y) {}

void Scene2::Act1::build()
{
    ScrolledLayer* layer = scrolledLayer();
    const float x0 = x();
    const vesk::vector4 half(60, 70, 30, 0);
    auto* slider = new VHElevator(half, rise, 180, slide, 300, framesUntil(x0, moveAt));
    slider->setParent(layer);
    slider->setPosition(vesk::vector4(x0, -floorFace - half.y, 0, 1));
    // On the block's front, spinning as it goes.
    ChildRotLayer* top = makeGearLayer(slider, vesk::vector4(-half.x - 15, 0, 0, 1));
    (new SmallGear)->setParent(top);
    new Linkage1(slider, top, 2.0f);
    const float x1 = x0 + 220;
    auto* sinker = new VElevator(half, sink, 240, framesUntil(x1, moveAt));
    sinker->setParent(layer);
    sinker->setPosition(vesk::vector4(x1, floorFace + half.y, 0, 1));
    ChildRotLayer* gear = spawnGear<LargeGear>(layer, x1 + 140, floorFace + 15);
    new Linkage2(sinker, gear, 1.0f);
}

Scene2::Act2::Act2(float x, float y) : Machine(x, y) {}

void Scene2::Act2::build()
{
    ScrolledLayer* layer = scrolledLayer();
    const float x0 = x();
    const vesk::vector4 half(50, 80, 30, 0);
    const int lowWait = framesUntil(x0, moveAt);
    auto* low = new VElevator(half, press, pressFrames, lowWait);
    low->setParent(layer);
    low->setPosition(vesk::vector4(x0, -floorFace - half.y, 0, 1));
    ChildRotLayer* lowGear = spawnGear<SmallGear>(layer, x0 - 95, -floorFace + 5);
    new Linkage2(low, lowGear, -1.5f);
    // On the press's top, looking down the low lane once the press is up.
    spawnBoltHatch(low, -10, half.y + 30 + hatchClearance, fromRight, lowWait + pressFrames);
    const float x1 = x0 + gap;
    auto* high = new VElevator(half, -press, pressFrames, framesUntil(x1, moveAt));
    high->setParent(layer);
    high->setPosition(vesk::vector4(x1, floorFace + half.y, 0, 1));
    ChildRotLayer* highGear = spawnGear<SmallGear>(layer, x1 + 95, floorFace - 5);
    new Linkage2(high, highGear, -1.5f);
}

void Scene2::trio(float y)
{
    for (int i = 0; i < 3; ++i)
        spawnFighter(450.0f + 60.0f * static_cast<float>(i), y, fromRight);
}

void Scene2::script(int frame)
{
    layTerrain(0, terrainEnd);

    // 1. The sliding block and the sinking one.
    if (reached(100))
        new Act1(600, 0);
    if (reached(330))
        trio(160);

    // 2. The fighter hatches.
    if (reached(600)) {
        keep(spawnLargeHatch(scrolledLayer(), 520, -floorFace + hatchClearance, upward,
                             new Hatch_GenFighterT1(240, 20, 3, 3)));
        keep(spawnLargeHatch(scrolledLayer(), 640, floorFace - hatchClearance, downward,
                             new Hatch_GenFighterT1(240, 120, 3, 3)));
    }

    // 3. The carrier, riding with the hall once it has glided in; low enough to clear the
    // sinking block.
    if (reached(900))
        spawnCarrier(900, carrierY);

    // 4. The dog-leg of presses, once the carrier is past.
    if (reached(1250))
        new Act2(600, 0);
    if (reached(1550)) {
        const float r = signedRandom();
        spawnMediumBlock(460, 180 + 30 * r, vesk::vector4(-1.0f, 0, 0, 0));
    }

    if (frame == lastFrame)
        endScene();
}

} // namespace trenzel::stage4
