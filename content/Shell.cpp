/*
 * Builds the shell from a core, two halves and two front pieces, and moves it by one of several
 * controllers. The core holds the opening flag: a controller calls open or close, and
 * Shell::onUpdate slides the halves accordingly. The phased controllers have one phase method run
 * per update by their base class, and a phase hands over with setPhase. Headings are held in the
 * parent's frame, so aiming and launching convert between it and the world.
 */
#include "content/Shell.h"

#include <algorithm>

#include <cmath>

#include "content/EnemyOperations.h"
#include "content/Missile.h"
#include "player/Blaster.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"
#include "world/Solid.h"

namespace trenzel {

namespace {

// Touching ground destroys a shell's piece; anything else wears it down.
void shellContact(GameObject* self, CollideMessage* message)
{
    GameObject* other = message->getFrom();
    if (!other || self->isKilled())
        return;
    if (toGround(other))
        getMessageServer()->sendDestroy(nullptr, self, DestroyMessage::NORMAL);
    else
        contactDamage(self, other, 0.1f);
}

// A front piece: hits go to the half it sits on.
class FrontPiece : public HaveMarunageAttrib<Shell::Parts> {
};

} // namespace

Shell::Parts::Parts() { setLife(12); }

void Shell::Parts::onCollide(CollideMessage* message)
{
    ChildEnemy::onCollide(message);
    shellContact(this, message);
}

void Shell::Parts::onUpdate(UpdateMessage* message)
{
    ChildEnemy::onUpdate(message);
    // Forgotten while the game still holds it: it goes a step after it was killed.
    if (front_ && front_->isKilled())
        front_ = nullptr;
}

void Shell::Parts::setGroup(unsigned group)
{
    ChildEnemy::setGroup(group);
    if (front_)
        front_->setGroup(group);
}

Shell::Shell()
{
    setBox(vesk::Box(vesk::vector4(10, 10, 10, 0)));
    setLife(5);
    setChargeAward(20);
    // The high corner comes first: half 0 spans y from 0 to 20 and half 1 from -20 to 0, so the
    // two meet at 0 when closed.
    const vesk::Box halfBoxes[2] = {
        vesk::Box(vesk::vector4(15, 20, 20, 1), vesk::vector4(-17.5f, 0, -20, 1)),
        vesk::Box(vesk::vector4(15, 0, 20, 1), vesk::vector4(-17.5f, -20, -20, 1)),
    };
    const vesk::Box frontBoxes[2] = {
        vesk::Box(vesk::vector4(35, 15, 18, 1), vesk::vector4(15, 0, -18, 1)),
        vesk::Box(vesk::vector4(35, 0, 18, 1), vesk::vector4(15, -15, -18, 1)),
    };
    for (int i = 0; i < 2; ++i) {
        halves_[i] = new Parts;
        halves_[i]->setBox(halfBoxes[i]);
        halves_[i]->setParent(this);
        halves_[i]->setGroup(getGroup());
        FrontPiece* front = new FrontPiece;
        front->setBox(frontBoxes[i]);
        front->setParent(halves_[i]);
        // The half got its group before setFront, so its own setGroup could not pass it on.
        front->setGroup(getGroup());
        halves_[i]->setFront(front);
    }
}

void Shell::onUpdate(UpdateMessage* message)
{
    Base::onUpdate(message);
    ++frame_;
    for (int i = 0; i < 2; ++i) {
        Parts*& half = halves_[i];
        if (half && half->isKilled())
            half = nullptr;
        if (!half)
            continue;
        const float y = half->getRelativePosition().y;
        // sign mirrors the lower half, so y * sign is the distance outwards for both. The min and
        // max stop a fractional step at the target: the lower half at -11.5, opening, goes to -12
        // and not to -12.5.
        const float sign = i == 0 ? 1.0f : -1.0f;
        const float target = opening_ ? 12.0f * sign : 0.0f;
        float next = y;
        if (y * sign < target * sign)
            next = sign > 0 ? std::min(y + 1.0f, target) : std::max(y - 1.0f, target);
        else if (y * sign > target * sign)
            next = sign > 0 ? std::max(y - 1.0f, target) : std::min(y + 1.0f, target);
        if (next != y)
            half->setPosition(vesk::vector4(0, next, 0, 1));
    }
}

void Shell::onCollide(CollideMessage* message)
{
    Base::onCollide(message);
    shellContact(this, message);
}

void Shell::setGroup(unsigned group)
{
    Base::setGroup(group);
    for (Parts* half : halves_)
        if (half)
            half->setGroup(group);
}

std::vector<Burner> Shell::getBurners()
{
    return {burnerAt(getMatrix(), vesk::vector4(-20, 0, 0, 1), burnerSize(35, 3, frame_, 53))};
}

void Shell::draw()
{
    HaveVelocity<HaveDirection<Enemy>>::draw();
    drawBurners(getBurners());
}

void Shell_Blaster::setObject(GameObject* o)
{
    TControler::setObject(o);
    // The heading is read once here, so it must be set before the controller; turning the shell
    // later does not change this velocity until frame 250.
    if (Shell* s = getObject())
        s->setVelocity(s->getDirection() * 1.3f);
}

void Shell_Blaster::onUpdate(UpdateMessage* message)
{
    TControler::onUpdate(message);
    Shell* s = getObject();
    if (!s)
        return;
    ++frame_;
    s->move(s->getVelocity());
    if (frame_ < 250)
        return;
    if (frame_ == 250)
        s->open();
    if (frame_ < 550) {
        s->setVelocity(s->getDirection() * 0.4f);
        // Frames 280, 360, 440 and 520 pass this test before 550, so at most four shots are fired
        // however large shots_ is.
        if (frame_ % 80 == 40 && shots_ > 0) {
            new Blaster(s->getPosition() + s->getDirection() * 15.0f, s->getDirection(), s);
            --shots_;
        }
        return;
    }
    s->close();
    s->setVelocity(s->getDirection() * 2.0f);
}

namespace {

constexpr float degree = 3.14159265358979f / 180.0f;

} // namespace

Shell_LaunchMissile::Shell_LaunchMissile(float distance, bool followScroll)
    : EnemyControler(&Shell_LaunchMissile::dash), distance_(distance), followScroll_(followScroll)
{
}

void Shell_LaunchMissile::onUpdate(UpdateMessage* message)
{
    EnemyControler::onUpdate(message);
    Shell* s = getObject();
    if (!s || s->isKilled())
        return;
    s->move(s->getVelocity());
    if (followScroll_)
        s->move(scrollInLayer());
}

void Shell_LaunchMissile::dash()
{
    Shell* s = getObject();
    // At least one frame, so a distance under 3 does not divide by zero. The sine differences add
    // up to 1, so the moves total distance_: 90 takes 30 frames, the first about 4.7 units and the
    // last about 0.1.
    const int n = std::max(static_cast<int>(distance_ / 3.0f), 1);
    const int k = getPhaseFrame();
    if (k < n) {
        const float s1 = std::sin(90.0f * degree * static_cast<float>(k + 1) / static_cast<float>(n));
        const float s0 = std::sin(90.0f * degree * static_cast<float>(k) / static_cast<float>(n));
        s->move(s->getDirection() * (distance_ * (s1 - s0)));
    }
    if (k + 1 >= n) {
        // Shell::setGroup passes the new group to the halves and fronts, so the whole shell still
        // shares one.
        s->setGroup(newGroup());
        setPhase(&Shell_LaunchMissile::aim);
    }
}

void Shell_LaunchMissile::aim()
{
    Shell* s = getObject();
    const int k = getPhaseFrame() + 1;
    vesk::vector4 toward = nearestPlayerPosition(s->getPosition()) - s->getPosition();
    toward.w = 0;
    // toward is a world direction but the heading is relative to the parent, so it is converted
    // before the two are added.
    if (s->getParent())
        toward = vesk::transformDirection(s->getParentInverseMatrix(), toward);
    if (vesk::length(toward) > 0.0f)
        s->setDirection(s->getDirection() + vesk::normalise(toward) * steer);
    if (k == openAt)
        s->open();
    if (k >= aimFrames)
        setPhase(&Shell_LaunchMissile::launch);
}

void Shell_LaunchMissile::launch()
{
    Shell* s = getObject();
    Missile* m = makeMissile();
    // The missile may sit in another layer than the shell, so the heading goes out to the world
    // and then into the missile's frame.
    const vesk::matrix44 layer = m->getParentInverseMatrix();
    vesk::vector4 heading = s->getDirection();
    if (s->getParent())
        heading = vesk::transformDirection(s->getParentMatrix(), heading);
    m->setPosition(vesk::transformPoint(layer, s->getPosition()));
    m->setDirection(vesk::transformDirection(layer, heading));
    m->setGroup(s->getGroup());
    m->setFollowScroll(followScroll_);
    setPhase(&Shell_LaunchMissile::hold);
}

void Shell_LaunchMissile::hold()
{
    Shell* s = getObject();
    if (getPhaseFrame() + 1 >= closeAt) {
        s->close();
        // Fixed once from the heading at closing; taken afresh each frame, the goal would keep
        // moving ahead of the turning shell.
        away_ = vesk::transformDirection(vesk::rotationMatrix(turnAway, 0, 0, 1), s->getDirection());
        setPhase(&Shell_LaunchMissile::turn);
    }
}

void Shell_LaunchMissile::turn()
{
    Shell* s = getObject();
    s->setDirection(s->getDirection() + away_ * steer);
    if (getPhaseFrame() + 1 >= turnAwayFrames)
        setPhase(&Shell_LaunchMissile::leave);
}

void Shell_LaunchMissile::leave()
{
    Shell* s = getObject();
    s->setVelocity(s->getVelocity() + s->getDirection() * thrust);
}

Missile* Shell_BurstMissile::makeMissile() { return new BurstMissile; }

Missile* Shell_GravityMissile::makeMissile() { return new GravityMissile; }

Shell_Launcher::Shell_Launcher(float distance, int missiles, bool followScroll)
    : EnemyControler(&Shell_Launcher::arrive), distance_(distance), missiles_(missiles), followScroll_(followScroll)
{
}

void Shell_Launcher::setObject(GameObject* o)
{
    EnemyControler::setObject(o);
    // Kept as a whole vector, so arrive follows the heading of this moment even if the shell is
    // turned on the way.
    if (Shell* s = getObject())
        glide_ = s->getDirection() * distance_;
}

void Shell_Launcher::onUpdate(UpdateMessage* message)
{
    EnemyControler::onUpdate(message);
    Shell* s = getObject();
    if (s && !s->isKilled() && followScroll_)
        s->move(scrollInLayer());
}

void Shell_Launcher::arrive()
{
    const int k = getPhaseFrame();
    // A quarter sine wave over 120 frames, 0.75° a frame: a distance of 200 starts at about 2.6
    // units a frame and eases to almost nothing.
    const float t = 90.0f * degree / arriveFrames;
    getObject()->move(glide_ * (std::sin(t * static_cast<float>(k + 1)) - std::sin(t * static_cast<float>(k))));
    if (k + 1 >= arriveFrames)
        setPhase(&Shell_Launcher::fire);
}

void Shell_Launcher::fire()
{
    Shell* s = getObject();
    const int k = getPhaseFrame();
    if (k == 0)
        s->open();
    if (k == launchAt)
        launch();
    if (k == closeAt)
        s->close();
    if (k + 1 >= leaveAt) {
        glide_ = s->getDirection() * -backDistance;
        setPhase(&Shell_Launcher::back);
    }
}

void Shell_Launcher::launch()
{
    Shell* s = getObject();
    vesk::vector4 heading = s->getDirection();
    if (s->getParent())
        heading = vesk::transformDirection(s->getParentMatrix(), heading);
    const vesk::vector4 from = s->getPosition() + heading * muzzle;
    for (int i = 0; i < missiles_; ++i) {
        // Centres the fan on the heading: five missiles get -50, -25, 0, 25 and 50 degrees, four
        // get -37.5 to 37.5.
        const float turn = spread * (static_cast<float>(i) - 0.5f * static_cast<float>(missiles_ - 1));
        Missile* m = new Missile;
        const vesk::matrix44 layer = m->getParentInverseMatrix();
        m->setPosition(vesk::transformPoint(layer, from));
        m->setDirection(vesk::transformDirection(layer, vesk::transformDirection(vesk::rotationMatrix(turn, 0, 0, 1), heading)));
        m->setGroup(s->getGroup());
        m->setFollowScroll(followScroll_);
        m->setLaunchOffset(vesk::vector4(swing, 0.0f, 0.0f, 0.0f));
    }
}

void Shell_Launcher::back()
{
    const int k = getPhaseFrame();
    const float t = 90.0f * degree / backFrames;
    Shell* s = getObject();
    // The cosine differences also add up to 1 but start slowly and end fast: of 300 units, the
    // first step is about 0.03 and the last about 3.9.
    s->move(glide_ * (std::cos(t * static_cast<float>(k)) - std::cos(t * static_cast<float>(k + 1))));
    if (k + 1 >= backFrames) {
        getMessageServer()->sendKill(nullptr, s);
        // Clears the phase so that no second kill is sent if the shell is updated again before it
        // goes.
        setPhase(nullptr);
    }
}

} // namespace trenzel
