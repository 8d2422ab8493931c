/*
 * Runs the first stage's boss through an entry, three fighting phases and a timed death. The body
 * layer carries the core layer, with the core and two generators, and the arm layer, with two
 * mirrored halves. In phases 1 and 3 the core can be hurt only in a window that opens once both
 * generator targets are gone; each phase change shuts it and renews the targets. The parts are
 * held by raw pointers that are cleared when a part is killed, so the steps test them for null
 * before use.
 */
#include "content/stage1/Boss.h"

#include <algorithm>

#include "content/Effects.h"
#include "content/EnemyOperations.h"
#include "content/Fighter.h"
#include "content/LargeBlock.h"
#include "content/MediumBlock.h"
#include "content/stage1/BossArm.h"
#include "content/stage1/BossBlade.h"
#include "content/stage1/BossCore.h"
#include "content/stage1/BossGenerator.h"
#include "content/stage1/BossWall.h"
#include "content/stage1/BoundLaser.h"
#include "content/stage1/Fighter_Turn.h"
#include "player/WeaponRules.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Layer.h"
#include "world/Message.h"

namespace trenzel::stage1 {

namespace {

// Where the parts stand: the generators on the core layer; per arm half (upper; the lower is
// mirrored) the three arm pieces' centres and half sizes, and the five blade generators.
const vesk::vector4 generatorPlaces[2] = {{-130, 0, 0, 1}, {130, 0, 0, 1}};
struct ArmPiece {
    vesk::vector4 centre;
    vesk::vector4 halfSize;
};
const ArmPiece armPieces[3] = {
    {{-250, 45, 0, 1}, {600, 45, 35, 0}},  // the jaw, out past the left edge of the field
    {{300, 120, 0, 1}, {70, 120, 45, 0}},  // the shoulder at the body
    {{220, -20, 0, 1}, {40, 20, 30, 0}},   // a tooth before the shoulder
};
const float bladeX[5] = {-200, -100, 0, 100, 200};

const vesk::Box blockBound(vesk::vector4(1000, 1000, 1000, 1), vesk::vector4(-1000, -1000, -1000, 1));
const vesk::Box flierBound(vesk::vector4(1500, 1000, 1000, 1), vesk::vector4(-600, -1000, -1000, 1));

bool isLive(GameObject* o) { return o && !o->isKilled(); }

// Takes the pointer by reference, so the boss's own field is cleared and not a copy.
template <class T>
void forget(T*& part)
{
    if (part && part->isKilled())
        part = nullptr;
}

} // namespace

// The two early returns also guard the division: if frame1 is not after frame0, one of them
// catches any frame, so the span below is always positive.
float Boss::OpeningCurve::at(int frame) const
{
    if (frame <= frame0)
        return opening0;
    if (frame >= frame1)
        return opening1;
    const float s = static_cast<float>(frame - frame0) / static_cast<float>(frame1 - frame0);
    return opening0 + (opening1 - opening0) * easeIn(s);
}

Boss::Boss(int limit) : BossBase(limit), group_(newGroup())
{
    bodyLayer_ = new Layer;
    bodyLayer_->setPosition(entrance);
    coreLayer_ = new RotLayer;
    coreLayer_->setParent(bodyLayer_);
    armLayer_ = new ArmLayer(bodyLayer_, opening_);
    for (int half = 0; half < 2; ++half) {
        // The lower half negates only the y of the centre: the jaw at y 45 gets a twin at −45.
        // Indices 0 to 2 are the upper jaw, shoulder and tooth, 3 to 5 the lower ones; dying()
        // relies on this order.
        const float s = half == 0 ? 1.0f : -1.0f;
        for (int k = 0; k < 3; ++k) {
            const ArmPiece& piece = armPieces[k];
            const vesk::vector4 centre(piece.centre.x, s * piece.centre.y, 0, 1);
            arms_[static_cast<std::size_t>(half * 3 + k)] = new Arm(armLayer_->getHalf(half), centre, piece.halfSize, group_);
        }
    }
    stageCore_ = new Core;
    stageCore_->setParent(coreLayer_);
    stageCore_->setGroup(group_);
    setCore(stageCore_, coreLife[getGame().getMode()]);
    for (int i = 0; i < 2; ++i)
        generators_[static_cast<std::size_t>(i)] = new Generator(coreLayer_, generatorPlaces[i]);
    setPartEmission(emission_);
    // This needs the core and both generators in place, as it locks the one and renews the targets
    // of the others.
    closeGenerators(740);
    setPhase(&Boss::entry);
}

// Null means the generator is gone or its target is killed or destroyed, even if the object still
// exists. openWindow() and fireBoundLaser() both take null as a generator that is out of action.
Boss::GeneratorCollision* Boss::getTarget(int i) const
{
    Generator* g = generators_[static_cast<std::size_t>(i)];
    if (!isLive(g))
        return nullptr;
    GeneratorCollision* target = g->getTarget();
    return isLive(target) && !target->isDestroyed() ? target : nullptr;
}

int Boss::getPhaseNumber() const
{
    if (isDying())
        return 4;
    if (isPhase(&Boss::phase3))
        return 3;
    if (isPhase(&Boss::phase2))
        return 2;
    return isPhase(&Boss::phase1) ? 1 : 0;
}

bool Boss::isCoreInvincible() { return stageCore_ && stageCore_->isInvincibleMode(); }

bool Boss::isClockRunning()
{
    // Only generator 0 is asked, since closeGenerators() closes both together. With its target
    // gone the clock runs.
    GeneratorCollision* first = getTarget(0);
    return !(first && first->isClosed());
}

// Without this the null tests in the phases would let killed parts through.
void Boss::forgetDeadParts()
{
    if (stageCore_ && stageCore_->isKilled())
        stageCore_ = nullptr;
    forget(bodyLayer_);
    forget(coreLayer_);
    forget(armLayer_);
    for (Generator*& g : generators_)
        forget(g);
    for (Arm*& a : arms_)
        forget(a);
    for (BladeGenerator*& b : blades_)
        forget(b);
}

// Starts a phase's defence afresh: the core is locked, an open window is cancelled and both
// targets are renewed, even those still alive. The group is set after the renewal so that the
// target now in place carries it.
void Boss::closeGenerators(int n)
{
    if (stageCore_)
        stageCore_->setInvincibleMode(true);
    window_ = 0;
    for (Generator* g : generators_)
        if (g) {
            g->renewTarget();
            g->getTarget()->setGroup(group_);
            g->close(n);
        }
}

// Counts an open window down, or opens one when both targets are gone. The core is unlocked for
// openFrames calls; the call that brings the count to 0 locks it and renews the missing targets,
// so both must be shot again.
void Boss::openWindow()
{
    if (window_ > 0) {
        if (--window_ == 0) {
            for (Generator* g : generators_)
                if (g && !getTarget(g == generators_[0] ? 0 : 1)) {
                    g->renewTarget();
                    g->getTarget()->setGroup(group_);
                }
            if (stageCore_)
                stageCore_->setInvincibleMode(true);
        }
    } else if (!getTarget(0) && !getTarget(1)) {
        window_ = openFrames;
        if (stageCore_)
            stageCore_->setInvincibleMode(false);
    }
}

void Boss::blockRule(int period, bool large)
{
    // The boss's whole frame count is used, not the phase's, so the rhythm does not restart when a
    // phase does.
    if (getFrame() % period != 0)
        return;
    IGame& game = getGame();
    const bool isLarge = large && blockCount_ % 5 == 0;
    ++blockCount_;
    // The draws go into named values one by one because C++ leaves the order of evaluating
    // arguments open, and a seeded game must use its random numbers in a fixed order.
    const float u = game.random();
    const float u1 = game.random();
    const float spread = isPhase(&Boss::phase1) ? 50.0f : 40.0f;
    const vesk::vector4 at(spread * u - 600.0f, 50.0f * u1, 0.0f, 1.0f);
    const float u2 = game.random();
    const float u3 = game.random();
    // With draws from 0 to 1, x runs from −0.5 to 1.5 and y from −1 to 1. A block may start
    // leftwards, but its acceleration carries it to the right.
    vesk::vector4 velocity(2.0f * u2 - 1.0f + 0.5f, 2.0f * u3 - 1.0f, 0.0f, 0.0f);
    MediumBlock* block = nullptr;
    if (isLarge) {
        block = new LargeBlock;
        velocity *= 0.8f;
        block->setAcceleration(vesk::vector4(0.012f, 0, 0, 0));
    } else {
        block = new MediumBlock;
        block->setAcceleration(vesk::vector4(0.02f, 0, 0, 0));
    }
    block->setBound(blockBound);
    block->setPosition(at);
    block->setVelocity(velocity);
}

void Boss::fireBoundLaser()
{
    // The count rises even when nothing fires, so the aim keeps turning by 8° a call: call 3 from
    // generator 1 points 24° round from +x in the core layer, which is then turned into the world.
    const int k = shotCount_++;
    int from = -1;
    if (k % 2 == 0 && getTarget(0))
        from = 0;
    else if (getTarget(1))
        from = 1;
    if (from < 0 || !coreLayer_)
        return;
    Generator* g = generators_[static_cast<std::size_t>(from)];
    const vesk::vector4 base(from == 0 ? -1.0f : 1.0f, 0.0f, 0.0f, 0.0f);
    const vesk::vector4 turned = rotateAbout(base, 8.0f * static_cast<float>(k), vesk::vector4(0, 0, 1, 0));
    new BoundLaser(g->getPosition(), vesk::transformDirection(coreLayer_->getMatrix(), turned), getTarget(from));
}

void Boss::spawnFighter()
{
    const int pf = getPhaseFrame();
    // The start corner changes every 600 frames and the path type every 2400, so each type gets
    // all four corners. At phase frame 1300, q is 2: the fighter starts at (450, −120) and faces
    // left.
    const int q = (pf / 600) % 4;
    const bool mirrorX = q == 1 || q == 3;
    const bool mirrorY = q >= 2;
    auto* f = new Fighter;
    f->setBound(flierBound);
    f->setPosition(vesk::vector4(mirrorX ? -450.0f : 450.0f, mirrorY ? -120.0f : 120.0f, 0, 1));
    f->setDirection(vesk::vector4(mirrorX ? 1.0f : -1.0f, 0, 0, 0));
    // Units a frame, in bends as on the straights.
    constexpr float pathSpeed = 2.0f;
    if ((pf / 2400) % 2 == 0)
        f->setControler(new Fighter_Turn(pathSpeed, mirrorX, mirrorY));
    else
        f->setControler(new Fighter_Cross(pathSpeed, mirrorX, mirrorY));
}

void Boss::setOpening(float opening)
{
    // Kept even when the arm layer is gone, because phases 2 and 3 ease from this value.
    opening_ = opening;
    if (armLayer_)
        armLayer_->setOpening(opening);
}

void Boss::setPartEmission(const vesk::vector4& rgba)
{
    emission_ = rgba;
    for (Arm* a : arms_)
        if (a)
            a->setEmission(rgba);
}

void Boss::stepBars()
{
    for (int i = 0; i < 2; ++i) {
        GeneratorCollision* target = getTarget(i);
        generatorBars_[static_cast<std::size_t>(i)].step(target && target->isFlashing(), target && target->isClosed());
    }
}

void Boss::onUpdate(UpdateMessage* message)
{
    BossBase::onUpdate(message);
    // Stepped after the base update, so the bars show the targets as that update left them.
    stepBars();
}

void Boss::entry()
{
    // Each frame covers 1% of the distance left, so after 500 frames about 0.7% of it remains.
    if (bodyLayer_)
        bodyLayer_->setPosition(bodyLayer_->getRelativePosition() + (home - bodyLayer_->getRelativePosition()) * 0.01f);
    setOpening(curve_.at(getFrame()));
    if (getPhaseFrame() == 500) {
        // The new curve starts from the present opening, so the arms do not jump as they ease to
        // 250 over 240 frames.
        curve_ = OpeningCurve{getFrame(), opening_, getFrame() + 240, 250.0f};
        setPhase(&Boss::phase1);
        closeGenerators(180);
    }
}

void Boss::phase1()
{
    blockRule(180, false);
    openWindow();
    if (coreLayer_)
        coreLayer_->setRotateSpeed(coreLayer_->getRotateSpeed() + (0.04f - coreLayer_->getRotateSpeed()) * 0.001f);
    setOpening(curve_.at(getFrame()));
    const int pf = getPhaseFrame();
    if (pf % 50 == 0)
        fireBoundLaser();
    // From phase frame 600 on, each 600 frames bring eight fighters, as at 600 to 950, and then a
    // pause.
    if (pf % 600 < 400 && pf % 50 == 0)
        spawnFighter();
    if (getCoreLife() <= phase2Life * getMaxLife()) {
        setPartEmission(vesk::vector4(0.5f, 0.5f, 1.0f, 1.0f));
        closeGenerators(240);
        setPhase(&Boss::phase2);
        // A count of 0 makes the first block of phase 2 a large one, and then every fifth.
        blockCount_ = 0;
    }
}

void Boss::phase2()
{
    // Blades are made once, on the phase's first frame. Even k goes on the upper half facing down,
    // odd k on the lower facing up: k = 1 stands at x −100 and faces up.
    if (getPhaseFrame() == 1 && armLayer_)
        for (int k = 0; k < 5; ++k) {
            const bool upper = k % 2 == 0;
            ChildLayer* half = armLayer_->getHalf(upper ? 0 : 1);
            if (half)
                blades_[static_cast<std::size_t>(k)] = new BladeGenerator(
                    half, vesk::vector4(bladeX[k], 0, 0, 1), vesk::vector4(0, upper ? -1.0f : 1.0f, 0, 0));
        }
    blockRule(160, true);
    // openWindow() is not called in this phase, so the core stays locked throughout. The arms
    // close by 2% of the gap a frame: from 250, 180 frames bring them to about 191.6.
    setOpening(opening_ + (190.0f - opening_) * 0.02f);
    if (getPhaseFrame() >= 180) {
        setPhase(&Boss::phase3);
        closeGenerators(120);
    }
}

void Boss::phase3()
{
    blockRule(180, true);
    openWindow();
    // The speed eases to a negative value, so the core layer slows, stops and turns the other way.
    if (coreLayer_)
        coreLayer_->setRotateSpeed(coreLayer_->getRotateSpeed() + (-0.06f - coreLayer_->getRotateSpeed()) * 0.004f);
    setOpening(opening_ + (190.0f - opening_) * 0.02f);
    if (getPhaseFrame() % 240 == 0 && coreLayer_) {
        // The first wall faces down, the next up, and so on, in the frame of the turning core
        // layer.
        const float down = wallCount_++ % 2 == 0 ? -1.0f : 1.0f;
        new Wall(coreLayer_, vesk::vector4(0, down, 0, 0), group_);
    }
}

void Boss::clearUp()
{
    IMessageServer* server = getMessageServer();
    for (BladeGenerator* b : blades_)
        if (b)
            server->sendDestroy(nullptr, b, DestroyMessage::NORMAL);
    for (const auto& entry : getGame().getObjects()) {
        GameObject* o = entry.second;
        // The core and arms are spared because dying() breaks them on its own timetable, and
        // objects already destroyed get no second message.
        if (o->isKilled() || o->isDestroyed() || o == stageCore_ || dynamic_cast<Arm*>(o))
            continue;
        if (toEnemy(o) || toGround(o))
            server->sendDestroy(nullptr, o, DestroyMessage::QUIET);
    }
}

void Boss::breakUp(GameObject* part)
{
    if (!part)
        return;
    getMessageServer()->sendDestroy(nullptr, part, DestroyMessage::QUIET);
}

void Boss::dying(int t)
{
    const float ft = static_cast<float>(t);
    // The glow grows with t: (0.3, 0.125, 0) at 100, with red passing 1 after frame 333.
    const vesk::vector4 glow(0.003f * ft, 0.00125f * ft, 0.0f, 1.0f);
    if (stageCore_)
        stageCore_->setGlow(glow);
    for (Arm* a : arms_)
        if (a) {
            a->setEmission(glow);
            spawnExplosions(a->getBox(), a->getMatrix(), 1, 1.5f);
        }
    if (coreLayer_)
        coreLayer_->setRotateSpeed(coreLayer_->getRotateSpeed() * 0.99f);
    if (bodyLayer_)
        bodyLayer_->move(vesk::vector4(0.2f, -0.15f, -0.2f, 0.0f));
    // The arms go in pairs, upper before lower: jaws, shoulders, teeth. The layer halves that
    // carry them follow only with the last piece.
    switch (t) {
    case 250:
        breakUp(arms_[0]);
        break;
    case 300:
        breakUp(generators_[0]);
        breakUp(generators_[1]);
        breakUp(arms_[3]);
        break;
    case 340:
        breakUp(arms_[1]);
        break;
    case 370:
        breakUp(arms_[4]);
        break;
    case 390:
        breakUp(arms_[2]);
        break;
    case 400:
        breakUp(arms_[5]);
        if (armLayer_) {
            breakUp(armLayer_->getHalf(0));
            breakUp(armLayer_->getHalf(1));
        }
        break;
    case 430:
        if (stageCore_) {
            // Leave to break comes before the Destroy message, and the boss kills itself last,
            // when its parts have been dealt with.
            stageCore_->allowDestruction();
            getMessageServer()->sendDestroy(nullptr, stageCore_, DestroyMessage::QUIET);
        }
        breakUp(coreLayer_);
        getMessageServer()->sendKill(this, this);
        break;
    default:
        break;
    }
}

} // namespace trenzel::stage1
