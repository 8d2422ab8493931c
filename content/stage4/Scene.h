#pragma once
// Stage 4's scene base: its spawn operations, and the scene that scrolls to the left. Terrain
// and machinery ride on scrolled layers, so that they pass with the world; fliers come in from
// the right and are held to (−600, −1000, −1000)–(1500, 1000, 1000), so that they go once they
// have left the field to the left.
//
// The hall has a floor and a ceiling of slabs whose inner faces stand at ±floorFace: the ship
// keeps between them, and the machines rise from them.

#include <vector>

#include "content/Actor.h"
#include "content/Gear.h"
#include "content/HaveTravel.h"
#include "content/StageBase.h"
#include "vesk/vector4.h"
#include "world/Layer.h"

namespace trenzel {
class Egg;
class Fighter;
class GameObject;
class HeavyFighter;
class IControler;
class LargeCarrier;
class LargeHatch;
class LaserTurret;
class MediumBlock;
class SmallHatch;
class StaticGround;
class Turtle;
class Zab;
} // namespace trenzel

namespace trenzel::stage4 {

class Scene : public SceneBase {
public:
    static constexpr float floorFace = 250.0f;
    // Hatches stand this far off the wall they sit on: touching terrain breaks or wears them.
    static constexpr float hatchClearance = 4.0f;
    // A slab of the floor or ceiling: half extents, laid every slabPitch of advance at slabX.
    static constexpr float slabHalfWidth = 205.0f;
    static constexpr float slabHalfHeight = 30.0f;
    static constexpr float slabPitch = 400.0f;
    static constexpr float slabX = 700.0f;
    static constexpr float fighterSpeed = 2.0f;
    static const vesk::vector4 fromRight;
    static const vesk::vector4 fromLeft;
    static const vesk::vector4 upward;
    static const vesk::vector4 downward;

    explicit Scene(StageBase& stage) : SceneBase(stage) {}

    // A frame that rides with the world's scroll; what hangs under it passes with the terrain.
    static ScrolledLayer* scrolledLayer();
    // A slab of terrain of the half extents at (x, y) of the layer.
    static StaticGround* spawnWall(float x, float y, const vesk::vector4& halfExtents, GameObject* layer);
    // One floor slab and one ceiling slab at x, each on a scrolled layer of its own.
    static void laySlabs(float x, bool floor = true, bool ceiling = true);
    // A gear of the kind at (x, y) of the layer, on a turning layer of its own (returned).
    template <class G>
    static ChildRotLayer* spawnGear(GameObject* layer, float x, float y, G** made = nullptr);
    // A laser turret facing the direction, hung under the parent (a layer or a lift), under
    // LaserTurret_Normal with the delay: its shutters open, it warms, then one beam at 120.
    static LaserTurret* spawnLaserTurret(GameObject* parent, float x, float y, const vesk::vector4& direction,
                                         int delay);
    // A large hatch facing the direction (its door side) under the controller.
    static LargeHatch* spawnLargeHatch(GameObject* layer, float x, float y, const vesk::vector4& direction,
                                       IControler* controler);
    // A small hatch under Hatch_Bolt2: straight bolts along its direction once its delay is out.
    static SmallHatch* spawnBoltHatch(GameObject* layer, float x, float y, const vesk::vector4& direction,
                                      int delay);
    // Fighter_Straight at the speed, facing the direction; carried by the scroll with the flag.
    static Fighter* spawnFighter(float x, float y, const vesk::vector4& direction, float speed = fighterSpeed,
                                 bool followScroll = false);
    // A zab under Zab_Rush pushed off at the velocity: it drifts, then thrusts at the ship.
    static Zab* spawnZab(float x, float y, const vesk::vector4& velocity, bool followScroll = true);
    // Egg_Missile: glides the distance along the direction, opens, two missiles, backs off.
    static Egg* spawnMissileEgg(float x, float y, const vesk::vector4& direction, float distance = 250);
    // A heavy fighter under the controller.
    static HeavyFighter* spawnHeavyFighter(float x, float y, const vesk::vector4& direction, IControler* controler);
    // A block pushed in at the velocity; once its drift has died away it rides with the terrain.
    static MediumBlock* spawnMediumBlock(float x, float y, const vesk::vector4& velocity);
    // A turtle under Turtle_Sliding: slides 450 in from the side (to the left with the flag).
    static Turtle* spawnTurtle(float x, float y, bool side);
    // LargeCarrier_GenMissileShell facing left, riding with the hall: glides 500 in, then drifts
    // left; its hatches let missile shells out.
    static LargeCarrier* spawnCarrier(float x, float y);
};

// A machine or generator riding with the terrain: placed beyond the right edge, it builds or
// acts once the scroll brings it within reach and ends itself once carried off to the left.
class Act : public ScrolledActor {
public:
    // Just beyond the right edge of the field (x = 384 at z = 0).
    static constexpr float reach = 470.0f;
    static constexpr float carriedOffX = -800.0f;

    Act(float x, float y);

protected:
    float x() { return getPosition().x; }
    float y() { return getPosition().y; }
    bool inReach() { return x() < reach; }
    bool carriedOff() { return x() < carriedOffX; }
    // Frames until the scroll (−0.5 a frame) brings the act from where it is to x = at.
    static int framesUntil(float from, float at);
};

// An act that builds its machine once, when it comes within reach, and ends once carried off.
class Machine : public Act {
public:
    using Act::Act;

protected:
    void act(int frame) final;
    virtual void build() = 0;

private:
    bool built_ = false;
};

// A scene of stage 4: it sets its scroll when it starts and follows it (its script triggers on
// its travel). It remembers the machines and generators it makes and ends what is left of them
// with itself, so that none acts in the next scene.
class LeftScrollScene : public HaveTravel<Scene> {
public:
    static const vesk::vector4 scroll;

    LeftScrollScene(StageBase& stage, const vesk::vector4& scrollVelocity = scroll);

protected:
    // Remembers an object to end with the scene.
    template <class T>
    T* keep(T* o)
    {
        kept_.push_back(o->getId());
        return o;
    }
    // Kills what is kept and still there, then ends the scene.
    void endScene();
    // Lays a pair of slabs whenever the advance passes a multiple of the slab pitch in (from, to].
    void layTerrain(float from, float to, bool floor = true, bool ceiling = true);

private:
    std::vector<unsigned> kept_;
};

template <class G>
ChildRotLayer* Scene::spawnGear(GameObject* layer, float x, float y, G** made)
{
    ChildRotLayer* turning = makeGearLayer(layer, vesk::vector4(x, y, 0, 1));
    G* gear = new G;
    gear->setParent(turning);
    if (made)
        *made = gear;
    return turning;
}

} // namespace trenzel::stage4
