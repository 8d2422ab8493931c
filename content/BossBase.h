#pragma once
// What every stage's boss script shares: the phase machine (the current phase is an operation
// with its own frame counter), the clock that runs out into a bonus of 0, the core whose life is
// the boss's, the death sequence that turns the seconds left into the boss bonus, and the HUD
// (seconds left and the core's life bar). A stage's boss adds its parts, phases and break-up.

#include <string>

#include "content/HudBarColour.h"
#include "vesk/vector4.h"
#include "world/Optional.h"

namespace trenzel {

class BasicEnemy;
class DestroyMessage;
class UpdateMessage;

class BossBase : public Optional {
public:
    using Phase = void (BossBase::*)();

    // timeLimit in frames. The stage's constructor builds the parts, sets the core and enters
    // the first phase.
    explicit BossBase(int timeLimit);

    // Raise the counters, count the clock down (a time-out destroys the script), enter the
    // death phase once the core's life is gone, run the arena, then the phase.
    void onUpdate(UpdateMessage* message) override;
    // From the time-out or from anyone: the core's life becomes 0, with no damage and no score.
    // The script itself lives on into its death sequence.
    void onDestroy(DestroyMessage* message) override;
    // The HUD.
    void draw() override;
    float getDrawPriority() override { return 10.0f; }
    std::string toString() override;

    int getFrame() const { return frame_; }
    int getPhaseFrame() const { return phaseFrame_; }
    int getTimeLeft() const { return timeLeft_; }
    // ⌈timeLeft ÷ 60⌉.
    int getSecondsLeft() const { return (timeLeft_ + 59) / 60; }
    // Null once the core is gone.
    BasicEnemy* getCore() const { return core_; }
    float getMaxLife() const { return maxLife_; }
    // The core's life, 0 once it is gone.
    float getCoreLife();
    bool isDying() const { return phase_ == &BossBase::death; }
    const HudBarColour& getCoreBarColour() const { return coreBar_; }

    // Frames of invulnerability every ship gets when the boss dies.
    static constexpr int deathInvincibleFrames = 600;

protected:
    void setPhase(Phase phase);
    template <class D>
    void setPhase(void (D::*phase)())
    {
        setPhase(static_cast<Phase>(phase));
    }
    bool isPhase(Phase phase) const { return phase_ == phase; }
    template <class D>
    bool isPhase(void (D::*phase)()) const
    {
        return isPhase(static_cast<Phase>(phase));
    }
    void setCore(BasicEnemy* core, float maxLife);

    virtual bool isCoreInvincible() = 0;
    virtual bool isCoreFlashing();
    // Whether the clock runs this frame (outside the death phase): by default while the core has
    // life and is not invincible.
    virtual bool isClockRunning();
    // The stage's per-frame arena operation, outside the death phase.
    virtual void arena() {}
    // Parts that died are forgotten here, before anything else of the frame.
    virtual void forgetDeadParts() {}
    // The death phase's first frame: destroy what is not the boss.
    virtual void clearUp() = 0;
    // Every death frame t: the glow and the break-up; the stage kills the script at its end.
    virtual void dying(int t) = 0;
    // The stage's HUD bars besides the core's, in the 640 × 480 overlay.
    virtual void drawHudParts() {}
    // A filled bar of the overlay in the colour, for the HUD parts.
    static void drawBar(float left, float right, float top, float bottom, const vesk::vector4& rgba);

private:
    void death();

    Phase phase_ = nullptr;
    int phaseFrame_ = 0;
    int frame_ = 0;
    int timeLeft_;
    BasicEnemy* core_ = nullptr;
    float maxLife_ = 1.0f;
    HudBarColour coreBar_;
};

} // namespace trenzel
