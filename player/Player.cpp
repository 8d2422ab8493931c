/*
 * Runs a ship's state from frame to frame: charge, locks, laser, stun and invincibility, and the
 * colours that show them. The controller acts on the ship during the base class's update; the rest
 * of onUpdate then counts the timers down and refreshes what the weapons left behind. Damage and
 * collisions arrive as messages, and the ship answers through the message server instead of
 * changing others directly. Lasers, rays and markers are objects with lives of their own, so the
 * ship checks its pointers in each update and drops those that were killed.
 */
#include "player/Player.h"

#include <algorithm>
#include <cstdio>

#include "world/ByMode.h"
#include "world/EffectHooks.h"
#include "world/EffectMedia.h"
#include "media/Audio.h"
#include "player/GLaser.h"
#include "player/InputControler.h"
#include "player/LockMarker.h"
#include "player/Ray.h"
#include "player/WeaponRules.h"
#include "vesk/CollisionDetector.h"
#include "vesk/CollisionModel.h"
#include "vesk/Light.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel {

namespace {

// Charge per level: a factor by participants times a base by difficulty.
constexpr float participantFactor[4] = {1.0f, 0.7f, 0.6f, 0.5f};
constexpr ByMode<float> difficultyBase{80.0f, 130.0f, 180.0f, 230.0f, 280.0f};

// The gain per frame: one level every 12 × chargeStep frames.
constexpr float chargeGain = 1.0f / 12.0f;
constexpr float stunDecay = 1.0f / 12.0f;
constexpr float lifeGain = 1.0f / 36.0f;

const vesk::vector4 levelColors[4] = {
    {1.0f, 1.0f, 1.0f, 0.2f},
    {0.2f, 0.2f, 1.0f, 1.0f},
    {0.4f, 0.1f, 0.6f, 1.0f},
    {1.0f, 0.2f, 0.2f, 1.0f},
};

vesk::vector4 towards(const vesk::vector4& from, const vesk::vector4& to, float share)
{
    return from + (to - from) * share;
}

int clampedParticipants()
{
    return std::min(std::max(getGame().getPlayerCount(), 1), 4);
}

} // namespace

Player::Player(int index, const std::string& name, InputControler* controler)
    : playerIndex_(index), name_(name.begin(), name.end())
{
    IGame& game = getGame();
    game.registerObject(this);
    // Set from the number of participants at construction, whereas the lock capacity is worked out
    // from the current number at each call.
    chargeStep_ = chargeStepFor(game.getPlayerCount(), game.getMode());
    setBox(vesk::Box(vesk::vector4(7.0f, 7.0f, 7.0f, 0.0f)));
    setCollisionRadius(5.0f);
    // The body tumbles slowly; the collision point does not care.
    setAxis(vesk::vector4(1.0f, 1.0f, 0.0f, 0.0f));
    setSecondAxis(vesk::vector4(0.0f, 0.0f, 1.0f, 0.0f));
    setRotateSpeed(2.0f);
    if (controler)
        setControler(controler);
    setLife(maxLife);
    // Every ship has a flash, so that every machine of a network game builds the same objects
    // (and ids); only the one flown here ever lights up.
    if (GameObject* flash = getEffectHooks().damageFlash(this))
        damageFlashId_ = flash->getId();
    local_ = playerIndex_ == game.getLocalPlayerIndex();
}

// The flash and the markers go their own ways (each dies with what it follows); the light is
// only ever GL state.
Player::~Player() = default;

// Two participants and a base of 130 give 0.7 × 130 = 91 per level, which is about 1092 frames at
// the normal gain. The participants are clamped to 1 to 4 but the mode is not, so it must be a
// valid index.
float Player::chargeStepFor(int participants, int mode)
{
    const int p = std::min(std::max(participants, 1), 4);
    return participantFactor[p - 1] * difficultyBase[mode];
}

// The division rounds down, so three participants may hold 33 locks each.
int Player::getLockCapacity() const { return 100 / clampedParticipants(); }

// One entry for each lock the ship may hold, with as many dimmed as are in use: two participants
// and three held locks give 50 entries, the first three at 0.2.
std::vector<float> Player::getRingAlphas() const
{
    std::vector<float> alphas(static_cast<std::size_t>(getLockCapacity()), 1.0f);
    for (std::size_t i = 0; i < alphas.size() && i < locks_.size(); ++i)
        alphas[i] = 0.2f;
    return alphas;
}

GameObject* Player::getDamageFlash() const
{
    // Looked up by id: the flash is a game object that may be gone.
    return damageFlashId_ ? getGame().findObject(damageFlashId_) : nullptr;
}

const vesk::vector4& Player::getLevelColor(int level) { return levelColors[std::min(std::max(level, 0), 3)]; }

// The box is in the aim's own frame: x runs ahead from the ship, y and z to both sides. Level 2
// reaches 280 ahead and 84 to each side. Levels outside 1 to 3 are clamped, so 0 gives the box of
// level 1.
vesk::Box Player::getBlastBox(int level)
{
    const float reach[3] = {200.0f, 280.0f, 360.0f};
    const float side[3] = {60.0f, 84.0f, 108.0f};
    const int i = std::min(std::max(level, 1), 3) - 1;
    return vesk::Box(vesk::vector4(0.0f, -side[i], -side[i], 1.0f), vesk::vector4(reach[i], side[i], side[i], 1.0f));
}

// The first column is the aim, the second its left normal and the last the ship's place. With the
// aim at (0, 1), a local point 200 ahead lands 200 above the ship. This is a pure rotation only
// while direction_ has unit length and no z part.
vesk::matrix44 Player::getAimFrame() const
{
    vesk::matrix44 m;
    const vesk::vector4& p = const_cast<Player*>(this)->getPosition();
    m(0, 0) = direction_.x;
    m(1, 0) = direction_.y;
    m(0, 1) = -direction_.y;
    m(1, 1) = direction_.x;
    m(0, 3) = p.x;
    m(1, 3) = p.y;
    m(2, 3) = p.z;
    return m;
}

vesk::vector4 Player::getLightPosition() const
{
    const vesk::vector4 p = const_cast<Player*>(this)->getPosition() + direction_ * 20.0f;
    return vesk::vector4(p.x, p.y, p.z, 1.0f);
}

void Player::setLife(float life) { PlayerBase::setLife(std::min(life, maxLife)); }

void Player::move(const vesk::vector4& v)
{
    vesk::vector4 p = getPosition() + v;
    // Each move also takes 3% off the height, so a ship knocked out of the plane z = 0 drifts back
    // to it.
    p.z *= 0.97f;
    setPosition(p);
}

void Player::aimToward(const vesk::vector4& t)
{
    const vesk::vector4 goal = vesk::normalise(t);
    // A zero input has no direction, so the aim stays as it is.
    if (goal == vesk::vector4())
        return;
    if (vesk::length(goal - direction_) < 0.01f)
        return;
    // The left normal of the goal: the aim lies on its far side when the goal is the shorter
    // turn counter-clockwise.
    const vesk::vector4 left(-goal.y, goal.x, 0.0f, 0.0f);
    // With the aim at (1, 0) and the goal at (0, 1), left is (-1, 0) and the dot product is -1, so
    // the aim turns by +6. A goal straight behind gives 0 and turns it by -6.
    direction_ = rotateZ(direction_, vesk::dot(direction_, left) < 0.0f ? 6.0f : -6.0f);
}

void Player::fireLaser()
{
    // Can be called every frame while the button is held; only the first call makes a laser.
    if (!laser_)
        laser_ = new GLaser(this);
}

void Player::stopLaser()
{
    if (laser_)
        laser_->stop();
    // The stream flies on by itself, so the ship lets go of it at once and the next fireLaser
    // starts a separate one.
    laser_ = nullptr;
}

void Player::lockOn()
{
    // The wait is counted down in onUpdate after the controller has run, so the 1 set by a lock is
    // gone by the next frame. This spaces the locks one frame apart.
    if (lockWait_ > 0 || static_cast<int>(locks_.size()) >= getLockCapacity())
        return;
    const vesk::vector4& p = getPosition();
    GameObject* best = nullptr;
    // The search widens from 400 to 800 to 1200 units and stops at the first radius that yields a
    // candidate, so the wider queries are made only when nothing nearer can be locked.
    for (int pass = 1; pass <= 3 && !best; ++pass) {
        const float radius = 400.0f * static_cast<float>(pass);
        float bestDistance = 0.0f;
        for (GameObject* o : getGame().getSolidsNear(p, radius, 0)) {
            if (!toEnemy(o) || o->isKilled() || locks_.count(o->getId()))
                continue;
            vesk::ICollisionModel* model = toSolid(o)->getCollisionModel();
            if (!model || model->getType() == vesk::ICollisionModel::typeNone)
                continue;
            const float d = vesk::length(o->getPosition() - p);
            // The query may return bodies that merely reach into the radius. Without this check,
            // one of them could end the search before a wider pass had compared it with its
            // rivals.
            if (d > radius)
                continue;
            if (!best || d < bestDistance) {
                best = o;
                bestDistance = d;
            }
        }
    }
    if (!best)
        return;
    Lock lock;
    lock.target = best;
    lock.marker = new LockMarker(best, this);
    locks_[best->getId()] = lock;
    lockWait_ = 1;
}

void Player::releaseLocks()
{
    const vesk::vector4 start = getPosition() + direction_ * 20.0f;
    // The rays leave backwards and curve onto their targets, on alternate sides, the fan
    // opening by 1.5° every second ray.
    vesk::vector4 v = direction_ * -15.0f;
    int k = 1;
    for (auto& entry : locks_) {
        Ray* ray = new Ray(vesk::vector4(start.x, start.y, start.z, 1.0f), this, v, entry.second.target);
        // From here on the marker lives as long as the ray; with the ship as its holder it would
        // stay after the ray was gone.
        entry.second.marker->setHolder(ray);
        if (k % 2 == 0)
            v = rotateZ(v, 1.5f);
        // Half a turn about the aim mirrors the velocity to the other side. Rays 1 and 2 leave
        // straight back, 3 and 4 at 1.5° to either side, 5 and 6 at 3°.
        v = rotateAbout(v, 180.0f, direction_);
        ++k;
    }
    lockWait_ = 5;
    locks_.clear();
    // Set even when no lock was held. The blue then fades by 0.01 per update in onUpdate, unless a
    // laser keeps it up.
    lightColor_ = vesk::vector4(0.0f, 0.0f, 1.0f, 1.0f);
}

void Player::blast()
{
    if (chargeLevel_ < 1)
        return;
    const vesk::vector4 p = getPosition();
    getEffectHooks().directionalImpact(p, direction_);
    const vesk::BoxCollisionModel reach(getBlastBox(chargeLevel_), getAimFrame());
    // Pushed away from a point behind the ship, the farther the harder.
    const vesk::vector4 centre = p - direction_ * 250.0f;
    vesk::CollisionDetector detector;
    IMessageServer* server = getMessageServer();
    // Copied: the pushes below must not depend on what the effects query meanwhile.
    const std::vector<GameObject*> near = getGame().getSolidsNear(reach.getBoundingBox(), 0);
    for (GameObject* o : near) {
        Solid* solid = toSolid(o);
        // The position itself must lie ahead: a large body behind the ship can still overlap the
        // box, and pushing it would drive it into the ship.
        if (!solid || o->isKilled() || !(vesk::dot(o->getPosition() - p, direction_) > 0.0f))
            continue;
        if (!detector.detect(&reach, solid->getCollisionModel()))
            continue;
        vesk::vector4 d = o->getPosition() - centre;
        d.z = 0.0f;
        d.w = 0.0f;
        // A thing 100 units straight ahead is 350 from the centre and gets 3.5 + 8.5 = 12.
        server->sendAccel(this, o, vesk::normalise(d) * (vesk::length(d) / 100.0f + 8.5f));
    }
    // A blast spends all levels at once, whatever its strength, but the part charge towards the
    // next level is kept.
    chargeLevel_ = 0;
    lockWait_ = 5;
}

void Player::setCharge(float charge)
{
    // At the top level every change is ignored, a lowering one too, until a blast resets the
    // level.
    if (chargeLevel_ == maxChargeLevel)
        return;
    const int before = chargeLevel_;
    charge_ = charge;
    // One call can gain several levels: with a step of 80, a charge of 170 gives two levels and
    // leaves 10. A charge of exactly one step is not yet enough. Whatever exceeds a step at the
    // top level is dropped, which also ends the loop.
    while (charge_ > chargeStep_) {
        if (chargeLevel_ >= maxChargeLevel) {
            charge_ = 0.0f;
        } else {
            ++chargeLevel_;
            charge_ -= chargeStep_;
            char sound[32];
            std::snprintf(sound, sizeof sound, "charge%d.wav", chargeLevel_);
            playSound(sound, SoundChannel::charge);
        }
    }
    if (chargeLevel_ != before)
        emission_ = vesk::vector4(2.0f, 0.5f, 2.0f, 1.0f);
}

bool Player::call(const std::string& name, const boost::any& argument)
{
    // The argument must hold exactly the type named in the cast; an int passed to setCharge makes
    // any_cast throw.
    if (name == "setCharge") {
        setCharge(boost::any_cast<float>(argument));
        return true;
    }
    if (name == "addCharge") {
        setCharge(charge_ + boost::any_cast<float>(argument));
        return true;
    }
    if (name == "setInvincible") {
        setInvincible(boost::any_cast<int>(argument));
        return true;
    }
    return PlayerBase::call(name, argument);
}

void Player::pushBackOnScreen()
{
    vesk::vector4 screen;
    if (!projectToScreen(getPosition(), screen))
        return;
    vesk::vector4 p = getPosition();
    if (screen.x < 0.0f)
        p.x += speed_;
    if (screen.x > vesk::screenWidth)
        p.x -= speed_;
    // Screen y grows downwards and world y upwards, hence the opposite signs to those for x. The
    // ship is moved by one step of its speed per update, so it glides back instead of jumping.
    if (screen.y < 0.0f)
        p.y -= speed_;
    if (screen.y > vesk::screenHeight)
        p.y += speed_;
    setPosition(p);
}

void Player::dropDeadLocks()
{
    // Dropping an entry frees its place in the capacity, and keeps releaseLocks from aiming a ray
    // at an enemy that is gone.
    for (auto it = locks_.begin(); it != locks_.end();) {
        const Lock& lock = it->second;
        if (!lock.target || lock.target->isKilled() || !lock.marker || lock.marker->isKilled())
            it = locks_.erase(it);
        else
            ++it;
    }
}

// The controller has run and the body has spun (the templates' update).
void Player::onUpdate(UpdateMessage* message)
{
    PlayerBase::onUpdate(message);
    if (isKilled())
        return;

    pushBackOnScreen();

    ++frameCount_;
    // One point of damage is forgotten after 12 updates, so only hits in quick succession build up
    // to a stun.
    stun_ = std::max(stun_ - stunDecay, 0.0f);
    lockWait_ = std::max(lockWait_ - 1, 0);
    invincible_ = std::max(invincible_ - 1, 0);

    // The white glow stops renewing itself for the last 19 frames and fades, which shows that the
    // protection is about to end.
    if (invincible_ >= 20) {
        emission_ = vesk::vector4(1.0f, 1.0f, 1.0f, 1.0f);
    } else {
        emission_.x *= 0.95f;
        emission_.y *= 0.95f;
        emission_.z *= 0.95f;
    }

    // One point of life comes back every 36 updates, up to maxLife.
    setLife(getLife() + lifeGain);
    setCharge(charge_ + chargeGain);

    // Has to come before the laser is used below: it removes itself, so the pointer may be out of
    // date by the next update.
    if (laser_ && laser_->isKilled())
        laser_ = nullptr;
    if (laser_) {
        // No lock while the laser fires.
        lockWait_ = 1;
        // Done after the ship was pushed back on screen, so new points start from its final place
        // in this frame.
        laser_->setEmitter(getPosition(), direction_);
        lightColor_.z = std::min(lightColor_.z + 0.02f, 1.0f);
    } else {
        lightColor_.z = std::max(lightColor_.z - 0.01f, 0.0f);
    }

    if (invincible_ >= 1)
        bodyColor_ = vesk::vector4(0.1f, 0.1f, 1.0f, 0.9f);
    else
        bodyColor_ = towards(bodyColor_, vesk::vector4(1.0f, 1.0f, 1.0f, 0.9f), 0.05f);
    glowColor_ = towards(glowColor_, getLevelColor(chargeLevel_), 0.1f);

    dropDeadLocks();

    EffectHooks& effects = getEffectHooks();
    effects.addToBlueBlur(this);
    vesk::vector4 screen;
    if (projectToScreen(getPosition(), screen))
        effects.setBlueBlurCentre(screen.x, screen.y);
}

void Player::onDestroy(DestroyMessage* message)
{
    PlayerBase::onDestroy(message);
    const vesk::vector4 p = getPosition();
    EffectHooks& effects = getEffectHooks();
    effects.explosions(p, 20, 1.5f);
    effects.bigImpact(p);
}

void Player::onDamage(DamageMessage* message)
{
    // Returning before the base class handles the message means that an invincible ship loses no
    // life, gains no stun and shows no flash.
    if (invincible_ > 0)
        return;
    PlayerBase::onDamage(message);
    const float a = message->getAmount();
    stun_ += a;
    // The stun starts again from zero, and the protection it triggers turns away further hits
    // until it runs out.
    if (stun_ >= stunLimit) {
        stun_ = 0.0f;
        invincible_ = stunInvincible;
    }
    bodyColor_ = vesk::vector4(1.0f, 0.0f, 0.0f, 1.0f);
    emission_ = vesk::vector4(2.0f, 0.3f, 0.0f, 1.0f);
    GameObject* flash = local_ ? getDamageFlash() : nullptr;
    // Damage of 1 raises the flash by 0.5, 2 by 0.75 and 5 by 1.2.
    if (flash)
        getEffectHooks().raiseDamageFlash(flash, a <= 1.0f ? 0.5f : a <= 3.0f ? 0.75f : 1.2f);
}

void Player::onCollide(CollideMessage* message)
{
    PlayerBase::onCollide(message);
    // An invincible ship is not pushed, so it can pass through what it touches.
    if (invincible_ <= 0) {
        vesk::vector4 p = getPosition() + message->getNormal() * message->getDepth();
        p.z = 0.0f;
        p.w = 1.0f;
        // A push that would leave the screen is not applied.
        if (isOnScreen(p))
            setPosition(p);
    }
    GameObject* other = message->getFrom();
    float damage = 1.0f;
    // Debris breaks on the ship and costs 10 instead of 1. It breaks even when the ship is
    // invincible, since only the damage is turned away, in onDamage.
    if (toFraction(other)) {
        damage = 10.0f;
        getMessageServer()->sendDestroy(this, other, DestroyMessage::NORMAL);
    }
    getMessageServer()->sendDamage(other, this, damage, nullptr);
}

} // namespace trenzel
