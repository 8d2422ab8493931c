#pragma once
// A busy debris scene for the determinism test and the benchmark: a field of enemies that break
// up, a stand-in for the ship's blast that flings the cubes, and the impacts and hits that
// follow. Built from the game's generator and stepped by the real game, so two runs with the
// same seed must give the same state whatever the number of collision threads.

#include <cstdint>
#include <cstring>

#include "content/BasicEnemy.h"
#include "world/Breakable.h"
#include "content/EnemyOperations.h"
#include "content/Fraction.h"
#include "content/Impact.h"
#include "vesk/Box.h"
#include "world/Game.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"

namespace trenzel::test {

// The ship's blast as far as debris sees it: every solid within reach of the point is pushed
// away from a point 250 units behind it, in the ship's name.
inline void standInBlast(GameObject* ship, const vesk::vector4& at, float reach)
{
    const vesk::vector4 behind = at - vesk::vector4(250, 0, 0, 0);
    const std::vector<GameObject*> near = getGame().getSolidsNear(at, reach, 0);
    for (GameObject* o : near) {
        if (o == ship || toPlayer(o))
            continue;
        vesk::vector4 d = o->getPosition() - behind;
        d.z = 0;
        if (vesk::length(o->getPosition() - at) > reach)
            continue;
        getMessageServer()->sendAccel(ship, o, vesk::normalise(d) * (vesk::length(d) / 100.0f + 8.5f));
    }
}

// Enemies in rows that the debris strikes, and n cubes in front of them.
inline void buildDebrisField(int cubes)
{
    for (int i = 0; i < 6; ++i) {
        auto* e = new Enemy;
        e->setBox(vesk::Box(vesk::vector4(20, 20, 20, 0)));
        e->setPosition(vesk::vector4(250, -250 + 100.0f * i, 0, 1));
        e->setLife(12);
    }
    spawnDebris(cubes, vesk::Box(vesk::vector4(120, -200, -20, 1), vesk::vector4(-200, 200, 20, 1)),
                vesk::matrix44());
}

// One frame of the scene's script: blasts at frames 2, 60 and 120, a big impact at 90.
inline void scriptFrame(Game& game, GameObject* ship)
{
    const int f = game.getFrame();
    if (f == 2 || f == 60 || f == 120)
        standInBlast(ship, vesk::vector4(-100, 0, 0, 1), 260);
    if (f == 90)
        new BigImpact(vesk::vector4(0, 50, 0, 1));
}

// FNV-1a over the frame, score, combo and every object's id (counted from firstId, since ids
// keep growing across games), kind, position and life.
inline std::uint64_t sceneHash(Game& game, unsigned firstId)
{
    std::uint64_t h = 14695981039346656037ull;
    auto add = [&h](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    };
    const int frame = game.getFrame();
    const float score = game.getScore();
    const int combo = game.getCombo();
    add(&frame, sizeof frame);
    add(&score, sizeof score);
    add(&combo, sizeof combo);
    for (const auto& entry : game.getObjects()) {
        GameObject* o = entry.second;
        const unsigned kind = o->getKind();
        const unsigned id = entry.first - firstId;
        add(&id, sizeof id);
        add(&kind, sizeof kind);
        add(&o->getPosition(), sizeof(vesk::vector4));
        if (auto* f = dynamic_cast<Fraction*>(o))
            add(&f->getVelocity(), sizeof(vesk::vector4));
        if (auto* b = dynamic_cast<IBreakable*>(o)) {
            const float life = b->getLife();
            add(&life, sizeof life);
        }
    }
    return h;
}

} // namespace trenzel::test
