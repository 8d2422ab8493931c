#include "content/stage2/Boss.h"

#include <algorithm>
#include <cmath>

#include "content/EnemyOperations.h"
#include "content/Fighter.h"
#include "content/HeavyFighter.h"
#include "content/Mine.h"
#include "content/stage2/BossCore.h"
#include "content/stage2/BoundBurstMine.h"
#include "content/stage2/Burst.h"
#include "content/stage2/Fighter_Turn.h"
#include "content/stage2/HeavyFighter_Run.h"
#include "content/stage2/LGround.h"
#include "player/WeaponRules.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Message.h"
#include "world/NearestPlayer.h"

namespace trenzel::stage2 {

namespace {

constexpr double degree = 3.14159265358979323846 / 180.0;

template <class T>
void forget(T*& part)
{
    if (part && part->isKilled())
        part = nullptr;
}

// Wave 1's fighters come in two at a time, one behind the other, in the lane the last heavy
// fighter left free, and turn out towards its blocks; the heavy fighters' lanes take turns.
const vesk::vector4 fighterEntry(450.0f, 35.0f, 0.0f, 1.0f);
constexpr float fighterSpacing = 60.0f;
constexpr float fighterSpeed = 3.0f;
constexpr float heavyLane = 62.0f;
// Wave 2: the bursts from the right edge, and the bent ones from the core in fans of three.
constexpr float edgeBurstSpeed = 9.0f;
constexpr float fanBurstSpeed = 2.5f;
constexpr float fanSpread = 40.0f;
const int fanFrames[] = {60, 180, 330, 480, 630, 780};
// Phase 3: mines leave from in front of the ring, at the ship, turned up to this much aside.
constexpr float mineSpread = 35.0f;
const vesk::vector4 mineExit(-100.0f, 0.0f, 0.0f, 0.0f);

vesk::vector4 turned(const vesk::vector4& v, float degrees)
{
    const double r = static_cast<double>(degrees) * degree;
    const float c = static_cast<float>(std::cos(r));
    const float s = static_cast<float>(std::sin(r));
    return vesk::vector4(v.x * c - v.y * s, v.x * s + v.y * c, 0.0f, 0.0f);
}

vesk::vector4 towardShip(const vesk::vector4& from)
{
    vesk::vector4 to = nearestPlayerPosition(from) - from;
    to.z = 0.0f;
    to.w = 0.0f;
    return vesk::length(to) > 0.0f ? vesk::normalise(to) : vesk::vector4(-1.0f, 0.0f, 0.0f, 0.0f);
}

} // namespace

Boss::Boss(int limit) : BossBase(limit), group_(newGroup())
{
    bodyLayer_ = new Layer;
    bodyLayer_->setPosition(entrance);
    coreLayer_ = new RotLayer;
    coreLayer_->setParent(bodyLayer_);
    coreLayer_->setRotateSpeed(0.3f);
    ringLayer_ = new RotLayer;
    ringLayer_->setParent(bodyLayer_);
    ringLayer_->setRotateSpeed(-0.6f);
    stageCore_ = new Core;
    stageCore_->setParent(coreLayer_);
    stageCore_->setPosition(vesk::vector4(0, 0, 0, 1));
    stageCore_->setGroup(group_);
    setCore(stageCore_, coreLife[getGame().getMode()]);
    for (int i = 0; i < partCount; ++i)
        parts_[static_cast<std::size_t>(i)] =
            new CoreParts(ringLayer_, 360.0f * static_cast<float>(i) / partCount, stageCore_, group_);
    setPhase(&Boss::entry);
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

void Boss::forgetDeadParts()
{
    forget(stageCore_);
    forget(bodyLayer_);
    forget(coreLayer_);
    forget(ringLayer_);
    for (CoreParts*& p : parts_)
        forget(p);
}

vesk::vector4 Boss::corePosition()
{
    if (stageCore_)
        return stageCore_->getPosition();
    return bodyLayer_ ? bodyLayer_->getPosition() : home;
}

void Boss::moveBody(const vesk::vector4& p)
{
    if (bodyLayer_)
        bodyLayer_->setPosition(vesk::vector4(p.x, p.y, p.z, 1.0f));
}

void Boss::arena()
{
    vesk::vector4 scroll = getScrollVelocity();
    scroll.x = std::max(scroll.x - scrollStep, topScroll);
    scroll.z = 0.0f;
    setScrollVelocity(scroll);
    accumulator_ += scroll.x;
    if (accumulator_ < -sectionLength) {
        accumulator_ += sectionLength;
        laySection(accumulator_ + layAhead);
    }
}

void Boss::laySection(float x)
{
    ++sections_;
    for (int half = 0; half < 2; ++half) {
        const bool upper = half == 0;
        auto* piece = new LGround(x, upper);
        // Upper blocks start out of the roof, lower ones out of the floor.
        const float vy = upper ? -VBoundBlock::bounceSpeed : VBoundBlock::bounceSpeed;
        for (int k = 0; k < blocksPerPiece; ++k)
            new VBoundBlock(piece, blockSpacing * (static_cast<float>(k) - 1.0f), vy);
    }
}

void Boss::entry()
{
    const int t = getPhaseFrame();
    if (t >= 180 && t <= 480) {
        const float s = static_cast<float>(std::sin(90.0 * degree * static_cast<double>(t - 180) / 300.0));
        moveBody(entrance + (home - entrance) * s);
    }
    if (t == 480) {
        setPhase(&Boss::phase1);
        wave_ = 1;
        waveFrame_ = 0;
        if (stageCore_)
            stageCore_->setInvincibleMode(false);
    }
}

void Boss::fighterPair()
{
    // The last heavy fighter took the upper lane when the count is odd.
    const bool upper = heavyCount_ % 2 == 0;
    for (int k = 0; k < 2; ++k) {
        auto* f = new Fighter;
        const float x = fighterEntry.x + fighterSpacing * static_cast<float>(k);
        f->setPosition(vesk::vector4(x, upper ? fighterEntry.y : -fighterEntry.y, 0.0f, 1.0f));
        f->setDirection(vesk::vector4(-1.0f, 0.0f, 0.0f, 0.0f));
        f->setControler(new Fighter_Turn(fighterSpeed, false, upper));
        // They fly in past the ring; the boss's own do not break on it.
        f->setGroup(group_);
    }
}

void Boss::heavyFighter()
{
    // The lanes take turns, so one of them is always free.
    const float lane = heavyCount_++ % 2 == 0 ? heavyLane : -heavyLane;
    auto* f = new HeavyFighter;
    // It comes out from behind the boss; the boss's own do not break on it.
    f->setGroup(group_);
    f->setControler(new HeavyFighter_Run(lane));
}

void Boss::burstAtShip(const vesk::vector4& from, float speed, bool second)
{
    const vesk::vector4 d = towardShip(from);
    if (!second) {
        new Burst(from, d, speed);
        return;
    }
    for (int k = -1; k <= 1; ++k)
        new Burst2(from, turned(d, fanSpread * static_cast<float>(k)), speed);
}

void Boss::phase1()
{
    const int c = ++waveFrame_;
    if (wave_ == 1) {
        if (c % 300 == 60 && c <= 960)
            heavyFighter();
        if (c % 300 == 90 && c <= 990)
            fighterPair();
        if (c >= wave1End) {
            wave_ = 2;
            waveFrame_ = 0;
        }
    } else {
        if (c % 90 == 0 && c < 1100) {
            IGame& game = getGame();
            const float u = game.random();
            const float u1 = game.random();
            burstAtShip(vesk::vector4(450.0f + 30.0f * (2.0f * u - 1.0f), 70.0f * (2.0f * u1 - 1.0f), 0.0f, 1.0f),
                        edgeBurstSpeed, false);
        }
        if (std::find(std::begin(fanFrames), std::end(fanFrames), c) != std::end(fanFrames))
            burstAtShip(corePosition(), fanBurstSpeed, true);
        if (c >= wave2End) {
            wave_ = 1;
            waveFrame_ = 0;
        }
    }
    if (getCoreLife() < phase2Life * getMaxLife()) {
        if (stageCore_)
            stageCore_->setInvincibleMode(true);
        swingFrom_ = bodyLayer_ ? bodyLayer_->getRelativePosition() : home;
        setPhase(&Boss::phase2);
    }
}

void Boss::phase2()
{
    // Back to the right and forward again to the new place, with a dip and a rise on the way
    // (kept clear of the blocks), the ring spinning up meanwhile.
    const int t = getPhaseFrame();
    const float e = easeIn(static_cast<float>(t) / phase2Frames);
    const double arc = 180.0 * degree * static_cast<double>(e);
    const float back = 90.0f * static_cast<float>(std::sin(arc));
    const float dip = 25.0f * static_cast<float>(std::sin(2.0 * arc));
    moveBody(swingFrom_ + (swingTo - swingFrom_) * e + vesk::vector4(back, -dip, 0.0f, 0.0f));
    if (ringLayer_)
        ringLayer_->setRotateSpeed(ringLayer_->getRotateSpeed() + (-2.0f - ringLayer_->getRotateSpeed()) * 0.02f);
    if (t >= phase2Frames) {
        if (stageCore_)
            stageCore_->setInvincibleMode(false);
        setPhase(&Boss::phase3);
    }
}

void Boss::phase3()
{
    const int t = getPhaseFrame();
    // A slow bob, so the mines leave from different heights.
    const float bob = 25.0f * static_cast<float>(std::sin(0.5 * degree * static_cast<double>(t)));
    moveBody(swingTo + vesk::vector4(0.0f, bob, 0.0f, 0.0f));
    const vesk::vector4 from = corePosition() + mineExit;
    if (t % 180 == 120) {
        const float aside = mineSpread * (2.0f * getGame().random() - 1.0f);
        auto* mine = new BoundBurstMine(from, turned(towardShip(from), aside));
        mine->setGroup(group_);
    }
    if (t % 360 == 330) {
        auto* mine = new Mine;
        mine->setPosition(vesk::vector4(from.x, from.y, 0.0f, 1.0f));
        mine->setGroup(group_);
    }
}

void Boss::clearUp()
{
    IMessageServer* server = getMessageServer();
    for (const auto& entry : getGame().getObjects()) {
        GameObject* o = entry.second;
        if (o->isKilled() || o->isDestroyed() || o == stageCore_ || dynamic_cast<CoreParts*>(o))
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
    // The ring spins up and the body shakes and sinks as it burns.
    if (ringLayer_)
        ringLayer_->setRotateSpeed(ringLayer_->getRotateSpeed() * 1.01f);
    if (bodyLayer_) {
        const float shake = (t % 4 < 2 ? 1.0f : -1.0f) * std::min(ft / 100.0f, 3.0f);
        bodyLayer_->move(vesk::vector4(0.15f, -0.12f + shake * 0.5f, 0.0f, 0.0f));
    }
    // One ring part after another bursts into flame.
    if (t % 25 == 0)
        if (CoreParts* p = parts_[static_cast<std::size_t>((t / 25) % partCount)])
            spawnExplosions(p->getBox(), p->getMatrix(), 2, 1.5f);
    if (t == deathEnd) {
        IMessageServer* server = getMessageServer();
        for (CoreParts* p : parts_)
            if (p)
                server->sendDestroy(nullptr, p, DestroyMessage::QUIET);
        if (stageCore_) {
            stageCore_->allowDestruction();
            server->sendDestroy(nullptr, stageCore_, DestroyMessage::NORMAL);
        }
        if (ringLayer_)
            server->sendKill(this, ringLayer_);
        if (coreLayer_)
            server->sendKill(this, coreLayer_);
        if (bodyLayer_)
            server->sendKill(this, bodyLayer_);
        server->sendKill(this, this);
    }
}

} // namespace trenzel::stage2
