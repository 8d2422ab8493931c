/*
 * Builds the stage's blocks, fliers and mines and gives them their starting state. Both block
 * kinds go through fall(), which consumes random draws in a fixed order; the fliers get a place, a
 * heading and then a controler; mines share placeMine().
 */
#include "content/stage2/Scene.h"

#include "content/Fighter.h"
#include "content/FighterControlers.h"
#include "content/HeavyFighter.h"
#include "content/HeavyFighterControlers.h"
#include "content/LargeBlock.h"
#include "content/MediumBlock.h"
#include "content/Mine.h"
#include "content/Shell.h"
#include "content/Turtle.h"
#include "content/stage2/Fighter_Turn.h"

namespace trenzel::stage2 {

// Named for the side a flier enters from, so fromLeft points towards +x.
const vesk::vector4 Scene::fromLeft(1, 0, 0, 0);
const vesk::vector4 Scene::fromRight(-1, 0, 0, 0);

void Scene::fall(MediumBlock* block, float x, float y, GameObject* layer)
{
    // The parent is set before the position, since x and y are meant in the layer's frame.
    if (layer)
        block->setParent(layer);
    block->setBound(vesk::Box(vesk::vector4(1000, 1000, 200, 1), vesk::vector4(-1000, -500, -200, 1)));
    block->setPosition(vesk::vector4(x, y, 0, 1));
    // One statement per draw: the order is part of the replay.
    const float drift = random();
    // Stretches a draw from 0 to 1 over -1 to 1: 0.75 drifts right at 0.5.
    block->setVelocity(vesk::vector4(2 * drift - 1, -1, 0, 0));
    block->setAcceleration(vesk::vector4(0, -0.02f, 0, 0));
    // C++ leaves the order in which function arguments are evaluated open, so draws written inside
    // the call below could swap. The last draw feeds x and the first z; changing that pairing
    // would change the spin for the same draws.
    const float u = random();
    const float v = random();
    const float w = random();
    block->setAxis(vesk::vector4(2 * w - 1, 2 * v - 1, 2 * u - 1, 0));
}

MediumBlock* Scene::spawnMediumBlock(float x, float y, GameObject* layer)
{
    auto* block = new MediumBlock;
    fall(block, x, y, layer);
    return block;
}

LargeBlock* Scene::spawnLargeBlock(float x, float y, GameObject* layer)
{
    auto* block = new LargeBlock;
    // A LargeBlock passes as a MediumBlock here, so it takes the same four draws and the same
    // fall.
    fall(block, x, y, layer);
    return block;
}

Fighter* Scene::spawnRushFighter(float x, float y, const vesk::vector4& direction, float distance, bool followScroll)
{
    auto* f = new Fighter;
    f->setPosition(vesk::vector4(x, y, 0, 1));
    f->setDirection(direction);
    f->setControler(new Fighter_Rush(distance, followScroll));
    return f;
}

Fighter* Scene::spawnTurnFighter(float x, float y, bool mirrorY, float speed)
{
    auto* f = new Fighter;
    f->setPosition(vesk::vector4(x, y, 0, 1));
    f->setDirection(fromRight);
    // The controler comes last, when place and heading are already there for it to find. The false
    // leaves x unmirrored.
    f->setControler(new Fighter_Turn(speed, false, mirrorY));
    return f;
}

HeavyFighter* Scene::spawnHeavyFighter(float x, float y, const vesk::vector4& direction, bool followScroll)
{
    auto* h = new HeavyFighter;
    h->setPosition(vesk::vector4(x, y, 0, 1));
    h->setDirection(direction);
    h->setControler(new HeavyFighter_Missiles(followScroll));
    return h;
}

Shell* Scene::spawnMissileShell(float x, float y, const vesk::vector4& direction, float dash, bool followScroll)
{
    auto* s = new Shell;
    s->setPosition(vesk::vector4(x, y, 0, 1));
    s->setDirection(direction);
    s->setControler(new Shell_BurstMissile(dash, followScroll));
    return s;
}

Turtle* Scene::spawnTurtle(float x, float y, const vesk::vector4& direction, float distance, bool followScroll)
{
    auto* t = new Turtle;
    t->setPosition(vesk::vector4(x, y, 0, 1));
    t->setDirection(direction);
    t->setControler(new Turtle_Wait(distance, followScroll));
    return t;
}

// Takes the base type, so the spawnMine template can share this code between mine kinds.
void Scene::placeMine(MineBase* mine, float x, float y, const vesk::vector4& velocity, GameObject* layer)
{
    if (layer)
        mine->setParent(layer);
    mine->setPosition(vesk::vector4(x, y, 0, 1));
    mine->setVelocity(velocity);
}

} // namespace trenzel::stage2
