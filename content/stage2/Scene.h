#pragma once
// Stage 2's scene base: its spawn operations. Its blocks fall: they enter from above with a
// sideways drift and fall through the field, held to (−1000, −500, −200)–(1000, 1000, 200). The
// fliers keep the family's own bound and come from whichever side the script says.

#include "content/StageBase.h"
#include "vesk/vector4.h"

namespace trenzel {
class Fighter;
class GameObject;
class HeavyFighter;
class LargeBlock;
class MediumBlock;
class MineBase;
class Shell;
class Turtle;
} // namespace trenzel

namespace trenzel::stage2 {

class Scene : public SceneBase {
public:
    explicit Scene(StageBase& stage) : SceneBase(stage) {}

    // Facing the player from the left, as most of this stage's fliers come.
    static const vesk::vector4 fromLeft;
    static const vesk::vector4 fromRight;

    // Positions are (x, y) in the world, or in the layer when one is given; z = 0. Each block
    // takes four draws from the stage's generator after the script's own: its sideways drift,
    // then its spin axis.
    MediumBlock* spawnMediumBlock(float x, float y, GameObject* layer = nullptr);
    LargeBlock* spawnLargeBlock(float x, float y, GameObject* layer = nullptr);
    // A fighter under Fighter_Rush: an eased dash of the distance along the direction, a turn
    // towards the nearest ship, then away.
    static Fighter* spawnRushFighter(float x, float y, const vesk::vector4& direction, float distance = 150,
                              bool followScroll = false);
    // A fighter under stage2::Fighter_Turn: in from the right, a tight U-turn short of the left
    // edge (downwards, or upwards when mirrored) and back, throwing one burst at the ship.
    static Fighter* spawnTurnFighter(float x, float y, bool mirrorY, float speed = 3);
    // A heavy fighter under HeavyFighter_Missiles: it glides 400 along the direction, fires its
    // burst missiles, turns half round and leaves.
    static HeavyFighter* spawnHeavyFighter(float x, float y, const vesk::vector4& direction, bool followScroll = false);
    // A shell under Shell_BurstMissile: a dash of the distance, one burst missile at the ship,
    // then away.
    static Shell* spawnMissileShell(float x, float y, const vesk::vector4& direction, float dash,
                                    bool followScroll = false);
    // A falling terrain piece of the kind (MiniFallBlock, MiniFallGround, FallGround) at the
    // point, coming to rest at the height: a floor or, above, a ceiling that then travels
    // with the scroll.
    template <class T>
    static T* spawnFallPiece(float x, float y, float restHeight)
    {
        T* piece = new T;
        piece->setPosition(vesk::vector4(x, y, 0, 1));
        piece->setRestHeight(restHeight);
        return piece;
    }
    // A turtle under Turtle_Wait: it glides the distance along the direction and holds there,
    // carried by the scroll with the flag.
    static Turtle* spawnTurtle(float x, float y, const vesk::vector4& direction, float distance, bool followScroll);
    // A mine of the kind at the point, with a push to start it off; it homes on the nearest ship.
    template <class T>
    static T* spawnMine(float x, float y, const vesk::vector4& velocity = vesk::vector4(0, 0, 0, 0),
                        GameObject* layer = nullptr)
    {
        T* mine = new T;
        placeMine(mine, x, y, velocity, layer);
        return mine;
    }

private:
    // The falling-block rule on a fresh block.
    void fall(MediumBlock* block, float x, float y, GameObject* layer);
    static void placeMine(MineBase* mine, float x, float y, const vesk::vector4& velocity, GameObject* layer);
};

} // namespace trenzel::stage2
