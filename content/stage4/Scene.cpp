/*
 * Builds the pieces of the stage and decides when they appear and go. The spawn functions each
 * make one object, place it, give it its controller where it has one, and return it for further
 * setting up. Terrain hangs under scrolled layers, while the fliers get a bound instead. Machines
 * wait for the scroll to bring them within reach, and a scene lays slabs by its advance and kills
 * what it kept when it ends.
 */
#include "content/stage4/Scene.h"

#include <cmath>

#include "content/Egg.h"
#include "content/Fighter.h"
#include "content/FighterControlers.h"
#include "content/HeavyFighter.h"
#include "content/LargeCarrier.h"
#include "content/LargeHatch.h"
#include "content/LaserTurret.h"
#include "content/MediumBlock.h"
#include "content/SmallHatch.h"
#include "content/StaticGround.h"
#include "content/Turtle.h"
#include "content/Zab.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"

namespace trenzel::stage4 {

const vesk::vector4 Scene::fromRight(-1, 0, 0, 0);
const vesk::vector4 Scene::fromLeft(1, 0, 0, 0);
const vesk::vector4 Scene::upward(0, 1, 0, 0);
const vesk::vector4 Scene::downward(0, -1, 0, 0);

namespace {

// Gone once it has left the field to the left, or strayed far off it.
const vesk::Box flierBound(vesk::vector4(1500, 1000, 1000, 1), vesk::vector4(-600, -1000, -1000, 1));

// Shared by the spawns whose object takes a direction. Those that take a velocity, such as the zab
// and the block, set their bound and position themselves.
template <class T>
T* placed(T* e, float x, float y, const vesk::vector4& direction)
{
    e->setBound(flierBound);
    e->setPosition(vesk::vector4(x, y, 0, 1));
    e->setDirection(direction);
    return e;
}

} // namespace

ScrolledLayer* Scene::scrolledLayer() { return new ScrolledLayer; }

StaticGround* Scene::spawnWall(float x, float y, const vesk::vector4& halfExtents, GameObject* layer)
{
    auto* g = new StaticGround;
    g->setParent(layer);
    g->setBox(vesk::Box(vesk::vector4(halfExtents.x, halfExtents.y, halfExtents.z, 0)));
    g->setPosition(vesk::vector4(x, y, 0, 1));
    return g;
}

// The centre lies half a slab beyond the face: 250 + 30 = 280, so the inner faces stand at ±250.
// At 410 wide and laid every 400, neighbours overlap by 10 and leave no gap.
void Scene::laySlabs(float x, bool floor, bool ceiling)
{
    const vesk::vector4 half(slabHalfWidth, slabHalfHeight, 40, 0);
    const float y = floorFace + slabHalfHeight;
    if (floor)
        spawnWall(x, -y, half, scrolledLayer());
    if (ceiling)
        spawnWall(x, y, half, scrolledLayer());
}

LaserTurret* Scene::spawnLaserTurret(GameObject* parent, float x, float y, const vesk::vector4& direction, int delay)
{
    auto* t = new LaserTurret;
    t->setParent(parent);
    t->setPosition(vesk::vector4(x, y, 0, 1));
    t->setDirection(direction);
    t->setControler(new LaserTurret_Normal(delay));
    return t;
}

// The caller makes the controller and chooses what the hatch does; give each hatch a controller of
// its own.
LargeHatch* Scene::spawnLargeHatch(GameObject* layer, float x, float y, const vesk::vector4& direction,
                                   IControler* controler)
{
    auto* h = new LargeHatch;
    h->setParent(layer);
    h->setPosition(vesk::vector4(x, y, 0, 1));
    h->setDirection(direction);
    h->setControler(controler);
    return h;
}

SmallHatch* Scene::spawnBoltHatch(GameObject* layer, float x, float y, const vesk::vector4& direction, int delay)
{
    auto* h = new SmallHatch;
    h->setParent(layer);
    h->setPosition(vesk::vector4(x, y, 0, 1));
    h->setDirection(direction);
    h->setControler(new Hatch_Bolt2(delay));
    return h;
}

Fighter* Scene::spawnFighter(float x, float y, const vesk::vector4& direction, float speed, bool followScroll)
{
    Fighter* f = placed(new Fighter, x, y, direction);
    f->setControler(new Fighter_Straight(speed, followScroll));
    return f;
}

Zab* Scene::spawnZab(float x, float y, const vesk::vector4& velocity, bool followScroll)
{
    auto* z = new Zab;
    z->setBound(flierBound);
    z->setPosition(vesk::vector4(x, y, 0, 1));
    z->setVelocity(velocity);
    z->setControler(new Zab_Rush(followScroll));
    return z;
}

Egg* Scene::spawnMissileEgg(float x, float y, const vesk::vector4& direction, float distance)
{
    Egg* e = placed(new Egg, x, y, direction);
    e->setControler(new Egg_Missile(distance));
    return e;
}

HeavyFighter* Scene::spawnHeavyFighter(float x, float y, const vesk::vector4& direction, IControler* controler)
{
    HeavyFighter* h = placed(new HeavyFighter, x, y, direction);
    h->setControler(controler);
    return h;
}

MediumBlock* Scene::spawnMediumBlock(float x, float y, const vesk::vector4& velocity)
{
    auto* b = new MediumBlock;
    // Its drift dies away: it rides with the terrain from there.
    b->setParent(scrolledLayer());
    b->setBound(flierBound);
    b->setPosition(vesk::vector4(x, y, 0, 1));
    b->setVelocity(velocity);
    return b;
}

// The flag goes only to the controller; the starting place must be given to match it, as nothing
// here derives one from the other.
Turtle* Scene::spawnTurtle(float x, float y, bool side)
{
    auto* t = new Turtle;
    t->setPosition(vesk::vector4(x, y, 0, 1));
    t->setControler(new Turtle_Sliding(side));
    return t;
}

LargeCarrier* Scene::spawnCarrier(float x, float y)
{
    auto* c = new LargeCarrier;
    // It rides with the hall, or it would hang in the field for half a minute.
    c->setParent(scrolledLayer());
    placed(c, x, y, fromRight);
    c->setControler(new LargeCarrier_GenMissileShell);
    return c;
}

Act::Act(float x, float y) { setPosition(vesk::vector4(x, y, 0, 1)); }

// Being carried off is tested first, so a machine already past the left limit ends without
// building. One that is still beyond reach simply waits for a later frame.
void Machine::act(int)
{
    if (carriedOff()) {
        end();
        return;
    }
    if (built_ || !inReach())
        return;
    // Set before the call, so build runs once at most.
    built_ = true;
    build();
}

// Reckoned at the scroll constant, whose x is negative for leftward, hence the sign change. From
// 700 to 470 is 230 / 0.5 = 460 frames; a fraction is cut off, and a place already reached gives
// 0.
int Act::framesUntil(float from, float at)
{
    const float speed = -LeftScrollScene::scroll.x;
    return from > at ? static_cast<int>((from - at) / speed) : 0;
}

const vesk::vector4 LeftScrollScene::scroll(-0.5f, 0, 0, 0);

LeftScrollScene::LeftScrollScene(StageBase& stage, const vesk::vector4& scrollVelocity) : HaveTravel(stage)
{
    setScrollVelocity(scrollVelocity);
}

// Objects are kept by id and looked up again here, because one may have been removed since it was
// kept and a stored pointer would then dangle. Call this rather than end alone, or the kept
// objects outlive the scene.
void LeftScrollScene::endScene()
{
    for (unsigned id : kept_)
        if (GameObject* o = getGame().findObject(id); o && !o->isKilled())
            getMessageServer()->sendKill(this, o);
    kept_.clear();
    end();
}

void LeftScrollScene::layTerrain(float from, float to, bool floor, bool ceiling)
{
    // Starts at the first multiple of the pitch at or above from: 100 to 1000 gives 400 and 800.
    // The test d > from drops a start that falls exactly on a multiple, so two ranges meeting at
    // 400 lay that pair once, in the earlier range. Nothing here records what has been laid;
    // reached alone picks the frame for each d.
    for (float d = std::ceil(from / slabPitch) * slabPitch; d <= to; d += slabPitch)
        if (d > from && reached(d))
            laySlabs(slabX, floor, ceiling);
}

} // namespace trenzel::stage4
