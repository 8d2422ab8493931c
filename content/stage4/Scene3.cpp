/*
 * Runs the hall's third scene: script compares the scroll's advance with fixed distances and
 * starts acts, eggs and blocks as each is reached. An act then waits until it is in reach, counts
 * its own releases and ends itself. The heavy fighter's U-turn is a controller in three phases,
 * arrive, uturn and leave, which measures the glide and the turn from the heading taken in
 * setObject.
 */
#include "content/stage4/Scene3.h"

#include <cmath>

#include "content/Gear.h"
#include "content/HeavyFighterControlers.h"
#include "content/LaserTurret.h"
#include "content/Missile.h"
#include "content/StaticGround.h"
#include "content/stage4/Elevator.h"
#include "content/stage4/Linkage.h"
#include "vesk/matrix44.h"
#include "world/IMessageServer.h"

namespace trenzel::stage4 {

namespace {

constexpr float degree = 3.14159265358979f / 180.0f;

// Keeps the length of v, so a push turned here keeps its speed; positive degrees turn
// counter-clockwise.
vesk::vector4 turnedAboutZ(const vesk::vector4& v, float degrees)
{
    return vesk::transformDirection(vesk::rotationMatrix(degrees, 0, 0, 1), v);
}

} // namespace

// ---- the heavy fighter's U-turn ----------------------------------------------------------

Scene3::HeavyFighter_Turns1::HeavyFighter_Turns1() : HeavyFighter_Controler(&HeavyFighter_Turns1::arrive) {}

void Scene3::HeavyFighter_Turns1::setObject(GameObject* o)
{
    HeavyFighter_Controler::setObject(o);
    if (HeavyFighter* f = fighter()) {
        heading_ = f->getDirection();
        glide_ = heading_ * glide;
        // Towards the middle of the hall: the side the line to y = 0 lies on.
        const float y = f->getPosition().y;
        // The sign is that of the cross product of the heading and the line (0, -y). Flying left
        // at y = -110 it gives -110, so the nose swings clockwise, through up, towards the middle.
        turn_ = -heading_.x * y - heading_.y * 0.0f >= 0.0f ? 1.0f : -1.0f;
    }
}

void Scene3::HeavyFighter_Turns1::arrive()
{
    const int k = getPhaseFrame() + 1;
    const float t = 90.0f * degree / glideFrames;
    // Each step is the difference of two points on a sine curve, so the steps for k = 1 to 150 add
    // up to glide_. The first is about 3.1 long and the last about 0.02.
    fighter()->move(glide_ * (std::sin(t * static_cast<float>(k)) - std::sin(t * static_cast<float>(k - 1))));
    if (k < glideFrames)
        return;
    const float sides[2] = {1.0f, -1.0f};
    for (int i = 0; i < 2; ++i)
        if (hasSide(i))
            launch(worldPoint(vesk::vector4(45, 30 * sides[i], 0, 1)), worldDirection());
    setPhase(&HeavyFighter_Turns1::uturn);
}

void Scene3::HeavyFighter_Turns1::uturn()
{
    const int k = getPhaseFrame() + 1;
    // Eased at both ends: 90 degrees at k = 60, 180 at k = 120. It is measured from heading_, not
    // from the current direction, so heading_ must stay as bound.
    const float a = 180.0f * turn_ * 0.5f * (1.0f - std::cos(180.0f * degree * static_cast<float>(k) / turnFrames));
    HeavyFighter* f = fighter();
    f->setDirection(turnedAboutZ(heading_, a));
    f->move(f->getDirection() * creep);
    if (k == armVolleyAt) {
        const float sides[2] = {1.0f, -1.0f};
        for (int i = 0; i < 2; ++i)
            if (hasArm(i))
                for (float swing : armSwings) {
                    Missile* m = launch(armPosition(i), worldDirection());
                    // With the nose at (0, 1), the first arm's swing of 50 becomes about (-35,
                    // -35), back and out to its side; the second arm mirrors it.
                    m->setLaunchOffset(turnedAboutZ(worldDirection() * swing, armSwingTurn * sides[i]));
                }
    }
    if (k >= turnFrames)
        setPhase(&HeavyFighter_Turns1::leave);
}

void Scene3::HeavyFighter_Turns1::leave()
{
    HeavyFighter* f = fighter();
    speed_ += leaveThrust;
    f->move(f->getDirection() * (creep + speed_));
    if (getPhaseFrame() + 1 >= leaveFrames)
        getMessageServer()->sendKill(nullptr, f);
}

Missile* Scene3::HeavyFighter_Turns1::launch(const vesk::vector4& world, const vesk::vector4& direction)
{
    Missile* m = new BurstMissile;
    // The arguments are in world space but a missile is placed in its parent's, so both are
    // converted before they are set.
    const vesk::matrix44 layer = m->getParentInverseMatrix();
    m->setPosition(vesk::transformPoint(layer, world));
    m->setDirection(vesk::transformDirection(layer, direction));
    m->setGroup(group());
    return m;
}

// ---- the zab generators -------------------------------------------------------------------

Scene3::ZabNest::ZabNest(float x, float y, const vesk::vector4& push, int count, int perRelease, int period)
    : Act(x, y), push_(push), count_(count), perRelease_(perRelease), period_(period > 0 ? period : 1)
{
}

void Scene3::ZabNest::act(int)
{
    if (carriedOff()) {
        end();
        return;
    }
    // Done on the first call because a constructor would not reach the derived class's build. It
    // precedes the reach test, so the block already stands while the nest is far off.
    if (!built_) {
        built_ = true;
        build();
    }
    if (released_ >= count_ || !inReach())
        return;
    // The wait runs only within reach, so the first release comes at once: GenZab1 releases at
    // waits 0, 70, 140 and 210.
    if (wait_++ % period_ != 0)
        return;
    release(released_);
    // Added whatever release did, so an override must itself let out perRelease_ zabs.
    released_ += perRelease_;
}

void Scene3::ZabNest::release(int)
{
    for (int i = 0; i < perRelease_; ++i) {
        const float off = 40.0f * (static_cast<float>(i) - 0.5f * static_cast<float>(perRelease_ - 1));
        // Clear of the nest: terrain breaks a zab.
        spawnZab(x() + off, y() + push_.y * 40.0f, push_);
    }
}

Scene3::GenZab1::GenZab1(float x) : ZabNest(x, -floorFace, vesk::vector4(0, 1.2f, 0, 0), 4, 1, 70) {}

void Scene3::GenZab1::build()
{
    spawnWall(x(), y() - 5, vesk::vector4(45, 20, 30, 0), scrolledLayer());
}

Scene3::GenZab2::GenZab2(float x) : ZabNest(x, floorFace, vesk::vector4(0, -1.2f, 0, 0), 6, 2, 90) {}

void Scene3::GenZab2::build()
{
    spawnWall(x(), y() + 5, vesk::vector4(60, 20, 30, 0), scrolledLayer());
}

Scene3::GenZab3::GenZab3(float x, float y) : ZabNest(x, y, vesk::vector4(-1.5f, 0, 0, 0), 9, 3, 100) {}

void Scene3::GenZab3::release(int)
{
    for (int i = -1; i <= 1; ++i) {
        const vesk::vector4 d = turnedAboutZ(push_, 25.0f * static_cast<float>(i));
        spawnZab(x() + 30 * d.x, y() + 30 * d.y, d);
    }
}

Scene3::GenZab4::GenZab4(float x, float y) : ZabNest(x, y, vesk::vector4(0.7f, 0, 0, 0), 12, 6, 200) {}

// n is the number let out before this release: 0 for the first ring, 6 for the second.
void Scene3::GenZab4::release(int n)
{
    // The second ring turned half a step from the first.
    const float offset = n == 0 ? 0.0f : 30.0f;
    for (int i = 0; i < 6; ++i) {
        const vesk::vector4 d = turnedAboutZ(push_, offset + 60.0f * static_cast<float>(i));
        // push_ lies along x, so dividing by push_.x leaves a ring of radius 50 whatever the
        // speed; push_.x must be positive.
        spawnZab(x() + 50 * d.x / push_.x, y() + 50 * d.y / push_.x, d);
    }
}

Scene3::GenEgg::GenEgg(float x, float y) : Act(x, y) {}

void Scene3::GenEgg::act(int)
{
    if (carriedOff() || released_ >= 3) {
        end();
        return;
    }
    // The short circuit holds wait_ still until the act is in reach, so the eggs come 0, 150 and
    // 300 frames after that.
    if (!inReach() || wait_++ % period != 0)
        return;
    spawnMissileEgg(x(), heights[released_], fromRight);
    ++released_;
}

Scene3::GenHeavyFighter::GenHeavyFighter(float x, float y) : Act(x, y) {}

void Scene3::GenHeavyFighter::act(int frame)
{
    // A negative started_ means the first fighter is still to come. The second is matched on one
    // exact frame, so act must run on every frame.
    if (started_ < 0) {
        if (!inReach())
            return;
        started_ = frame;
        spawnHeavyFighter(640, 110, fromRight, new HeavyFighter_Missiles);
    }
    if (frame == started_ + second) {
        spawnHeavyFighter(600, -110, fromRight, new HeavyFighter_Turns1);
        end();
    }
}

// ---- the platform -------------------------------------------------------------------------

Scene3::Act3::Act3(float x, float y) : Machine(x, y) {}

void Scene3::Act3::build()
{
    ScrolledLayer* layer = scrolledLayer();
    const float x0 = x();
    // One delay starts the platform and its first turret together; the rear turret follows 40
    // frames later.
    const int wait = framesUntil(x0, riseAt);
    const vesk::vector4 half(90, 20, 30, 0);
    auto* platform = new VHElevator(half, rise, riseFrames, slide, slideFrames, wait);
    platform->setParent(layer);
    platform->setPosition(vesk::vector4(x0, -floorFace - 150, 0, 1));
    LaserTurret* first = spawnLaserTurret(platform, -40, half.y + 10, fromRight, wait);
    // One group: the rear beam passes the front turret.
    spawnLaserTurret(platform, 50, half.y + 10, fromRight, wait + 40)->setGroup(first->getGroup());
    ChildRotLayer* gear = makeGearLayer(platform, vesk::vector4(0, -half.y - 30, 0, 1));
    (new SmallGear)->setParent(gear);
    new Linkage1(platform, gear, 1.5f);
    new DestroyLinkage(first, platform);
}

// ---- the script ---------------------------------------------------------------------------

void Scene3::script(int frame)
{
    layTerrain(terrainFrom, terrainEnd);

    // 2. Zabs alone.
    if (reached(350))
        keep(new GenZab1(600));
    if (reached(550))
        keep(new GenZab2(620));

    // 3. Eggs alone.
    if (reached(800))
        keep(new GenEgg(560, 0));

    // 4. Heavy fighters alone.
    if (reached(1050))
        keep(new GenHeavyFighter(600, 0));

    // 5. Together.
    if (reached(1400))
        keep(new Act3(600, 0));
    if (reached(1460))
        keep(new GenZab4(520, 120));
    // Act3 has 240 more to travel from 600 to riseAt, so its platform starts up at an advance of
    // about 1640, after these are sent.
    if (reached(1580)) {
        keep(new GenZab3(600, 180));
        spawnMissileEgg(560, 0, fromRight);
    }

    // 6. Rest: a few blocks.
    for (float d : {1800.0f, 1950.0f, 2100.0f})
        if (reached(d)) {
            const float r = signedRandom();
            spawnMediumBlock(460, 150 * r, vesk::vector4(-1.0f, 0, 0, 0));
        }

    if (frame == lastFrame)
        endScene();
}

} // namespace trenzel::stage4
