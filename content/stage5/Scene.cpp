/*
 * Creates the stage's falling blocks and its iterators, ready placed and moving. Both kinds of
 * block go through fall, so they share one bound, one gravity and the same two random draws; the
 * sliding variants only choose a controller and leave the rest to spawnIterator.
 */
#include "content/stage5/Scene.h"

#include "content/LargeBlock.h"
#include "content/MediumBlock.h"
#include "content/WeakIterator.h"

namespace trenzel::stage5 {

const vesk::vector4 Scene::blockGravity(0, -0.02f, 0, 0);

namespace {

// The larger corner comes first: x runs from -600 to 1500, y and z from -1000 to 1000.
const vesk::Box blockBound(vesk::vector4(1500, 1000, 1000, 1), vesk::vector4(-600, -1000, -1000, 1));
// The iterators' controllers take them off the field themselves; this only catches one pushed
// far out.
const vesk::Box iteratorBound(vesk::vector4(1000, 1000, 1000, 1), vesk::vector4(-1000, -1000, -1000, 1));
const vesk::vector4 facing(-1, 0, 0, 0);

} // namespace

void Scene::fall(MediumBlock* block, float x, float y)
{
    block->setBound(blockBound);
    block->setPosition(vesk::vector4(x, y, 0, 1));
    // One statement per draw: the order is part of the replay.
    const float v1 = random();
    const float v2 = random();
    // The second draw sets x and the first sets y: v1 = 0.25 and v2 = 0.75 give (0.5, -1.5).
    block->setVelocity(vesk::vector4(2 * v2 - 1, 2 * v1 - 2, 0, 0));
    block->setAcceleration(blockGravity);
}

MediumBlock* Scene::spawnMediumBlock(float x, float y)
{
    auto* block = new MediumBlock;
    fall(block, x, y);
    return block;
}

LargeBlock* Scene::spawnLargeBlock(float x, float y)
{
    auto* block = new LargeBlock;
    // Works because LargeBlock derives from MediumBlock.
    fall(block, x, y);
    return block;
}

WeakIterator* Scene::spawnIterator(float x, float y, IControler* controler, bool reversed)
{
    auto* it = new WeakIterator;
    it->setBound(iteratorBound);
    it->setPosition(vesk::vector4(x, y, 0, 1));
    it->setDirection(facing);
    if (reversed)
        it->reverseSpin();
    it->setControler(controler);
    return it;
}

WeakIterator* Scene::spawnSliding(float x, float y, bool side, bool reversed)
{
    return spawnIterator(x, y, new WeakIterator_Sliding(side), reversed);
}

WeakIterator* Scene::spawnSliding2(float x, float y, bool reversed)
{
    return spawnIterator(x, y, new WeakIterator_Sliding2, reversed);
}

} // namespace trenzel::stage5
