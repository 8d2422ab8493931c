#include "tools/headless/Bot.h"

#include <algorithm>
#include <cmath>

#include "content/MediumBlock.h"
#include "content/stage1/Boss.h"
#include "content/stage1/BossCore.h"
#include "content/stage1/BossGenerator.h"
#include "player/GLaser.h"
#include "player/Player.h"
#include "player/Ray.h"
#include "vesk/CollisionModel.h"
#include "world/Game.h"
#include "world/Kinds.h"
#include "world/Solid.h"

namespace trenzel::headless {

namespace {

constexpr std::uint16_t up = 0x1, down = 0x2, left = 0x4, right = 0x8;
constexpr std::uint16_t fire = 0x10, lock = 0x20, blast = 0x80, turnLeft = 0x100, turnRight = 0x200;

// The play field at z = 0 seen from the camera's 500 units with a 60° field of view.
constexpr float halfHeight = 288.0f;
constexpr float halfWidth = 384.0f;

// Steps of the weapon cycle: the laser, then the lock held, then let go (the volley).
constexpr int laserSteps = 160;
constexpr int lockSteps = 40;

// An object as the pilot sees it: its centre and its half-extents in the screen plane.
struct Seen {
    vesk::vector4 centre;
    float hx = 6, hy = 6;
};

Seen seen(GameObject* o)
{
    Seen s;
    s.centre = o->getPosition();
    if (Solid* solid = toSolid(o))
        if (vesk::ICollisionModel* model = solid->getCollisionModel()) {
            const vesk::Box& box = model->getBoundingBox();
            s.centre = (box.maximum() + box.minimum()) * 0.5f;
            s.hx = (box.maximum().x - box.minimum().x) * 0.5f;
            s.hy = (box.maximum().y - box.minimum().y) * 0.5f;
        }
    return s;
}

// From the nearest point of the object's rectangle, centred at c, to p.
vesk::vector4 awayFrom(const Seen& s, const vesk::vector4& c, const vesk::vector4& p)
{
    const float nx = std::clamp(p.x, c.x - s.hx, c.x + s.hx);
    const float ny = std::clamp(p.y, c.y - s.hy, c.y + s.hy);
    return vesk::vector4(p.x - nx, p.y - ny, 0, 0);
}

vesk::vector4 flat(const vesk::vector4& v) { return vesk::vector4(v.x, v.y, 0, 0); }

// How much a boss's part is worth aiming at now: its open generators, then its core when open.
float weakPoint(GameObject* o)
{
    if (auto* target = dynamic_cast<stage1::Boss::GeneratorCollision*>(o))
        return target->isClosed() ? 0.0f : 2000.0f;
    if (auto* core = dynamic_cast<stage1::Boss::Core*>(o))
        return core->isInvincibleMode() ? 0.0f : 1500.0f;
    return 0.0f;
}

} // namespace

std::uint16_t Bot::word(Game& game, int participant)
{
    ++steps_;
    std::map<unsigned, vesk::vector4> now;
    for (const auto& entry : game.getObjects())
        now[entry.first] = entry.second->getPosition();
    auto* ship = dynamic_cast<Player*>(game.getPlayer(participant));
    if (!ship || ship->isKilled()) {
        last_ = std::move(now);
        return 0;
    }
    const vesk::vector4 p = ship->getPosition();
    const vesk::vector4 eye = game.getCamera()->getPosition();
    const vesk::vector4 aim = ship->getDirection();

    vesk::vector4 push(0, 0, 0, 0);
    vesk::vector4 target;
    float targetDistance = 1e9f;
    bool haveTarget = false;
    bool blockAhead = false;
    for (const auto& entry : game.getObjects()) {
        GameObject* o = entry.second;
        const unsigned kind = o->getKind();
        if (o == ship || o->isKilled() || (kind & (GameObject::EFFECT | GameObject::LAYER | GameObject::PLAYER)))
            continue;
        if (dynamic_cast<GLaser*>(o) || dynamic_cast<Ray*>(o))
            continue;
        const Seen s = seen(o);
        const auto before = last_.find(entry.first);
        const vesk::vector4 v = before == last_.end() ? vesk::vector4(0, 0, 0, 0) : flat(o->getPosition() - before->second);
        const bool debris = (kind & GameObject::FRACTION) != 0;
        const bool block = dynamic_cast<MediumBlock*>(o) != nullptr;
        const bool harmful = debris ? vesk::length(v) > 3.0f
                                    : (kind & (GameObject::ENEMY | GameObject::GROUND | GameObject::BULLET)) != 0;
        if (harmful) {
            const float reach = (kind & GameObject::BULLET) ? 70.0f : 90.0f;
            for (float ahead : {0.0f, 10.0f, 25.0f}) {
                vesk::vector4 delta = awayFrom(s, s.centre + v * ahead, p);
                // Inside it: out the way it came from, or straight down.
                if (vesk::length(delta) < 1.0f)
                    delta = vesk::length(v) > 0 ? vesk::vector4(-v.y, v.x, 0, 0) : vesk::vector4(0, -1, 0, 0);
                const float d = std::max(vesk::length(delta), 1.0f);
                if (d < reach)
                    push = push + vesk::normalise(delta) * ((reach - d) / reach * (ahead == 0.0f ? 1.5f : 1.0f));
            }
        }
        if ((kind & GameObject::ENEMY) && !debris && !block) {
            // Small targets first (weak points are small beside armour), in front, and what the
            // stage's boss can be hurt through before anything else.
            const float d = vesk::length(flat(s.centre - p)) + (s.centre.x < p.x ? 400.0f : 0.0f) +
                            4.0f * std::min(s.hx + s.hy, 200.0f) - weakPoint(o);
            if (d < targetDistance) {
                targetDistance = d;
                target = s.centre;
                haveTarget = true;
            }
        }
        // Something the blast would fling forward, close in front of the ship.
        if (debris || block) {
            const vesk::vector4 rel = flat(s.centre - p);
            const float along = vesk::dot(rel, aim);
            const float across = std::fabs(aim.x * rel.y - aim.y * rel.x);
            if (along > 0 && along < 180 && across < 50)
                blockAhead = true;
        }
    }
    last_ = std::move(now);

    // Home: the left of the screen, level with the target.
    vesk::vector4 home(eye.x - 170.0f, eye.y, 0, 0);
    if (haveTarget)
        home.y = std::clamp(target.y, eye.y - halfHeight + 60, eye.y + halfHeight - 60);
    vesk::vector4 move = push + flat(home - p) * 0.01f;
    std::uint16_t w = 0;
    if (move.x > 0.15f && p.x < eye.x + halfWidth - 40)
        w |= right;
    else if (move.x < -0.15f && p.x > eye.x - halfWidth + 30)
        w |= left;
    if (move.y > 0.15f && p.y < eye.y + halfHeight - 30)
        w |= up;
    else if (move.y < -0.15f && p.y > eye.y - halfHeight + 30)
        w |= down;

    const int cycle = steps_ % (laserSteps + lockSteps + 1);
    if (cycle < laserSteps)
        w |= fire;
    else if (cycle < laserSteps + lockSteps)
        w |= lock;

    // Turn the aim onto the target, or back to the right.
    const vesk::vector4 want = haveTarget ? vesk::normalise(flat(target - p)) : vesk::vector4(1, 0, 0, 0);
    const float cross = aim.x * want.y - aim.y * want.x;
    if (vesk::dot(aim, want) < 0.99f)
        w |= cross > 0 ? turnLeft : turnRight;

    // A blast is a press: every other step while it is worth one.
    if (blockAhead && haveTarget && ship->getChargeLevel() >= 1 && steps_ % 2 == 0)
        w |= blast;
    return w;
}

} // namespace trenzel::headless
