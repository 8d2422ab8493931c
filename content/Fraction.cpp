/*
 * Runs one debris cube, whose speed against fastSpeed decides its mode: the collision radius, the
 * glow, whether a contact breaks it and whether a hit does. Contacts are settled in
 * processMessages before the base class sees the messages; onUpdate then adds drift and drag,
 * moves the cube and drops it once far off screen. Pushes arrive through accelerate, which also
 * remembers the player to be credited. A cube never deletes itself here: it asks the message
 * server, and onDestroy answers with the effects and the reward.
 */
#include "content/Fraction.h"

#include <algorithm>

#include "world/EffectMedia.h"
#include "content/Effects.h"
#include "content/EnemyOperations.h"
#include "vesk/Camera.h"
#include "vesk/Random.h"
#include "world/DebugText.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel {

namespace {

// Slow cubes are nudged off what they touch, never faster than this.
constexpr float nudgeSpeed = 4.8f;
// A bounce keeps this much of the speed.
constexpr float bounceKeep = 0.4f;

// The walls of one cube's contacts; main thread only, reused to spare an allocation per cube.
std::vector<vesk::vector4>& wallScratch()
{
    static std::vector<vesk::vector4> walls;
    return walls;
}

Fraction::Drawer* currentDrawer = nullptr;

} // namespace

Fraction::Drawer& Fraction::Drawer::get()
{
    if (!currentDrawer)
        currentDrawer = new Drawer;
    return *currentDrawer;
}

Fraction::Drawer::~Drawer()
{
    // Only the current drawer clears the pointer, so the next get() makes a new one instead of
    // returning a deleted object.
    if (currentDrawer == this)
        currentDrawer = nullptr;
}

Fraction::Fraction()
{
    setCollisionRadius(slowRadius);
    setCubeSize(halfEdge);
    drift_ = getDebrisDrift();
    drift_.w = 0.0f;
    // The tumble is for the eye only: the collision model is a sphere.
    setAxis(vesk::vector4(vesk::visualRandom() * 2 - 1, vesk::visualRandom() * 2 - 1, vesk::visualRandom() * 2 - 1, 0));
    // With z fixed at 1 this axis can never have zero length.
    setSecondAxis(vesk::vector4(vesk::visualRandom() * 2 - 1, vesk::visualRandom() * 2 - 1, 1, 0));
    setRotateSpeed(2.0f + vesk::visualRandom() * 6.0f);
    getGame().registerObject(this);
    Drawer::get().add(this);
}

void Fraction::setVelocity(const vesk::vector4& v) { velocity_ = vesk::vector4(v.x, v.y, v.z, 0.0f); }

void Fraction::accelerate(const vesk::vector4& a, GameObject* by)
{
    setVelocity(velocity_ + a);
    // A push that makes the cube fast shrinks it at once, without waiting for onUpdate; growing
    // back on slowing down is left to onUpdate.
    if (isFast())
        setCollisionRadius(0.0f);
    if (by && toPlayer(by))
        ownerId_ = by->getId();
}

IPlayer* Fraction::getOwner()
{
    // Id 0 means no owner. Otherwise the id is looked up afresh on each call, and a ship already
    // killed counts as none.
    if (ownerId_ == 0)
        return nullptr;
    IPlayer* owner = toPlayer(getGame().findObject(ownerId_));
    return owner && !owner->isKilled() ? owner : nullptr;
}

void Fraction::processMessages()
{
    handleContacts();
    Base::processMessages();
}

void Fraction::handleContacts()
{
    vesk::vector4 normalSum(0, 0, 0, 0);
    float depthSum = 0.0f;
    int contacts = 0;
    std::vector<vesk::vector4>& walls = wallScratch();
    walls.clear();
    // Taken before anything below changes the velocity, so all contacts of this pass are judged by
    // the same impact speed.
    const float speed = getSpeed();
    const bool fast = speed > fastSpeed;
    IPlayer* owner = fast ? getOwner() : nullptr;
    IMessageServer* server = getMessageServer();
    for (Message* m : getMessages()) {
        if (m->getKind() != Message::COLLIDE)
            continue;
        const auto* c = static_cast<const CollideMessage*>(m);
        ++contacts;
        normalSum += c->getNormal();
        depthSum += c->getDepth();
        GameObject* other = c->getFrom();
        const unsigned kind = c->getFromKind();
        // Other cubes are not walls, so pieces pressed together in a heap do not crush one
        // another.
        if ((kind & GameObject::SOLID) && !(kind & GameObject::FRACTION))
            walls.push_back(c->getNormal());
        if (fast)
            server->sendDamage(owner, other, debrisImpactDamage[currentMode()], this);
    }
    if (contacts == 0)
        return;
    // Outside the loop: a cube touching three things damages all three but breaks once and adds
    // one to the combo.
    if (fast) {
        server->sendDestroy(owner, this, DestroyMessage::NORMAL);
        if (owner)
            getGame().addCombo(1);
    }
    // Pressed from two sides at once: crushed, to nobody's credit.
    for (std::size_t i = 0; i < walls.size(); ++i)
        for (std::size_t j = i + 1; j < walls.size(); ++j)
            if (vesk::dot(walls[i], walls[j]) < 0.0f) {
                // A negative dot product means normals more than 90° apart: floor (0, 1) and
                // ceiling (0, -1) give -1 and crush, while a square corner gives 0 and does not.
                // Setting i to the size ends the outer loop too, so one crushing sends one
                // message.
                server->sendDestroy(nullptr, this, DestroyMessage::NORMAL);
                i = walls.size();
                break;
            }

    // The average, not the sum: two contacts with the same normal and depth 2 push the cube out by
    // 2, not 4.
    const vesk::vector4 n = normalSum / static_cast<float>(contacts);
    const float d = depthSum / static_cast<float>(contacts);
    setPosition(getPosition() + n * d);
    const vesk::vector4 axis = vesk::normalise(n);
    if (vesk::length(velocity_) > 0.5f && vesk::dot(velocity_, axis) < 0.0f) {
        // Turned 180° about the normal and reversed: a reflection off the surface.
        const vesk::vector4 turned = axis * (2.0f * vesk::dot(velocity_, axis)) - velocity_;
        // Velocity (3, -4) on a floor with normal (0, 1): the dot product is -4, turned is (-3,
        // -4), and times -0.4 the cube leaves at (1.2, 1.6).
        setVelocity(turned * -bounceKeep);
    } else if (speed < nudgeSpeed) {
        vesk::vector4 v = velocity_ + n * 0.5f;
        if (vesk::length(v) > nudgeSpeed)
            v = vesk::normalise(v) * nudgeSpeed;
        setVelocity(v);
    }
}

void Fraction::onUpdate(UpdateMessage* message)
{
    Base::onUpdate(message);
    if (ownerId_ != 0 && !getOwner())
        ownerId_ = 0;
    velocity_ += drift_;
    // Motion stays in the screen plane; any depth the cube started with is eased out below by 5% a
    // frame, from 100 to 95 to 90.25.
    velocity_.z = 0.0f;
    velocity_.w = 0.0f;
    const float s = vesk::length(velocity_);
    // The glow fills in ten frames from nothing but takes about 120 to fade, so a cube still
    // shines for a while after it has slowed.
    if (s > fastSpeed) {
        setCollisionRadius(0.0f);
        glow_ = std::min(glow_ + 0.12f, 1.2f);
    } else {
        setCollisionRadius(slowRadius);
        glow_ = std::max(glow_ - 0.01f, 0.0f);
    }
    // Drag acts only above speed 3, so a gently drifting cube is not braked.
    if (s > 3.0f)
        velocity_ *= 0.985f;
    vesk::vector4 p = getPosition() + velocity_;
    p.z *= 0.95f;
    setPosition(p);

    // Nearly every piece is well inside, which the camera tells without the exact projection.
    const vesk::PerspectiveCamera* camera = getGame().getCamera();
    constexpr float left = -screenMargin, top = -screenMargin, right = vesk::screenWidth + screenMargin,
                    bottom = vesk::screenHeight + screenMargin;
    vesk::vector4 screen;
    // The exact projection runs only when the quick test cannot vouch for the cube. If
    // projectToScreen fails, screen is not read and the cube stays.
    if (!camera->surelyProjectsInside(p, left, top, right, bottom) && camera->projectToScreen(p, screen) &&
        (screen.x < left || screen.x > right || screen.y < top || screen.y > bottom))
        getMessageServer()->sendKill(nullptr, this);
}

void Fraction::onAccel(AccelMessage* message)
{
    Base::onAccel(message);
    accelerate(message->getAcceleration(), message->getFrom());
}

void Fraction::onDamage(DamageMessage* message)
{
    Base::onDamage(message);
    // The amount of damage does not matter: one hit breaks a slow cube. The sender is passed on as
    // destroyer, so onDestroy can reward a player, including one whose fast cube struck this one.
    if (!isFast())
        getMessageServer()->sendDestroy(message->getFrom(), this, DestroyMessage::NORMAL);
}

void Fraction::onDestroy(DestroyMessage* message)
{
    Base::onDestroy(message);
    cubeExplosion(getPosition());
    playDebrisSound();
    if (IPlayer* killer = toPlayer(message->getFrom())) {
        killer->call("addCharge", boost::any(1.0f));
        getGame().addScore(1.0f);
    }
}

bool Fraction::call(const std::string& name, const boost::any& argument)
{
    if (name == "setVel") {
        // any_cast throws if the argument holds another type. The radius follows the new speed
        // only at the next onUpdate, unlike with "accel".
        setVelocity(boost::any_cast<vesk::vector4>(argument));
        return true;
    }
    if (name == "accel") {
        accelerate(boost::any_cast<vesk::vector4>(argument), nullptr);
        return true;
    }
    return Base::call(name, argument);
}

std::string Fraction::toString()
{
    return Base::toString() + debugText("vel: %.2f, %.2f, %.2f\n", velocity_.x, velocity_.y, velocity_.z) +
           debugText("glow: %.2f\n", glow_) + debugText("owner: %u\n", ownerId_);
}

} // namespace trenzel
