/*
 * Runs the boss fight as a chain of phase methods: entry lowers the body and opens the core,
 * phase1 gives way to phase2 when the core's life falls low enough, and dying plays the break-up.
 * Both fighting phases tend the arm slots first, then send waves by frame count. Body parts, core
 * and arms hang on bodyLayer_, so moving that one layer moves the machine. The members are plain
 * pointers: forgetDeadParts clears those whose object is killed, and the other methods take null
 * to mean gone or empty.
 */
#include "content/stage4/Boss.h"

#include <cmath>

#include "content/Effects.h"
#include "content/EnemyOperations.h"
#include "content/Fighter.h"
#include "content/FighterControlers.h"
#include "content/FloatingTurret.h"
#include "content/Fraction.h"
#include "content/HeavyFighter.h"
#include "content/HeavyFighterControlers.h"
#include "content/MediumBlock.h"
#include "content/Zab.h"
#include "content/stage4/BossArms.h"
#include "player/GLaser.h"
#include "player/Ray.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"
#include "world/Message.h"

namespace trenzel::stage4 {

namespace {

constexpr float degree = 3.14159265358979f / 180.0f;

vesk::Box corners(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return vesk::Box(vesk::vector4(x1, y1, z1, 1), vesk::vector4(x0, y0, z0, 1));
}

// The body in its own frame, in the order it breaks up: the collars round the core, the yokes
// the arms hang on, the crown, and the spindle last.
const vesk::Box bodyBoxes[Boss::partCount] = {
    corners(-50, -74, -22, -30, -22, 22), corners(30, -74, -22, 50, -22, 22),
    corners(-140, -8, -18, -26, 22, 18),  corners(26, -40, -18, 140, -10, 18),
    corners(-80, 40, -26, 80, 82, 26),    corners(-26, -24, -20, 26, 44, 20),
};

// The upper arm reaches down to the left, the lower one down to the right; both come in from
// folded up against the body.
const ArmBase::Swing swings[2] = {{235.0f, -110.0f, 18.0f, 420}, {-55.0f, 110.0f, 18.0f, 420}};

// Waves come in from above and from the sides, in the boss's group: the boss's shots and beams
// pass its own, and theirs pass the boss.
constexpr float topEntryY = 300.0f;
constexpr float sideEntryX = 560.0f;

// Asks the object itself whether it is killed, so this must run while a killed object still
// exists.
template <class T>
void forget(T*& part)
{
    if (part && part->isKilled())
        part = nullptr;
}

// A message with no source counts as neither, so such damage goes on to the core.
bool isLaserOrRay(DamageMessage* message)
{
    GameObject* by = message->getSource();
    return by && (dynamic_cast<GLaser*>(by) || dynamic_cast<Ray*>(by));
}

} // namespace

Boss::Core::Core(GameObject* body)
{
    setBox(vesk::Box(vesk::vector4(halfSize, halfSize, halfSize, 0.0f)));
    setParent(body);
    setPosition(corePlace);
    setInvincibleMode(true);
}

void Boss::Core::onDamage(DamageMessage* message)
{
    if (isLaserOrRay(message))
        return;
    Chain::onDamage(message);
}

// The break order goes out whether or not the core is invincible, so debris shatters on it during
// the entry too.
void Boss::Core::onCollide(CollideMessage* message)
{
    Chain::onCollide(message);
    GameObject* other = message->getFrom();
    // A large block is a medium block too.
    if (other && !other->isKilled() && (toFraction(other) || dynamic_cast<MediumBlock*>(other)))
        getMessageServer()->sendDestroy(this, other, DestroyMessage::NORMAL);
}

// Until allowDestruction a Destroy is ignored, so a core out of life stays for the death sequence.
// The isDestroyed test keeps a second Destroy from repeating the impact.
void Boss::Core::onDestroy(DestroyMessage* message)
{
    if (!destructible_ || isDestroyed())
        return;
    Chain::onDestroy(message);
    bossDestroyImpact(getPosition());
}

// The death glow wins over the invincible or flashing look, and that over the cyan eye. Glow and
// eye call Enemy::draw directly, past HaveInvincibleMode, and set the emission back to black
// afterwards.
void Boss::Core::draw()
{
    if (!glowing_) {
        if (isInvincibleMode() || isFlashing()) {
            Chain::draw();
            return;
        }
        // A cold cyan eye under the machine, apart from the orange of the arm cores.
        static const float eye[4] = {0.1f, 0.45f, 0.55f, 1.0f};
        setEmission(eye);
        Enemy::draw();
        static const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        setEmission(none);
        return;
    }
    const float glow[4] = {glow_.x, glow_.y, glow_.z, glow_.w};
    setEmission(glow);
    Enemy::draw();
    const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    setEmission(none);
}

Boss::Parts::Parts(GameObject* body, const vesk::Box& box, unsigned group)
{
    setBox(box);
    setParent(body);
    setPosition(vesk::vector4(0, 0, 0, 1));
    setGroup(group);
    setEmission(vesk::vector4(0.05f, 0.08f, 0.14f, 1.0f));
}

// Order matters: the layer comes first because everything else is parented to it, and setCore
// comes before buildArm because buildArm chooses the arm by the core's life.
Boss::Boss(int limit) : BossBase(limit), group_(newGroup())
{
    bodyLayer_ = new Layer;
    bodyLayer_->setPosition(entrance);
    for (int i = 0; i < partCount; ++i)
        parts_[static_cast<std::size_t>(i)] = new Parts(bodyLayer_, bodyBoxes[i], group_);
    stageCore_ = new Core(bodyLayer_);
    stageCore_->setGroup(group_);
    setCore(stageCore_, coreLife[getGame().getMode()]);
    // The first arms swing in with the entry.
    buildArm(0);
    buildArm(1);
    setPhase(&Boss::entry);
}

int Boss::getPhaseNumber() const
{
    if (isDying())
        return 3;
    if (isPhase(&Boss::phase2))
        return 2;
    return isPhase(&Boss::phase1) ? 1 : 0;
}

bool Boss::isCoreInvincible() { return stageCore_ && stageCore_->isInvincibleMode(); }

void Boss::forgetDeadParts()
{
    forget(stageCore_);
    forget(bodyLayer_);
    for (Parts*& p : parts_)
        forget(p);
    for (ArmBase*& a : arms_)
        forget(a);
    for (FloatingTurret*& t : turrets_)
        forget(t);
}

// The newest arm sets the camera range, whatever the other slot still holds. With the body gone
// nothing is built and the wait is not reset.
void Boss::buildArm(int slot)
{
    const auto s = static_cast<std::size_t>(slot);
    if (!bodyLayer_)
        return;
    IGame& game = getGame();
    // With a full life of 900 the limit is 495: at 500 an Arm1 is built, at 490 an Arm2.
    if (getCoreLife() > phase2Life * getMaxLife()) {
        arms_[s] = new Arm1(bodyLayer_, hinges[s], swings[s], group_);
        game.setCameraRange(arm1CameraMax, arm1CameraMin);
    } else {
        arms_[s] = new Arm2(bodyLayer_, hinges[s], swings[s], group_);
        game.setCameraRange(arm2CameraMax, arm2CameraMin);
    }
    armWait_[s] = 0;
}

// An arm whose core is dead counts as missing while it still stands, so the 240 frames include the
// time it takes to break away.
void Boss::maintainArms()
{
    for (int slot = 0; slot < 2; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        if (arms_[s] && !arms_[s]->isDead())
            continue;
        if (++armWait_[s] >= armRebuildFrames)
            buildArm(slot);
    }
}

void Boss::entry()
{
    const int t = getPhaseFrame();
    // The scene sets a range of its own just after it makes the boss: the first arms' range goes
    // over it.
    if (t == 1)
        getGame().setCameraRange(arm1CameraMax, arm1CameraMin);
    if (bodyLayer_) {
        // A quarter sine: quick at first, easing to a stop. At frame 60 s is about 0.707, which
        // puts the body at y 209 on its way from 400 to 130.
        const float s = std::sin(90.0f * degree * static_cast<float>(t) / static_cast<float>(entryFrames));
        bodyLayer_->setPosition(entrance + (home - entrance) * s);
    }
    if (t >= entryFrames) {
        if (stageCore_)
            stageCore_->setInvincibleMode(false);
        setPhase(&Boss::phase1);
    }
}

void Boss::phase1()
{
    maintainArms();
    waves1(getPhaseFrame() % waveCycle);
    if (getCoreLife() < phase2Life * getMaxLife())
        setPhase(&Boss::phase2);
}

void Boss::phase2()
{
    maintainArms();
    const int t = getPhaseFrame();
    fillTurretSlots(t);
    if (t % fallEvery == 0)
        fallingTurret();
    waves2(t);
}

// Cases match exact frames, so a skipped call can lose a wave. Phase frame 100 sends a laser
// fighter from the left; frame 2000 is c 100 of cycle 1 and sends it from the right.
void Boss::waves1(int c)
{
    // Which side the heavy fighters come from turns over with every cycle.
    const bool left = (getPhaseFrame() / waveCycle) % 2 == 0;
    switch (c) {
    // The beams cross the ship's band low in the field; the warm-up gives it time to leave the row.
    case 100:
        heavyFighter(true, left, -150.0f);
        break;
    case 420:
        fighterPair(-150.0f);
        break;
    case 480:
        fighterPair(150.0f);
        break;
    case 760:
        heavyFighter(false, !left, -60.0f);
        break;
    case 1100:
        zabRow(5, 110.0f);
        break;
    case 1400:
        heavyFighter(true, !left, -210.0f);
        break;
    case 1620:
        fighterPair(0.0f);
        break;
    case 1700:
        zabRow(3, 160.0f);
        break;
    default:
        break;
    }
}

// Fighter pairs change columns with every cycle. The heavy fighter comes in each third cycle: at
// frame 720 (cycle 2) from the left, at 1620 (cycle 5) from the right.
void Boss::waves2(int t)
{
    const int cycle = t / phase2Cycle;
    switch (t % phase2Cycle) {
    case 60:
        fighterPair(cycle % 2 == 0 ? -160.0f : 160.0f);
        break;
    case 120:
        if (cycle % 3 == 2)
            heavyFighter(false, cycle % 2 == 0, -80.0f);
        break;
    case 180:
        zabRow(3, 130.0f);
        break;
    default:
        break;
    }
}

// Each slot has its own moment in the 200 frames, so two are never filled at once. Slot 2, emptied
// at frame 310, waits until 500, since 500 % 200 is its offset 100.
void Boss::fillTurretSlots(int t)
{
    for (int i = 0; i < turretSlotCount; ++i) {
        const auto s = static_cast<std::size_t>(i);
        if (turrets_[s] || t % turretEvery != turretSlotOffsets[i])
            continue;
        auto* turret = new FloatingTurret;
        turret->setGroup(group_);
        turret->setPosition(vesk::vector4(turretSlots[i].x, slotEntryY, 0, 1));
        turret->setControler(new FloatingTurret_Wait(turretSlots[i]));
        turrets_[s] = turret;
    }
}

// The turret is not kept in turrets_, so it takes up no slot. A random value of 0.5 for both gives
// x 0 and a stop of 20.
void Boss::fallingTurret()
{
    IGame& game = getGame();
    const float x = -260.0f + 520.0f * game.random();
    const float stop = -40.0f + 120.0f * game.random();
    auto* turret = new FloatingTurret;
    turret->setGroup(group_);
    turret->setPosition(vesk::vector4(x, slotEntryY, 0, 1));
    turret->setControler(new FloatingTurret_Fall(stop));
}

void Boss::heavyFighter(bool laser, bool fromLeft, float y)
{
    auto* f = new HeavyFighter;
    f->setGroup(group_);
    f->setPosition(vesk::vector4(fromLeft ? -sideEntryX : sideEntryX, y, 0, 1));
    f->setDirection(vesk::vector4(fromLeft ? 1.0f : -1.0f, 0, 0, 0));
    if (laser)
        f->setControler(new HeavyFighter_Laser);
    else
        f->setControler(new HeavyFighter_Missiles2);
}

// The right fighter starts at 340 and the left one at 300, so the two enter staggered.
void Boss::fighterPair(float x)
{
    for (float side : {-1.0f, 1.0f}) {
        auto* f = new Fighter;
        f->setGroup(group_);
        f->setPosition(vesk::vector4(x + 30.0f * side, topEntryY + 20.0f * (side + 1.0f), 0, 1));
        f->setDirection(vesk::vector4(0, -1, 0, 0));
        f->setControler(new Fighter_Rush);
    }
}

// Centres the row on x 0: five zabs at a spread of 110 stand at -220, -110, 0, 110 and 220.
void Boss::zabRow(int n, float spread)
{
    for (int i = 0; i < n; ++i) {
        auto* z = new Zab;
        z->setGroup(group_);
        const float x = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * spread;
        z->setPosition(vesk::vector4(x, topEntryY, 0, 1));
        z->setVelocity(vesk::vector4(0, -1.2f, 0, 0));
        z->setControler(new Zab_Rush);
    }
}

// The arms go first through breakQuietly, which marks them broken so that none goes on to its own
// loud break. The core is left out because dying still has to light it and break it.
void Boss::clearUp()
{
    for (ArmBase* a : arms_)
        if (a)
            a->breakQuietly();
    IMessageServer* server = getMessageServer();
    for (const auto& entry : getGame().getObjects()) {
        GameObject* o = entry.second;
        if (o->isKilled() || o->isDestroyed() || o == stageCore_)
            continue;
        if (toEnemy(o))
            server->sendDestroy(nullptr, o, DestroyMessage::QUIET);
    }
}

void Boss::dying(int t)
{
    const float ft = static_cast<float>(t);
    if (stageCore_)
        stageCore_->setGlow(vesk::vector4(0.003f * ft, 0.00125f * ft, 0.0f, 1.0f));
    // The machine shudders as it burns.
    if (bodyLayer_ && t < deathEnd) {
        // The sign flips every two frames, so the sideways steps nearly cancel, while the 0.05
        // upwards keeps adding up. The size is 1 at frame 150 and reaches its cap of 2 at frame
        // 300.
        const float shake = (t % 4 < 2 ? 1.0f : -1.0f) * std::min(ft / 150.0f, 2.0f);
        bodyLayer_->move(vesk::vector4(shake, 0.05f, 0.0f, 0.0f));
    }
    IMessageServer* server = getMessageServer();
    for (int i = 0; i < partCount; ++i)
        if (t == breakFrames[i])
            if (Parts* p = parts_[static_cast<std::size_t>(i)]) {
                spawnExplosions(p->getBox(), p->getMatrix(), 6, 1.5f);
                server->sendDestroy(nullptr, p, DestroyMessage::QUIET);
            }
    if (t == deathEnd) {
        if (stageCore_) {
            // Must come before the Destroy: without it onDestroy would ignore the message and play
            // no impact.
            stageCore_->allowDestruction();
            server->sendDestroy(nullptr, stageCore_, DestroyMessage::NORMAL);
        }
        if (bodyLayer_)
            server->sendKill(this, bodyLayer_);
        server->sendKill(this, this);
    }
}

} // namespace trenzel::stage4
