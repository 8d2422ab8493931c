#include "content/stage5/Boss.h"

#include <algorithm>
#include <cmath>

#include "content/EnemyOperations.h"
#include "content/Egg.h"
#include "content/Fighter.h"
#include "content/FighterControlers.h"
#include "content/LargeBlock.h"
#include "content/LaserTurret.h"
#include "content/MediumBlock.h"
#include "content/MoveGround.h"
#include "content/Shell.h"
#include "content/StageBase.h"
#include "content/WeakIterator.h"
#include "content/Zab.h"
#include "content/stage5/BossParts.h"
#include "content/stage5/LaserBar.h"
#include "content/stage5/Pendulum.h"
#include "player/RedRayBit.h"
#include "render/Stage5Background.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"
#include "world/Message.h"
#include "world/NearestPlayer.h"

namespace trenzel::stage5 {

namespace {

constexpr double degree = 3.14159265358979323846 / 180.0;

template <class T>
void forget(T*& part)
{
    if (part && part->isKilled())
        part = nullptr;
}

template <class T>
void forgetAll(std::vector<T*>& parts)
{
    parts.erase(std::remove_if(parts.begin(), parts.end(), [](T* p) { return p->isKilled(); }), parts.end());
}

// Six pendulums, top and bottom in turn, across the ship's side of the field. The leftmost column
// (x < −260) is never swept, and the nearest to the core needs one good blast to reach it.
const Pendulum::Swing swings[] = {
    {-170.0f, true, 16.0f, 300, 0.0f},  {-105.0f, false, 18.0f, 260, 120.0f}, {-40.0f, true, 20.0f, 340, 240.0f},
    {25.0f, false, 18.0f, 280, 60.0f}, {90.0f, true, 16.0f, 320, 180.0f},   {155.0f, false, 14.0f, 300, 300.0f},
};

// The armour ring's gap faces the ship: the blocks stand every 30° but for the three in front.
constexpr float partStep = 30.0f;
constexpr float gapHalf = 40.0f;

// Blocks come in from the right edge above and below the boss and drift past it at this speed.
constexpr float blockEntryX = 430.0f;
constexpr float blockDrift = 2.2f;
constexpr float blockLeaveX = -460.0f;

// Pistons of moving ground slam in from the top or bottom edge and stop about a third of the
// way in; walls sweep half of the field from the right.
const vesk::vector4 pistonHalf(28.0f, 70.0f, 28.0f, 0.0f);
constexpr float pistonStartY = 365.0f;
constexpr float pistonPush = 3.2f;
constexpr int pistonBack = 190;
constexpr int pistonLife = 260;
const vesk::vector4 wallHalf(35.0f, 115.0f, 35.0f, 0.0f);
constexpr float wallStartX = 470.0f;
constexpr float wallY = 150.0f;
constexpr float wallPush = 13.0f;
constexpr int wallBack = 240;
constexpr int wallLife = 420;

// The iterators come in from the right, one above and one below.
const vesk::vector4 iteratorEntry[2] = {vesk::vector4(500.0f, 220.0f, 0.0f, 1.0f),
                                        vesk::vector4(500.0f, -220.0f, 0.0f, 1.0f)};

vesk::vector4 towardShip(const vesk::vector4& from)
{
    vesk::vector4 to = nearestPlayerPosition(from) - from;
    to.z = 0.0f;
    to.w = 0.0f;
    return vesk::length(to) > 0.0f ? vesk::normalise(to) : vesk::vector4(-1.0f, 0.0f, 0.0f, 0.0f);
}

} // namespace

const vesk::vector4 Boss::deathGlowRate(0.0035f, 0.0018f, 0.0008f, 0.0f);
const vesk::vector4 Boss::hallGlow(0.6f, 0.25f, 0.05f, 0.0f);

Boss::Boss(StageBase& stage, int limit) : BossBase(limit), stage_(stage), group_(newGroup())
{
    bodyLayer_ = new Layer;
    bodyLayer_->setPosition(entrance);
    rollLayer_ = new ChildRotLayer;
    rollLayer_->setParent(bodyLayer_);
    rollLayer_->setAxis(vesk::vector4(0.0f, 0.0f, 1.0f, 0.0f));
    tiltLayer_ = new ChildRotLayer;
    tiltLayer_->setParent(rollLayer_);
    tiltLayer_->setAxis(vesk::vector4(1.0f, 0.0f, 0.0f, 0.0f));
    stageCore_ = new Core(tiltLayer_);
    stageCore_->setGroup(group_);
    setCore(stageCore_, coreLife[getGame().getMode()]);
    std::size_t k = 0;
    for (int i = 0; i < 12; ++i) {
        const float a = partStep * static_cast<float>(i);
        if (std::fabs(a - 180.0f) < gapHalf)
            continue;
        if (k < parts_.size())
            parts_[k++] = new CoreParts(tiltLayer_, a, stageCore_, group_);
    }
    setPhase(&Boss::entry);
}

int Boss::getPhaseNumber() const
{
    if (isDying())
        return 6;
    if (isPhase(&Boss::phase3))
        return 5;
    if (isPhase(&Boss::turn2))
        return 4;
    if (isPhase(&Boss::phase2))
        return 3;
    if (isPhase(&Boss::turn1))
        return 2;
    return isPhase(&Boss::phase1) ? 1 : 0;
}

bool Boss::isCoreInvincible() { return stageCore_ && stageCore_->isInvincibleMode(); }

vesk::vector4 Boss::corePosition()
{
    if (stageCore_)
        return stageCore_->getPosition();
    return bodyLayer_ ? bodyLayer_->getPosition() : home;
}

void Boss::forgetDeadParts()
{
    forget(stageCore_);
    forget(bodyLayer_);
    forget(rollLayer_);
    forget(tiltLayer_);
    for (CoreParts*& p : parts_)
        forget(p);
    forgetAll(pendulums_);
    forgetAll(blocks_);
    const auto gone = [](const Piston& p) { return p.ground->isKilled(); };
    pistons_.erase(std::remove_if(pistons_.begin(), pistons_.end(), gone), pistons_.end());
    for (WeakIterator*& w : iterators_)
        forget(w);
}

void Boss::onUpdate(UpdateMessage* message)
{
    BossBase::onUpdate(message);
    couple();
}

void Boss::couple()
{
    auto* background = dynamic_cast<Background*>(stage_.getBackground());
    if (!background)
        return;
    const float m = getMaxLife();
    const float l = std::max(getCoreLife(), 0.0f);
    background->setAgitation(1.0f + std::fabs(l - m) / m);
    background->setBrightness(1.0f + 1.2f * l / m);
}

void Boss::arena()
{
    IMessageServer* server = getMessageServer();
    for (MediumBlock* b : blocks_) {
        if (b->getPosition().x < blockLeaveX) {
            server->sendKill(this, b);
            continue;
        }
        // Against the block's own damping, so that it keeps drifting: v = (v + a) × d.
        const float d = dynamic_cast<LargeBlock*>(b) ? 0.96f : 0.98f;
        server->sendAccel(this, b, vesk::vector4(-blockDrift * (1.0f - d) / d, 0.0f, 0.0f, 0.0f));
    }
    for (Piston& p : pistons_) {
        ++p.age;
        const int back = p.wall ? wallBack : pistonBack;
        const int life = p.wall ? wallLife : pistonLife;
        if (p.age == back) {
            // Pushed back out the way it came.
            if (p.wall)
                p.ground->setVelocity(vesk::vector4(wallPush, 0.0f, 0.0f, 0.0f));
            else
                p.ground->setVelocity(vesk::vector4(0.0f, p.top ? pistonPush : -pistonPush, 0.0f, 0.0f));
        }
        if (p.age >= life)
            server->sendKill(this, p.ground);
    }
}

void Boss::entry()
{
    const int t = getPhaseFrame();
    if (t > glideFrom && bodyLayer_) {
        const double s = std::sin(90.0 * degree * static_cast<double>(t - glideFrom) / (entryFrames - glideFrom));
        bodyLayer_->setPosition(entrance + (home - entrance) * static_cast<float>(s));
    }
    if (t >= entryFrames)
        setPhase(&Boss::phase1);
}

void Boss::buildPendulums()
{
    for (const Pendulum::Swing& s : swings)
        pendulums_.push_back(new Pendulum(s, group_));
}

void Boss::spawnBlocks(int t)
{
    const bool large = t % largeBlockEvery == 0;
    const bool medium = t % mediumBlockEvery == 0;
    for (int k = 0; k < 2; ++k) {
        if (!(k == 0 ? large : medium))
            continue;
        MediumBlock* block = k == 0 ? new LargeBlock : new MediumBlock;
        IGame& game = getGame();
        const float u = game.random();
        // Above and below the boss in turn.
        const float side = blocks_.size() % 2 == 0 ? 1.0f : -1.0f;
        block->setPosition(vesk::vector4(blockEntryX, side * (140.0f + 120.0f * u), 0.0f, 1.0f));
        block->setVelocity(vesk::vector4(-blockDrift, 0.0f, 0.0f, 0.0f));
        blocks_.push_back(block);
    }
}

void Boss::spawnShell(float y, bool gravity)
{
    auto* s = new Shell;
    s->setPosition(vesk::vector4(440.0f, y, 0.0f, 1.0f));
    s->setDirection(vesk::vector4(-1.0f, 0.0f, 0.0f, 0.0f));
    if (gravity)
        s->setControler(new Shell_GravityMissile(180.0f));
    else
        s->setControler(new Shell_BurstMissile(180.0f));
}

void Boss::spawnLauncher()
{
    // Down the middle: it stops short of the ring and opens a fan of missiles at the ship.
    auto* s = new Shell;
    s->setPosition(vesk::vector4(440.0f, 0.0f, 0.0f, 1.0f));
    s->setDirection(vesk::vector4(-1.0f, 0.0f, 0.0f, 0.0f));
    s->setControler(new Shell_Launcher(260.0f));
}

void Boss::spawnFighters(bool top)
{
    // Three drop in from the edge over the ship's side and rush it.
    const float y = top ? 330.0f : -330.0f;
    for (int k = 0; k < 3; ++k) {
        auto* f = new Fighter;
        const float s = static_cast<float>(k);
        f->setPosition(vesk::vector4(-230.0f + 90.0f * s, y + (top ? 40.0f : -40.0f) * s, 0.0f, 1.0f));
        f->setDirection(vesk::vector4(0.0f, top ? -1.0f : 1.0f, 0.0f, 0.0f));
        f->setControler(new Fighter_Rush(150.0f));
    }
}

void Boss::spawnEggs(bool laser)
{
    for (int k = 0; k < 2; ++k) {
        auto* e = new Egg;
        e->setPosition(vesk::vector4(440.0f, k == 0 ? 180.0f : -180.0f, 0.0f, 1.0f));
        e->setDirection(vesk::vector4(-1.0f, 0.0f, 0.0f, 0.0f));
        if (laser)
            e->setControler(new Egg_Laser(300.0f));
        else
            e->setControler(new Egg_Mine(300.0f));
    }
}

void Boss::waves(int c)
{
    // One cycle: gravity shells, fighters from above, laser eggs, burst shells, fighters from
    // below, mine eggs, a launcher's fan; with quiet stretches to blast the pendulums in.
    switch (c) {
    case 120:
        spawnShell(200.0f, true);
        break;
    case 200:
        spawnShell(-200.0f, true);
        break;
    case 380:
        spawnFighters(true);
        break;
    case 620:
        spawnEggs(true);
        break;
    case 900:
        spawnShell(230.0f, false);
        spawnShell(-230.0f, false);
        break;
    case 1120:
        spawnFighters(false);
        break;
    case 1360:
        spawnEggs(false);
        break;
    case 1560:
        spawnLauncher();
        break;
    default:
        break;
    }
}

void Boss::phase1()
{
    const int t = getPhaseFrame();
    if (t == 1)
        buildPendulums();
    waves(t % waveCycle);
    spawnBlocks(t);
    if (getCoreLife() < firstTurnLife * getMaxLife())
        startTurn(&Boss::turn1);
}

void Boss::startTurn(void (Boss::*next)())
{
    if (stageCore_)
        stageCore_->setInvincibleMode(true);
    setPhase(next);
}

void Boss::turnStep(ChildRotLayer* layer, float degrees)
{
    if (layer)
        layer->setRotate(degrees * static_cast<float>(std::min(getPhaseFrame(), turnFrames)) / turnFrames);
}

void Boss::turn1()
{
    // The ring tips over about x: edge on, it leaves the core open above and below.
    turnStep(tiltLayer_, 90.0f);
    if (getPhaseFrame() == 1) {
        // What is left of the pendulums swings away.
        for (Pendulum* p : pendulums_)
            getMessageServer()->sendDestroy(this, p, DestroyMessage::QUIET);
    }
    if (getPhaseFrame() >= turnFrames) {
        if (stageCore_)
            stageCore_->setInvincibleMode(false);
        setPhase(&Boss::phase2);
    }
}

void Boss::spawnPiston()
{
    const int n = pistonCount_++;
    const bool top = n % 2 == 0;
    // Across the ship's side of the field in a fixed stride, so no place stays safe for long.
    const float x = -300.0f + static_cast<float>((n * 170) % 450);
    auto* g = new MoveGround(pistonHalf, MoveGround::defaultDamping);
    g->setPosition(vesk::vector4(x, top ? pistonStartY : -pistonStartY, 0.0f, 1.0f));
    g->setVelocity(vesk::vector4(0.0f, top ? -pistonPush : pistonPush, 0.0f, 0.0f));
    g->setGroup(group_);
    pistons_.push_back(Piston{g, 0, top, false, false});
}

void Boss::spawnWall()
{
    const bool top = wallCount_++ % 2 == 0;
    auto* g = new MoveGround(wallHalf, MoveGround::defaultDamping);
    g->setPosition(vesk::vector4(wallStartX, top ? wallY : -wallY, 0.0f, 1.0f));
    g->setVelocity(vesk::vector4(-wallPush, 0.0f, 0.0f, 0.0f));
    g->setGroup(group_);
    pistons_.push_back(Piston{g, 0, top, true, false});
}

void Boss::spawnLaserBar()
{
    const vesk::vector4 from = corePosition() + vesk::vector4(-60.0f, 0.0f, 0.0f, 0.0f);
    new LaserBar(from, towardShip(from) * LaserBar::speed, group_);
}

void Boss::spawnTurret()
{
    // On the newest piston that has none, under its inner face, aimed across the field.
    for (auto it = pistons_.rbegin(); it != pistons_.rend(); ++it) {
        if (it->wall || it->hasTurret || it->age >= pistonBack - LaserTurret_Normal::fireAt)
            continue;
        it->hasTurret = true;
        auto* t = new LaserTurret;
        t->setParent(it->ground);
        const float face = pistonHalf.y + 12.0f;
        t->setPosition(vesk::vector4(0.0f, it->top ? -face : face, 0.0f, 1.0f));
        t->setDirection(vesk::vector4(0.0f, it->top ? -1.0f : 1.0f, 0.0f, 0.0f));
        t->setGroup(group_);
        t->setControler(new LaserTurret_Normal);
        return;
    }
}

void Boss::phase2()
{
    const int t = getPhaseFrame();
    if (t % pistonEvery == pistonAt)
        spawnPiston();
    if (t > wallsFrom && t % wallEvery == 0)
        spawnWall();
    if (t % laserBarEvery == 0)
        spawnLaserBar();
    if (t % turretEvery == 0)
        spawnTurret();
    if (getCoreLife() < secondTurnLife * getMaxLife())
        startTurn(&Boss::turn2);
}

void Boss::turn2()
{
    // The ring, edge on, turns about z into an upright column: open to the sides again.
    turnStep(rollLayer_, 90.0f);
    if (getPhaseFrame() >= turnFrames) {
        if (stageCore_)
            stageCore_->setInvincibleMode(false);
        setPhase(&Boss::phase3);
    }
}

void Boss::launchFan()
{
    const bool right = fans_++ % 2 == 0;
    const vesk::vector4 from = right ? fanRight : fanLeft;
    // A short glide in towards the middle before it fires.
    const vesk::vector4 goal = from + vesk::vector4(right ? -40.0f : 40.0f, -40.0f, 0.0f, 0.0f);
    new RedRayBit(from, goal, stageCore_);
}

void Boss::keepIterators()
{
    for (std::size_t s = 0; s < iterators_.size(); ++s) {
        if (iterators_[s])
            continue;
        if (--iteratorTimers_[s] > 0)
            continue;
        auto* w = new WeakIterator;
        w->setPosition(iteratorEntry[s]);
        w->setControler(new WeakIterator_Defense(s == 0));
        iterators_[s] = w;
        iteratorTimers_[s] = iteratorRespawn;
    }
}

void Boss::spawnZabs(bool straight)
{
    // Two drift in from the right corners: the ship's ammunition as much as a threat. Every other
    // pair thrusts on across the field instead of at the ship.
    for (int k = 0; k < 2; ++k) {
        const float side = k == 0 ? 1.0f : -1.0f;
        auto* z = new Zab;
        z->setPosition(vesk::vector4(400.0f, 260.0f * side, 0.0f, 1.0f));
        z->setVelocity(vesk::vector4(-1.6f, -0.6f * side, 0.0f, 0.0f));
        if (straight)
            z->setControler(new Zab_Straight(vesk::vector4(-1.0f, -0.3f * side, 0.0f, 0.0f)));
        else
            z->setControler(new Zab_Rush);
    }
}

void Boss::phase3()
{
    const int t = getPhaseFrame();
    fanAccumulator_ += 1.0f + std::min(static_cast<float>(t) / fanRampFrames, 1.0f);
    if (fanAccumulator_ >= fanStep) {
        fanAccumulator_ -= fanStep;
        launchFan();
    }
    keepIterators();
    if (t % zabEvery == 0)
        spawnZabs(t / zabEvery % 2 == 1);
}

void Boss::clearUp()
{
    allPlayersInvincible(deathInvincible);
    IMessageServer* server = getMessageServer();
    for (const auto& entry : getGame().getObjects()) {
        GameObject* o = entry.second;
        if (o->isKilled() || o->isDestroyed() || o == stageCore_ || dynamic_cast<CoreParts*>(o))
            continue;
        if (toEnemy(o) || toGround(o) || dynamic_cast<RedRayBit*>(o))
            server->sendDestroy(nullptr, o, DestroyMessage::QUIET);
    }
}

void Boss::burnTheHall(int t)
{
    auto* background = dynamic_cast<Background*>(stage_.getBackground());
    if (!background)
        return;
    const float f = static_cast<float>(t) / static_cast<float>(deathEnd);
    const auto& blocks = background->getBlocks();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Down and a little away from the hall's axis, faster as the end nears: the boxes fall
        // apart below the fight rather than into the camera.
        const vesk::vector4& p = blocks[i]->getPosition();
        const float d = std::sqrt(p.x * p.x + p.z * p.z);
        const float speed = hallSpread * f / std::max(d, 1.0f);
        background->setBlockVelocity(i, vesk::vector4(p.x * speed, -hallFall * f, p.z * speed, 0.0f));
        background->setBlockEmission(i, vesk::vector4(hallGlow.x * f, hallGlow.y * f, hallGlow.z * f, 1.0f));
    }
}

void Boss::dying(int t)
{
    burnTheHall(t);
    const float ft = static_cast<float>(t);
    if (stageCore_)
        stageCore_->setGlow(vesk::vector4(deathGlowRate.x * ft, deathGlowRate.y * ft, deathGlowRate.z * ft, 1.0f));
    for (CoreParts* p : parts_)
        if (p)
            p->setGlow(vesk::vector4(0.002f * ft, 0.0008f * ft, 0.0004f * ft, 1.0f));
    // The ring spins up as it burns, and bursts into flame ever more often.
    if (rollLayer_)
        rollLayer_->setRotateSpeed(rollLayer_->getRotateSpeed() + 0.01f);
    const int every = t < 240 ? 24 : (t < 400 ? 10 : 4);
    if (t % every == 0)
        if (CoreParts* p = parts_[static_cast<std::size_t>((t / every) % partCount)])
            spawnExplosions(p->getBox(), p->getMatrix(), 2, 1.5f);
    if (t != deathEnd)
        return;
    IMessageServer* server = getMessageServer();
    for (CoreParts* p : parts_)
        if (p) {
            spawnExplosions(p->getBox(), p->getMatrix(), 3, 1.5f);
            server->sendDestroy(nullptr, p, DestroyMessage::QUIET);
        }
    if (stageCore_) {
        stageCore_->allowDestruction();
        server->sendDestroy(nullptr, stageCore_, DestroyMessage::NORMAL);
    }
    // The layers go with their last child.
    server->sendKill(this, this);
}

} // namespace trenzel::stage5
