/*
 * Builds a compound enemy out of child enemies: a core, forts that aim and fire, and plain parts,
 * all parented to the ship and put in one group. The core starts invincible, and the ship's update
 * lifts that once its list of forts is empty. The same update moves the ship, drops killed
 * children from its lists, and sends the ship a Destroy when the core has been destroyed. Each
 * fort runs on one countdown that covers waiting, aiming and firing.
 */
#include "content/ArmorShip.h"

#include <cmath>

#include "content/EnemyOperations.h"
#include "player/Blaster.h"
#include "vesk/matrix44.h"
#include "world/IMessageServer.h"
#include "world/NearestPlayer.h"
#include "world/ObjectDraw.h"
#include "world/Solid.h"

namespace trenzel {

namespace {

// Radians in one degree; dividing by it turns the result of atan2 into degrees, so an aim of (0,
// 1) gives 90.
constexpr float degree = 3.14159265358979f / 180.0f;
// The barrel in its own frame: along x from the fort's centre.
const vesk::Box barrelBox(vesk::vector4(30, 4, 4, 1), vesk::vector4(0, -4, -4, 1));
const float aimGlow[4] = {1.0f, 0.45f, 0.1f, 1.0f};
const float noGlow[4] = {0.0f, 0.0f, 0.0f, 1.0f};

} // namespace

ArmorShip::Core::Core(const vesk::Box& box, float life)
{
    setBox(box);
    setLife(life);
    setChargeAward(chargeAward);
    // Lifted by ArmorShip::onUpdate when no fort is left.
    setInvincibleMode(true);
}

void ArmorShip::Core::addHull(const vesk::Box& box)
{
    hull_.emplace_back();
    buildBoxMesh(box, hull_.back());
}

void ArmorShip::Core::draw()
{
    HaveInvincibleMode<ChildEnemy>::draw();
    const vesk::matrix44 m = getMatrix();
    for (const BoxMesh& mesh : hull_)
        drawQuads(m, mesh.data(), boxVertexCount);
}

// The delay is added to the aiming time: a delay of 60 puts the first shot 60 + aimFrames counted
// updates away.
ArmorShip::Fort::Fort(const vesk::Box& box, float life, int delay) : countdown_(delay + aimFrames)
{
    setBox(box);
    setLife(life);
    setChargeAward(10);
    buildBoxMesh(barrelBox, barrel_);
}

void ArmorShip::Fort::onUpdate(UpdateMessage* message)
{
    ChildEnemy::onUpdate(message);
    if (isKilled())
        return;
    const vesk::vector4 p = getPosition();
    // The aim holds still while the turret glows: the line it shows is the line it fires.
    if (!isAiming()) {
        const vesk::vector4 target = nearestPlayerPosition(p);
        // z is left at 0, so the fort aims within the xy plane whatever the target's height.
        const vesk::vector4 to(target.x - p.x, target.y - p.y, 0, 0);
        // A target within one unit gives no dependable direction, so the previous aim is kept.
        if (vesk::length(to) > 1.0f)
            aim_ = vesk::normalise(to);
    }
    // The hold applies only at aimFrames + 1; once the count has gone below that, it runs on to
    // the shot even if the fort leaves the field.
    const bool inField = std::fabs(p.x) < fieldHalfWidth && std::fabs(p.y) < fieldHalfHeight;
    // Out of the field it waits, ready to take aim as soon as it comes in.
    if (!inField && countdown_ == aimFrames + 1)
        return;
    if (--countdown_ > 0)
        return;
    new Blaster(p + aim_ * 20.0f, aim_, this);
    ++shots_;
    // The mode is read at the moment of firing, so a mode change affects the next wait, not the
    // one under way.
    countdown_ = period[currentMode()];
}

void ArmorShip::Fort::draw()
{
    ChildEnemy::draw();
    if (!isAiming()) {
        drawQuads(barrelMatrix(), barrel_.data(), boxVertexCount);
        return;
    }
    // Brighter as the shot nears.
    const float t = 1.0f - static_cast<float>(countdown_) / aimFrames;
    // Halfway through the aim t is 0.5 and the glow is (0.5, 0.225, 0.05).
    const float glow[4] = {aimGlow[0] * t, aimGlow[1] * t, aimGlow[2] * t, 1.0f};
    setEmission(glow);
    drawQuads(barrelMatrix(), barrel_.data(), boxVertexCount);
    // Emission is put back so that the glow does not carry over to what is drawn next.
    setEmission(noGlow);
}

vesk::matrix44 ArmorShip::Fort::barrelMatrix()
{
    const vesk::vector4 p = getPosition();
    const float angle = std::atan2(aim_.y, aim_.x) / degree;
    return vesk::translationMatrix(p.x, p.y, p.z + getBox().maximum().z) * vesk::rotationMatrix(angle, 0, 0, 1);
}

ArmorShip::Parts::Parts(const vesk::Box& box, float life)
{
    setBox(box);
    setLife(life);
    setChargeAward(5);
}

ArmorShip::ArmorShip() : group_(newGroup())
{
    setBound(vesk::Box(vesk::vector4(1500, 1500, 1500, 0)));
}

void ArmorShip::attach(BasicEnemy* part, const vesk::vector4& at)
{
    part->setParent(this);
    part->setPosition(at);
    part->setGroup(group_);
}

ArmorShip::Core* ArmorShip::addCore(const vesk::Box& box, float life, const vesk::vector4& at)
{
    core_ = new Core(box, life);
    attach(core_, at);
    return core_;
}

ArmorShip::Fort* ArmorShip::addFort(const vesk::Box& box, float life, int delay, const vesk::vector4& at)
{
    Fort* fort = new Fort(box, life, delay);
    attach(fort, at);
    forts_.push_back(fort);
    return fort;
}

ArmorShip::Parts* ArmorShip::addParts(const vesk::Box& box, float life, const vesk::vector4& at)
{
    Parts* parts = new Parts(box, life);
    attach(parts, at);
    parts_.push_back(parts);
    return parts;
}

void ArmorShip::onUpdate(UpdateMessage* message)
{
    Base::onUpdate(message);
    if (isKilled())
        return;
    move(getVelocity());
    // Parts are read in the step they left, before the game deletes them.
    std::size_t kept = 0;
    // Compacts the list in place and keeps its order: A, B, C with B killed becomes A, C. The
    // write index never passes the element being read.
    for (Fort* f : forts_)
        if (!f->isKilled())
            forts_[kept++] = f;
    forts_.resize(kept);
    kept = 0;
    for (Parts* p : parts_)
        if (!p->isKilled())
            parts_[kept++] = p;
    parts_.resize(kept);
    if (core_ && core_->isKilled()) {
        // Read before the pointer is cleared. A core that was killed without being destroyed is
        // only forgotten, and the ship stays.
        const bool destroyed = core_->isDestroyed();
        core_ = nullptr;
        // The heart is gone: what is left breaks with the frame it hangs on.
        if (destroyed && !brokenUp_) {
            brokenUp_ = true;
            getMessageServer()->sendDestroy(this, this, DestroyMessage::NORMAL);
        }
        return;
    }
    // Runs after the lists are compacted, so the core opens in the same update that drops the last
    // fort. Plain parts do not count, and a ship built without forts opens its core on its first
    // update.
    if (core_ && forts_.empty() && core_->isInvincibleMode())
        core_->setInvincibleMode(false);
}

} // namespace trenzel
