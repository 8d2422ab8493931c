/*
 * Runs the fight as a chain of phases: setPhase installs entry, phase1, phase2 and phase3 in turn,
 * and each decides from its frame count what to launch and when to hand over. Beside them, arena
 * scrolls the world and lays cells, and dying takes the boss apart on a timetable. The body layer
 * carries the core and both rings, and the rings carry the guards. Parts can die during the fight,
 * so forgetDeadParts nulls their pointers and users test for null.
 */
#include "content/stage3/Boss.h"

#include <algorithm>
#include <cmath>

#include "content/EnemyOperations.h"
#include "content/LargeBlock.h"
#include "content/MediumBlock.h"
#include "content/stage3/BossParts.h"
#include "content/stage3/BossSweeps.h"
#include "content/stage3/Cell.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"
#include "world/Message.h"

namespace trenzel::stage3 {

namespace {

// Takes the pointer by reference, so the member itself becomes null once its object is killed.
template <class T>
void forget(T*& part)
{
    if (part && part->isKilled())
        part = nullptr;
}

template <class T>
void forgetAll(std::vector<T*>& parts)
{
    for (T*& p : parts)
        forget(p);
}

// Blocks come in from the left edge, at a height drawn from the boss's generator, and come to
// rest in the ship's half, to be blasted at the rings.
constexpr float blockEntryX = -440.0f;
constexpr float blockSpread = 200.0f;
constexpr float blockSpeed = 4.0f;
// 1 − the blocks' damping: their speed settles at the scroll's.
constexpr float blockCarry = 0.02f;

} // namespace

// The fixed seed repeats the same draws in each fight. The body layer must exist before the core,
// which takes it as parent, and the core before setCore.
Boss::Boss(int limit) : BossBase(limit), random_(new vesk::Random(randomSeed)), group_(newGroup())
{
    bodyLayer_ = new RotLayer;
    bodyLayer_->setAxis(vesk::vector4(0.0f, 1.0f, 0.0f, 0.0f));
    bodyLayer_->setPosition(entrance);
    stageCore_ = new Core(bodyLayer_);
    stageCore_->setGroup(group_);
    setCore(stageCore_, coreLife[getGame().getMode()]);
    setPhase(&Boss::entry);
}

float Boss::random() { return static_cast<float>(random_->nextReal()); }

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

bool Boss::isGroundCell(int row, int k)
{
    // The pattern repeats every ten rows: rows 0, 10 and 20 are solid at cells 5 and 11, rows 5,
    // 15 and 25 at 4 and 12.
    switch (row % 10) {
    case 0:
        return k == 5 || k == 11;
    case 5:
        return k == 4 || k == 12;
    default:
        return false;
    }
}

std::vector<Boss::Guard*> Boss::getGuards() const
{
    std::vector<Guard*> all;
    for (Guard* g : inner_)
        if (g)
            all.push_back(g);
    for (Guard* g : outer_)
        if (g)
            all.push_back(g);
    return all;
}

vesk::vector4 Boss::corePosition()
{
    if (stageCore_)
        return stageCore_->getPosition();
    return bodyLayer_ ? bodyLayer_->getPosition() : home;
}

bool Boss::isCoreInvincible() { return stageCore_ && stageCore_->isInvincibleMode(); }

void Boss::forgetDeadParts()
{
    forget(stageCore_);
    forget(bodyLayer_);
    forget(innerRing_);
    forget(outerRing_);
    forgetAll(inner_);
    forgetAll(outer_);
    forgetAll(blocks_);
    // Blocks are erased because new ones keep coming and arena uses these pointers untested.
    // Guards leave empty slots instead, so breakGuards can still split a ring by place.
    blocks_.erase(std::remove(blocks_.begin(), blocks_.end(), nullptr), blocks_.end());
}

void Boss::arena()
{
    vesk::vector4 scroll = getScrollVelocity();
    // Closes a hundredth of the gap on each call: from rest the first step gives 0.008, and the
    // speed nears 0.8 without a jump.
    scroll += (arenaScroll - scroll) * scrollEase;
    scroll.w = 0.0f;
    setScrollVelocity(scroll);
    travel_ += vesk::length(scroll);
    // Keeps the remainder so that rows stay 60 apart: 59.5 plus a step of 0.8 makes 60.3, one row
    // is laid and 0.3 stays in travel_. layRow adds that to its height, so the subtraction must
    // come first.
    while (travel_ >= rowSpacing) {
        travel_ -= rowSpacing;
        layRow();
    }
    const int f = getFrame();
    if (f % largeBlockEvery == 0 || f % mediumBlockEvery == 0) {
        // On a frame both intervals divide, such as 2200, only the large block comes.
        MediumBlock* block = f % largeBlockEvery == 0 ? new LargeBlock : new MediumBlock;
        const float y = blockSpread * (2.0f * random() - 1.0f);
        block->setPosition(vesk::vector4(blockEntryX, y, 0.0f, 1.0f));
        block->setVelocity(vesk::vector4(blockSpeed, 0.0f, 0.0f, 0.0f));
        blocks_.push_back(block);
    }
    // Against their damping, so that once their push has died away they rise with the cells and
    // leave the field instead of piling up at its edge.
    const vesk::vector4 carry = scroll * blockCarry;
    for (MediumBlock* b : blocks_)
        getMessageServer()->sendAccel(this, b, carry);
}

void Boss::layRow()
{
    const int row = rows_++;
    // Decided as the row is laid, so rows already on the field when phase 2 begins stay as they
    // are.
    const bool solidRows = isPhase(&Boss::phase2) || isPhase(&Boss::phase3);
    // What the scroll carried past the row's mark this frame puts it that much further on.
    const float y = layY + travel_;
    for (int k = 0; k < CellBase::rowLength; ++k) {
        const vesk::vector4 p(CellBase::cellX(k), y, 0.0f, 1.0f);
        if (solidRows && isGroundCell(row, k))
            new CellGround(p);
        else
            new CellBlock(p);
    }
}

void Boss::buildRings()
{
    innerRing_ = new GuardLayer(bodyLayer_, innerSpin);
    outerRing_ = new GuardLayer2(bodyLayer_, outerSpin);
    // The layers come first because guards take them as parents and turn with them. Guards stand
    // 60 degrees apart here and 36 on the outer ring.
    for (int i = 0; i < innerGuards; ++i)
        inner_.push_back(new Guard(innerRing_, 360.0f * static_cast<float>(i) / innerGuards, innerRadius, stageCore_,
                                   group_, false));
    for (int i = 0; i < outerGuards; ++i)
        outer_.push_back(new Guard(outerRing_, 360.0f * static_cast<float>(i) / outerGuards, outerRadius, stageCore_,
                                   group_, true));
}

void Boss::entry()
{
    const int t = getPhaseFrame();
    if (t <= glideFrames && bodyLayer_) {
        // At frame 90 s is 0.5 and x is 375, halfway from 560 to 190.
        const float s = static_cast<float>(t) / glideFrames;
        bodyLayer_->setPosition(entrance + (home - entrance) * s);
    }
    if (t == glideFrames && bodyLayer_ && stageCore_)
        buildRings();
    if (t >= entryFrames)
        setPhase(&Boss::phase1);
}

void Boss::phase1()
{
    const int t = getPhaseFrame();
    if (t == phase1Open && stageCore_)
        stageCore_->setInvincibleMode(false);
    // 2940 is the cycle's last frame, so the volley after it comes at 3401, where the remainder is
    // 460 again.
    switch (t % phase1Cycle) {
    case 460:
        new ShootPararelLaser1(this, 0);
        break;
    case 920:
        new ShootPararelLaser1(this, 1);
        break;
    case 1470:
        new ShootPararelLaser2(this);
        break;
    case 1930:
        new ShootPararelLaser3(this, 0);
        break;
    case 2390:
        new ShootPararelLaser3(this, 1);
        break;
    case 2940:
        new ShootPararelLaser4(this);
        break;
    default:
        break;
    }
    // With a maximum of 2400, the turn comes below 840. The core is shielded first so that it
    // can't be hurt while phase2 tilts the body; phase3 lifts the shield.
    if (getCoreLife() < phase2Life * getMaxLife()) {
        if (stageCore_)
            stageCore_->setInvincibleMode(true);
        setPhase(&Boss::phase2);
    }
}

void Boss::phase2()
{
    const int t = getPhaseFrame();
    // Set before the hand-over, so the body reaches the full 55 degrees; frame 120 gives 27.5.
    if (bodyLayer_)
        bodyLayer_->setRotate(tilt * static_cast<float>(t) / phase2Frames);
    if (t >= phase2Frames)
        setPhase(&Boss::phase3);
}

void Boss::phase3()
{
    const int t = getPhaseFrame();
    if (t == phase3Open && stageCore_)
        stageCore_->setInvincibleMode(false);
    switch (t % phase3Cycle) {
    case 250:
        new ShootPararelLaser11(this, 3, 50.0f);
        break;
    case 470:
        new ShootPararelLaser11(this, 6, 50.0f);
        break;
    case 690:
        new ShootPararelLaser11(this, 9, 50.0f);
        break;
    case 1190:
        new ShootPararelLaser12(this);
        break;
    case 1990:
    case 2350:
        // The counter rises twice a cycle, so 1990 gets 0 and 2350 gets 1 each time round.
        new ShootPararelLaser13(this, sweeps13_++ % 2);
        break;
    default:
        break;
    }
}

void Boss::clearUp()
{
    IMessageServer* server = getMessageServer();
    for (const auto& entry : getGame().getObjects()) {
        GameObject* o = entry.second;
        // The core and guards are spared because dying breaks them up later on its own timetable.
        if (o->isKilled() || o->isDestroyed() || o == stageCore_ || dynamic_cast<Guard*>(o))
            continue;
        if (toEnemy(o) || toGround(o))
            server->sendDestroy(nullptr, o, DestroyMessage::QUIET);
    }
}

// Takes slots from `from` up to but not including `to`, stopping at the vector's end. Empty slots
// are skipped.
void Boss::breakGuards(std::vector<Guard*>& guards, std::size_t from, std::size_t to)
{
    IMessageServer* server = getMessageServer();
    for (std::size_t i = from; i < to && i < guards.size(); ++i)
        if (Guard* g = guards[i]) {
            spawnExplosions(g->getBox(), g->getMatrix(), 3, 1.5f);
            server->sendDestroy(nullptr, g, DestroyMessage::QUIET);
        }
}

void Boss::dying(int t)
{
    const float ft = static_cast<float>(t);
    if (stageCore_)
        stageCore_->setGlow(vesk::vector4(0.003f * ft, 0.00125f * ft, 0.0f, 1.0f));
    // The rings spin up as it burns.
    if (innerRing_)
        innerRing_->setRotateSpeed(innerRing_->getRotateSpeed() * 1.01f);
    // Multiplying keeps each ring's direction; a hundred steps make it about 2.7 times as fast.
    if (outerRing_)
        outerRing_->setRotateSpeed(outerRing_->getRotateSpeed() * 1.01f);
    IMessageServer* server = getMessageServer();
    // The outer ring goes first, slots 0 to 4 at 240 and 5 to 9 at 280. Each layer is killed only
    // after its second half of guards has been sent off.
    switch (t) {
    case 240:
        breakGuards(outer_, 0, outer_.size() / 2);
        break;
    case 280:
        breakGuards(outer_, outer_.size() / 2, outer_.size());
        if (outerRing_)
            server->sendKill(this, outerRing_);
        break;
    case 320:
        breakGuards(inner_, 0, inner_.size() / 2);
        break;
    case 360:
        breakGuards(inner_, inner_.size() / 2, inner_.size());
        if (innerRing_)
            server->sendKill(this, innerRing_);
        break;
    case deathEnd:
        // allowDestruction has to precede the message, since Core::onDestroy drops it while
        // destructible_ is false.
        if (stageCore_) {
            spawnExplosions(stageCore_->getBox(), stageCore_->getMatrix(), 8, 2.0f);
            stageCore_->allowDestruction();
            server->sendDestroy(nullptr, stageCore_, DestroyMessage::QUIET);
        }
        if (bodyLayer_)
            server->sendDestroy(nullptr, bodyLayer_, DestroyMessage::QUIET);
        server->sendKill(this, this);
        break;
    default:
        break;
    }
}

} // namespace trenzel::stage3
