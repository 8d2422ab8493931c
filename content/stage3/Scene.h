#pragma once
// Stage 3's scene base. Every scene owns a layer turning about z at the origin: it holds it from
// its creation to its end, and everything it spawns hangs under it, so that a scene can turn its
// whole field (the formations, eggs and heavy fighters turn with it). Positions given to the
// spawn operations are in that layer's frame.
//
// Blocks fall as in stage 2: they enter from above with a sideways drift and fall through the
// field, held to (−1000, −500, −200)–(1000, 1000, 200). Fighters fly under Fighter_Straight at
// 2.5; heavy fighters are held to ±900.

#include <cstddef>
#include <vector>

#include "content/StageBase.h"
#include "vesk/vector4.h"

namespace trenzel {
class CoverGround;
class DynamicBlock;
class DynamicGround;
class Egg;
class Fighter;
class GameObject;
class IControler;
class HeavyFighter;
class LargeBlock;
class LargeHatch;
class MediumBlock;
class MineBase;
class PillerBlock;
class RotLayer;
class ScrolledLayer;
class SmallHatch;
class StaticGround;
class KillMessage;
} // namespace trenzel

namespace trenzel::stage3 {

class Scene : public SceneBase {
public:
    static constexpr float fighterSpeed = 2.5f;
    static constexpr float heavyBound = 900.0f;
    // How far an egg glides in.
    static constexpr float eggDistance = 300.0f;
    // Fighters and hatches that have left the field by this much are gone.
    static constexpr float flierBound = 800.0f;
    static constexpr float hatchBound = 700.0f;
    static const vesk::vector4 fromLeft;
    static const vesk::vector4 fromRight;
    static const vesk::vector4 fromAbove;
    static const vesk::vector4 fromBelow;

    explicit Scene(StageBase& stage);
    void onKill(KillMessage* message) override;

    RotLayer* getLayer() const { return layer_; }
    // Turns the layer about z to the angle (degrees).
    void turnLayer(float degrees);
    // An eased turn of the layer from one angle to another, starting at a frame.
    struct Turn {
        int frame;
        int frames;
        float from, to;
    };
    // Sets the layer's angle from the turn running at the frame, if any: 1 − cos easing.
    template <std::size_t N>
    void followTurns(int frame, const Turn (&turns)[N])
    {
        for (const Turn& t : turns)
            if (frame > t.frame && frame <= t.frame + t.frames)
                turnLayer(easedAngle(t, frame));
    }
    static float easedAngle(const Turn& turn, int frame);

    // Each block takes four draws from the stage's generator after the script's own: its
    // sideways drift, then its spin axis. Under the scene's layer unless given one of its own
    // (which hangs under the scene's layer).
    MediumBlock* spawnMediumBlock(float x, float y, GameObject* layer = nullptr);
    LargeBlock* spawnLargeBlock(float x, float y, GameObject* layer = nullptr);
    // Blocks and pillars that fall straight down in the world however the layer is turned, and
    // that a blast throws; from above, with a sideways drift from one draw of the stage's
    // generator, held to the falling-block bound.
    DynamicBlock* spawnDynamicBlock(float x, float y, GameObject* layer = nullptr);
    PillerBlock* spawnPillar(float x, float y, GameObject* layer = nullptr);
    // Terrain of the half-extents at the point: a wall that stays in its layer's frame, a bluish
    // slab, and a slab that rides the scroll through the field.
    StaticGround* spawnWall(float x, float y, const vesk::vector4& halfExtents, GameObject* layer = nullptr);
    CoverGround* spawnCover(float x, float y, const vesk::vector4& halfExtents, GameObject* layer = nullptr);
    DynamicGround* spawnSlab(float x, float y, const vesk::vector4& halfExtents, GameObject* layer = nullptr);
    // Fighter_Straight, or Fighter_Straight2 (carried by the scroll) with the flag.
    Fighter* spawnFighter(float x, float y, const vesk::vector4& direction, float speed = fighterSpeed,
                          bool followScroll = false, GameObject* layer = nullptr);
    Fighter* spawnRushFighter(float x, float y, const vesk::vector4& direction, float distance = 90,
                              GameObject* layer = nullptr);
    // Scene3::Fighter_Turns1: a serpentine of two U-turns, mirrored as asked.
    Fighter* spawnTurnsFighter(float x, float y, bool mirrorX, bool mirrorY, float speed = 3,
                               GameObject* layer = nullptr);
    // A heavy fighter under the controller, held to ±900.
    HeavyFighter* spawnHeavyFighter(float x, float y, const vesk::vector4& direction, IControler* controler,
                                    GameObject* layer = nullptr);
    // A large hatch facing the direction (its door side), releasing what its controller makes.
    LargeHatch* spawnLargeHatch(float x, float y, const vesk::vector4& direction, IControler* controler,
                                GameObject* layer = nullptr);
    // A mine of the kind with a push to start it off; it homes on the nearest ship.
    template <class T>
    T* spawnMine(float x, float y, const vesk::vector4& velocity = vesk::vector4(0, 0, 0, 0),
                 GameObject* layer = nullptr)
    {
        T* mine = new T;
        placeMine(mine, x, y, velocity, layer);
        return mine;
    }
    // A frame under the scene's layer that the scroll carries: what hangs under it rides with
    // the world.
    ScrolledLayer* scrolledLayer();

    // An egg under the controller.
    Egg* spawnEgg(float x, float y, const vesk::vector4& direction, IControler* controler,
                  GameObject* layer = nullptr);
    // Egg_Mine: glides 300 along the direction, opens and drops two mini burst mines, backs off.
    GameObject* spawnMineEgg(float x, float y, const vesk::vector4& direction, GameObject* layer = nullptr);
    // Egg_Missile: the same with two missiles.
    GameObject* spawnMissileEgg(float x, float y, const vesk::vector4& direction, GameObject* layer = nullptr);
    // HeavyFighter_PutMines, held to ±900: overshoots its glide, drops burst mines, half turn,
    // missiles from its arms and away.
    HeavyFighter* spawnMineHeavyFighter(float x, float y, const vesk::vector4& direction, GameObject* layer = nullptr);
    // SmallHatch under Hatch_Bolt (a bolt every 30 frames from its frame 60) or Hatch_Laser.
    SmallHatch* spawnSmallHatch(float x, float y, const vesk::vector4& direction, IControler* controler,
                                GameObject* layer = nullptr);
    GameObject* spawnBoltHatch(float x, float y, const vesk::vector4& direction, int delay,
                               GameObject* layer = nullptr);
    GameObject* spawnLaserHatch(float x, float y, const vesk::vector4& direction, int delay,
                                GameObject* layer = nullptr);

protected:
    GameObject* under(GameObject* layer);
    // Remembers a generator (a hatch) to end with the scene, so that none opens on the next.
    void keep(GameObject* o);
    // Kills what is kept and still there, then ends the scene.
    void endScene();

private:
    void fall(MediumBlock* block, float x, float y, GameObject* layer);
    template <class T>
    T* dropFalling(float x, float y, GameObject* layer);
    template <class T>
    T* placeGround(float x, float y, const vesk::vector4& halfExtents, GameObject* layer);
    void placeMine(MineBase* mine, float x, float y, const vesk::vector4& velocity, GameObject* layer);

    RotLayer* layer_;
    bool released_ = false;
    std::vector<unsigned> kept_;
};

} // namespace trenzel::stage3
