/*
 * Runs a boss as a state machine around its core's life: each update advances the counters and the
 * clock, then calls the current phase. A time-out or an outside destroy only empties the core's
 * life; the update then sees no life left and switches to death, which stops the clock and the
 * arena.
 */
#include "content/BossBase.h"

#include "content/BasicEnemy.h"
#include "content/Effects.h"
#include "content/EnemyOperations.h"
#include "media/Audio.h"
#include "world/DebugText.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel {

BossBase::BossBase(int timeLimit) : timeLeft_(timeLimit) {}

void BossBase::setPhase(Phase phase)
{
    phase_ = phase;
    phaseFrame_ = 0;
}

void BossBase::setCore(BasicEnemy* core, float maxLife)
{
    core_ = core;
    maxLife_ = maxLife;
    core_->setLife(maxLife);
}

float BossBase::getCoreLife() { return core_ ? core_->getLife() : 0.0f; }

bool BossBase::isCoreFlashing() { return core_ && core_->isFlashing(); }

bool BossBase::isClockRunning() { return getCoreLife() > 0.0f && !isCoreInvincible(); }

void BossBase::onUpdate(UpdateMessage* message)
{
    Optional::onUpdate(message);
    // Dropped before anything reads it this frame; the life then counts as 0, which leads to the
    // death phase.
    if (core_ && core_->isKilled())
        core_ = nullptr;
    forgetDeadParts();
    ++frame_;
    ++phaseFrame_;
    if (!isDying() && isClockRunning() && timeLeft_ > 0) {
        --timeLeft_;
        if (timeLeft_ == 0)
            getMessageServer()->sendDestroy(nullptr, this, DestroyMessage::NORMAL);
    }
    // The isDying test keeps the phase counter from being reset every frame. Entered here, death
    // first runs with t = 0, and its t == 1 work follows one frame later.
    if (!(getCoreLife() > 0.0f) && !isDying())
        setPhase(&BossBase::death);
    if (!isDying())
        arena();
    (this->*phase_)();
    coreBar_.step(isCoreFlashing(), core_ && isCoreInvincible());
}

void BossBase::onDestroy(DestroyMessage* message)
{
    // Not the object's destruction: the script runs on into its death sequence.
    (void)message;
    if (core_)
        core_->setLife(0.0f);
}

void BossBase::death()
{
    const int t = phaseFrame_;
    if (t == 1) {
        allPlayersInvincible(deathInvincibleFrames);
        clearUp();
        getGame().setBossTime(getSecondsLeft());
        // A fade already under way is cut short instead.
        if (!fadeOutMusic(6000))
            stopFadingMusic();
    }
    // Frames 10, 40, 70 and so on, for as long as the core still exists.
    if (t % 30 == 10 && core_)
        shine(core_);
    dying(t);
}

std::string BossBase::toString()
{
    return Optional::toString() + debugText("frame: %d\n", frame_) + debugText("phase frame: %d\n", phaseFrame_) +
           debugText("time left: %d\n", timeLeft_) + debugText("core life: %.2f\n", getCoreLife());
}

} // namespace trenzel
