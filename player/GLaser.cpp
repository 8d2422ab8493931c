/*
 * Keeps the stream as a queue of points, newest at the front. Each update flies the points on in
 * two half-steps with a hit test after each, marks spent ones by setting pierce to 0, smooths the
 * curve, drops spent points from the far end and adds a new one at the emitter. New points start
 * where setEmitter last put the laser.
 */
#include "player/GLaser.h"

#include <algorithm>
#include <vector>

#include "world/EffectHooks.h"
#include "player/WeaponRules.h"
#include "vesk/CollisionDetector.h"
#include "vesk/CollisionModel.h"
#include "vesk/Random.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel {

namespace {

constexpr float damageByParticipants[4] = {1.0f, 0.6f, 0.45f, 0.4f};

const vesk::Box laserRange(vesk::vector4(1000.0f, 1000.0f, 1000.0f, 0.0f));

bool inside(const vesk::Box& box, const vesk::vector4& p)
{
    const vesk::vector4& hi = box.maximum();
    const vesk::vector4& lo = box.minimum();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Sparks are looks only: the visual generator.
float visual() { return vesk::visualRandom(); }

} // namespace

// Counts outside 1 to 4 are clamped: 0 gives 1.0 like a single participant, 6 gives 0.4 like four.
float GLaser::damageFor(int participants)
{
    return damageByParticipants[std::min(std::max(participants, 1), 4) - 1];
}

GLaser::GLaser(GameObject* owner) : owner_(owner), damage_(damageFor(getGame().getPlayerCount()))
{
    if (owner_)
        setPosition(owner_->getPosition());
    getGame().registerObject(this);
}

void GLaser::setEmitter(const vesk::vector4& position, const vesk::vector4& direction)
{
    setPosition(position);
    emitDirection_ = vesk::vector4(direction.x, direction.y, direction.z, 0.0f);
}

void GLaser::hit(Point& point)
{
    IMessageServer* server = getMessageServer();
    EffectHooks& effects = getEffectHooks();
    const vesk::SimplePointCollisionModel probe(point.position, point.radius);
    vesk::CollisionDetector detector;
    // Copied: what the hits cause must not disturb the list.
    const std::vector<GameObject*> near = getGame().getSolidsNear(point.position, point.radius, 0);
    for (GameObject* o : near) {
        Solid* solid = toSolid(o);
        if (!solid || o->isKilled() || toPlayer(o) || o == owner_)
            continue;
        if (group_ != 0 && solid->getGroup() == group_)
            continue;
        // Comparing ids instead of pointers means nothing is dereferenced for a thing that has
        // since been deleted, and it spares the exact collision test for the thing hit last.
        if (o->getId() == point.lastHit || !detector.detect(&probe, solid->getCollisionModel()))
            continue;
        point.lastHit = o->getId();
        const vesk::vector4 at = detector.getPosition();
        const vesk::vector4 normal = detector.getNormal();
        effects.flash(at, 30.0f);
        for (int i = 0; i < 2; ++i) {
            const float u = visual();
            // For u between 0 and 1 the fade runs from 0.4 down to about 0.13.
            const float fade = 2.0f / (5.0f + 10.0f * u);
            const float x = visual() * 2.0f - 1.0f;
            const float y = visual() * 2.0f - 1.0f;
            const float z = visual() * 2.0f - 1.0f;
            const float speed = 1.5f + 2.0f * visual();
            effects.blueParticle(at, (-normal + vesk::vector4(x, y, z, 0.0f)) * speed, fade);
        }
        // From the initial 2, the first slow cube leaves 1 and the second leaves 0; anything else
        // uses up the point at once. The damage below is sent either way.
        if (isSlowDebris(o))
            --point.pierce;
        else
            point.pierce = 0;
        server->sendCollide(this, o, at, normal, detector.getDepth());
        server->sendDamage(owner_, o, damage_, this);
        if (point.pierce <= 0)
            break;
    }
}

void GLaser::advance()
{
    // Half the width is 10 units, so the two calls per update make 20 and the path is sampled
    // twice as densely. Spent points are moved too, because they still serve as neighbours when
    // the stream is smoothed.
    for (Point& p : points_) {
        p.position += p.direction * (width_ * 0.5f);
        p.position.w = 1.0f;
    }
    for (Point& p : points_) {
        if (p.pierce <= 0)
            continue;
        if (!inside(laserRange, p.position)) {
            p.pierce = 0;
            continue;
        }
        hit(p);
    }
}

void GLaser::onUpdate(UpdateMessage* message)
{
    HaveTexture<HavePosition<IBullet>>::onUpdate(message);
    // Points already in flight go on hitting after the owner's death, with no owner credited.
    if (owner_ && owner_->isKilled()) {
        owner_ = nullptr;
        stopped_ = true;
    }

    advance();
    advance();

    for (Point& p : points_)
        if (isOffScreen(p.position, 300.0f))
            p.pierce = 0;

    // Interior points follow the midpoint of their neighbours, so the stream bends smoothly;
    // a point between spent ones is spent with its older neighbour.
    const std::size_t n = points_.size();
    for (std::size_t i = 1; i + 1 < n; ++i) {
        Point& p = points_[i];
        // Index i - 1 is the newer neighbour and i + 1 the older. Remnants of one or two points
        // between spent ones are removed: with points 1 and 4 spent, point 3 finds both ends gone
        // and takes point 2 with it.
        const bool behindSpent = points_[i - 1].pierce <= 0 || (i >= 2 && points_[i - 2].pierce <= 0);
        if (behindSpent && points_[i + 1].pierce <= 0) {
            p.pierce = 0;
            points_[i - 1].pierce = 0;
        } else {
            const vesk::vector4 middle = (points_[i - 1].position + points_[i + 1].position) * 0.5f;
            // The newer neighbour has already been moved in this pass and the older one has not,
            // so the direction of the loop affects the shape of the bend.
            p.position += (middle - p.position) * 0.5f;
            p.position.w = 1.0f;
        }
    }

    // Only the far end is trimmed; spent points further in stay as neighbours until everything
    // older is gone.
    while (!points_.empty() && points_.back().pierce <= 0)
        points_.pop_back();

    if (stopped_ && points_.empty()) {
        getMessageServer()->sendDestroy(this, this, DestroyMessage::NORMAL);
    } else if (!stopped_) {
        // Added after the moves, so a new point sits at the emitter for this frame and first flies
        // and hits in the next update.
        Point p;
        p.position = getPosition();
        p.radius = radius_;
        p.direction = emitDirection_;
        points_.push_front(p);
    }

    getEffectHooks().addToBlueBlur(this);
}

} // namespace trenzel
