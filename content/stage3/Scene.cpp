/*
 * Builds what stage 3's scenes put on the field and looks after the layer it hangs from. The
 * constructor creates and retains that layer, onKill lets it go, and the spawn functions parent
 * each object to it or to a layer the caller supplies, then set its place and motion. Falling
 * blocks also draw from random(), so changing the order of spawns, or of the draws inside them,
 * changes what follows. Objects noted with keep() are killed by endScene before the scene ends.
 */
#include "content/stage3/Scene.h"

#include <cmath>

#include "content/DynamicBlock.h"
#include "content/DynamicGround.h"
#include "content/Egg.h"
#include "content/Fighter.h"
#include "content/FighterControlers.h"
#include "content/HeavyFighter.h"
#include "content/HeavyFighterControlers.h"
#include "content/LargeBlock.h"
#include "content/LargeHatch.h"
#include "content/MediumBlock.h"
#include "content/Mine.h"
#include "content/SmallHatch.h"
#include "content/StaticGround.h"
#include "content/stage3/Scene3.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Layer.h"

namespace trenzel::stage3 {

// Named for the side a flier enters from, so each vector points away from that side: fromLeft
// heads towards +x.
const vesk::vector4 Scene::fromLeft(1, 0, 0, 0);
const vesk::vector4 Scene::fromRight(-1, 0, 0, 0);
const vesk::vector4 Scene::fromAbove(0, -1, 0, 0);
const vesk::vector4 Scene::fromBelow(0, 1, 0, 0);

Scene::Scene(StageBase& stage) : SceneBase(stage), layer_(new RotLayer)
{
    // The scene's own hold: the layer outlives its children coming and going until the scene ends.
    layer_->retain();
}

// The flag limits the release to one even if a second kill arrives. layer_ itself is not cleared,
// so nothing may be spawned or turned through it after this.
void Scene::onKill(KillMessage* message)
{
    if (!released_) {
        released_ = true;
        layer_->releaseRef();
    }
    SceneBase::onKill(message);
}

void Scene::turnLayer(float degrees) { layer_->setRotate(degrees); }

float Scene::easedAngle(const Turn& turn, int frame)
{
    // k goes from 0 to 1 over the turn. A turn from 0 to 90 in 60 frames stands at about 13.2
    // after 15 frames, 45 after 30 and 90 after 60. turn.frames must not be zero; followTurns
    // never passes such a turn on, because its window of frames is then empty.
    const float k = static_cast<float>(frame - turn.frame) / static_cast<float>(turn.frames);
    return turn.from + (turn.to - turn.from) * 0.5f * (1.0f - std::cos(3.14159265358979f * k));
}

namespace {

// Held to the cube ±b.
vesk::Box heldTo(float b) { return vesk::Box(vesk::vector4(b, b, b, 1), vesk::vector4(-b, -b, -b, 1)); }

// Under the layer, held to ±bound, at (x, y) facing the direction: the order every spawn sets
// them in.
template <class T>
T* placed(T* e, GameObject* layer, float bound, float x, float y, const vesk::vector4& direction)
{
    e->setParent(layer);
    e->setBound(heldTo(bound));
    e->setPosition(vesk::vector4(x, y, 0, 1));
    e->setDirection(direction);
    return e;
}

} // namespace

// A layer passed in is used as it is, so it turns with the scene only if it has been hung under
// layer_, as scrolledLayer() does.
GameObject* Scene::under(GameObject* layer) { return layer ? layer : layer_; }

// Ids are kept instead of pointers because a hatch can be gone before the scene ends; endScene
// looks each one up again and passes over those it no longer finds. Null is ignored.
void Scene::keep(GameObject* o)
{
    if (o)
        kept_.push_back(o->getId());
}

void Scene::endScene()
{
    for (unsigned id : kept_)
        if (GameObject* o = getGame().findObject(id); o && !o->isKilled())
            getMessageServer()->sendKill(this, o);
    // Emptied here, so a second call would send no more kills.
    kept_.clear();
    end();
}

// The result is meant as the layer argument of the spawn functions. Hanging under layer_, it also
// turns with the scene.
ScrolledLayer* Scene::scrolledLayer()
{
    auto* layer = new ScrolledLayer;
    layer->setParent(layer_);
    return layer;
}

void Scene::fall(MediumBlock* block, float x, float y, GameObject* layer)
{
    block->setParent(under(layer));
    block->setBound(vesk::Box(vesk::vector4(1000, 1000, 200, 1), vesk::vector4(-1000, -500, -200, 1)));
    block->setPosition(vesk::vector4(x, y, 0, 1));
    // One statement per draw: the order is part of the replay.
    const float drift = random();
    // Draws from 0 to 1 spread the sideways speed over −1 to 1: 0.75 gives 0.5.
    block->setVelocity(vesk::vector4(2 * drift - 1, -1, 0, 0));
    block->setAcceleration(vesk::vector4(0, -0.02f, 0, 0));
    // The draws fill the axis backwards: the first goes to z, the second to y, the third to x.
    // Drawn inside the constructor's argument list, their order would be left to the compiler.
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
    fall(block, x, y, layer);
    return block;
}

// The bound is the same box as in fall(), so a change to one belongs in both. Only one number is
// drawn, and no acceleration or axis is set; a draw of 0.75 gives a sideways speed of 0.25.
template <class T>
T* Scene::dropFalling(float x, float y, GameObject* layer)
{
    auto* block = new T;
    block->setParent(under(layer));
    block->setBound(vesk::Box(vesk::vector4(1000, 1000, 200, 1), vesk::vector4(-1000, -500, -200, 1)));
    block->setPosition(vesk::vector4(x, y, 0, 1));
    const float drift = random();
    block->setVelocity(vesk::vector4(0.5f * (2 * drift - 1), -0.5f, 0, 0));
    return block;
}

DynamicBlock* Scene::spawnDynamicBlock(float x, float y, GameObject* layer)
{
    return dropFalling<DynamicBlock>(x, y, layer);
}

PillerBlock* Scene::spawnPillar(float x, float y, GameObject* layer) { return dropFalling<PillerBlock>(x, y, layer); }

// The type alone decides how the terrain behaves, and no bound is set, unlike for blocks and
// fliers. As private templates, this and dropFalling can be defined here, where their uses are.
template <class T>
T* Scene::placeGround(float x, float y, const vesk::vector4& halfExtents, GameObject* layer)
{
    auto* g = new T;
    g->setParent(under(layer));
    g->setBox(vesk::Box(vesk::vector4(halfExtents.x, halfExtents.y, halfExtents.z, 0)));
    g->setPosition(vesk::vector4(x, y, 0, 1));
    return g;
}

StaticGround* Scene::spawnWall(float x, float y, const vesk::vector4& halfExtents, GameObject* layer)
{
    return placeGround<StaticGround>(x, y, halfExtents, layer);
}

CoverGround* Scene::spawnCover(float x, float y, const vesk::vector4& halfExtents, GameObject* layer)
{
    return placeGround<CoverGround>(x, y, halfExtents, layer);
}

DynamicGround* Scene::spawnSlab(float x, float y, const vesk::vector4& halfExtents, GameObject* layer)
{
    return placeGround<DynamicGround>(x, y, halfExtents, layer);
}

Fighter* Scene::spawnFighter(float x, float y, const vesk::vector4& direction, float speed, bool followScroll,
                             GameObject* layer)
{
    auto* f = placed(new Fighter, under(layer), flierBound, x, y, direction);
    if (followScroll)
        f->setControler(new Fighter_Straight2(speed));
    else
        f->setControler(new Fighter_Straight(speed));
    return f;
}

Fighter* Scene::spawnRushFighter(float x, float y, const vesk::vector4& direction, float distance, GameObject* layer)
{
    auto* f = placed(new Fighter, under(layer), flierBound, x, y, direction);
    f->setControler(new Fighter_Rush(distance));
    return f;
}

Fighter* Scene::spawnTurnsFighter(float x, float y, bool mirrorX, bool mirrorY, float speed, GameObject* layer)
{
    // Mirroring in x flips both the starting direction and the controler's path; mirroring in y is
    // left to the controler.
    auto* f = placed(new Fighter, under(layer), flierBound, x, y, mirrorX ? fromLeft : fromRight);
    f->setControler(new Scene3::Fighter_Turns1(speed, mirrorX, mirrorY));
    return f;
}

HeavyFighter* Scene::spawnHeavyFighter(float x, float y, const vesk::vector4& direction, IControler* controler,
                                       GameObject* layer)
{
    auto* h = placed(new HeavyFighter, under(layer), heavyBound, x, y, direction);
    // The controler goes on last, once parent, bound, position and direction are in place.
    h->setControler(controler);
    return h;
}

LargeHatch* Scene::spawnLargeHatch(float x, float y, const vesk::vector4& direction, IControler* controler,
                                   GameObject* layer)
{
    // Carried off the field it stops releasing.
    auto* h = placed(new LargeHatch, under(layer), hatchBound, x, y, direction);
    h->setControler(controler);
    return h;
}

// The part of spawnMine that does not depend on the mine's type, kept out of the header so that
// MineBase need only be declared there. No bound is set.
void Scene::placeMine(MineBase* mine, float x, float y, const vesk::vector4& velocity, GameObject* layer)
{
    mine->setParent(under(layer));
    mine->setPosition(vesk::vector4(x, y, 0, 1));
    mine->setVelocity(velocity);
}

// Does not go through placed(), since an egg gets no bound from the scene.
Egg* Scene::spawnEgg(float x, float y, const vesk::vector4& direction, IControler* controler, GameObject* layer)
{
    auto* e = new Egg;
    e->setParent(under(layer));
    e->setPosition(vesk::vector4(x, y, 0, 1));
    e->setDirection(direction);
    e->setControler(controler);
    return e;
}

GameObject* Scene::spawnMineEgg(float x, float y, const vesk::vector4& direction, GameObject* layer)
{
    return spawnEgg(x, y, direction, new Egg_Mine(eggDistance), layer);
}

GameObject* Scene::spawnMissileEgg(float x, float y, const vesk::vector4& direction, GameObject* layer)
{
    return spawnEgg(x, y, direction, new Egg_Missile(eggDistance), layer);
}

HeavyFighter* Scene::spawnMineHeavyFighter(float x, float y, const vesk::vector4& direction, GameObject* layer)
{
    return spawnHeavyFighter(x, y, direction, new HeavyFighter_PutMines, layer);
}

SmallHatch* Scene::spawnSmallHatch(float x, float y, const vesk::vector4& direction, IControler* controler,
                                   GameObject* layer)
{
    auto* h = placed(new SmallHatch, under(layer), hatchBound, x, y, direction);
    h->setControler(controler);
    return h;
}

// Spawning does not register the hatch with keep(). A scene that wants it killed at its end must
// pass the returned pointer there itself.
GameObject* Scene::spawnBoltHatch(float x, float y, const vesk::vector4& direction, int delay, GameObject* layer)
{
    return spawnSmallHatch(x, y, direction, new Hatch_Bolt(delay), layer);
}

GameObject* Scene::spawnLaserHatch(float x, float y, const vesk::vector4& direction, int delay, GameObject* layer)
{
    return spawnSmallHatch(x, y, direction, new Hatch_Laser(delay), layer);
}

} // namespace trenzel::stage3
