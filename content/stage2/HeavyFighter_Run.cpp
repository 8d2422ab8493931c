/*
 * Runs a heavy fighter through three phases, each a method that hands over with setPhase: a glide
 * in, a wait with aimed bursts, and an accelerating exit. Binding the object fixes start_, which
 * the glide then interpolates from.
 */
#include "content/stage2/HeavyFighter_Run.h"

#include <algorithm>
#include <cmath>

#include "content/stage2/Burst.h"
#include "world/IMessageServer.h"
#include "world/NearestPlayer.h"

namespace trenzel::stage2 {

namespace {

constexpr double degree = 3.14159265358979323846 / 180.0;
// Where it comes from: right of the field, behind the boss.
constexpr float startX = 620.0f;

} // namespace

HeavyFighter_Run::HeavyFighter_Run(float laneY) : HeavyFighter_Controler(&HeavyFighter_Run::enter), laneY_(laneY) {}

void HeavyFighter_Run::setObject(GameObject* o)
{
    HeavyFighter_Controler::setObject(o);
    HeavyFighter* f = fighter();
    if (!f)
        return;
    start_ = vesk::vector4(startX, laneY_, enterDepth, 1.0f);
    f->setPosition(start_);
    f->setDirection(vesk::vector4(-1.0f, 0.0f, 0.0f, 0.0f));
}

void HeavyFighter_Run::enter()
{
    // At k = 50 the angle is 30 degrees and s is 0.5, so x is 340 and z is -40; at k = 150 s is 1
    // and it stands in its place.
    const int k = getPhaseFrame() + 1;
    // Fast out from behind the boss, soft into its place and into the field's plane.
    const float s = static_cast<float>(std::sin(90.0 * degree * static_cast<double>(k) / enterFrames));
    const vesk::vector4 to(waitX, laneY_, 0.0f, 1.0f);
    fighter()->setPosition(start_ + (to - start_) * s);
    if (k >= enterFrames)
        setPhase(&HeavyFighter_Run::wait);
}

void HeavyFighter_Run::wait()
{
    const int k = getPhaseFrame() + 1;
    // The sides are asked afresh at both frames: a whole fighter throws four bursts, one that
    // loses a side in between throws three.
    if (k == 30 || k == 90)
        for (int i = 0; i < 2; ++i)
            if (hasSide(i)) {
                const vesk::vector4 from = sidePosition(i);
                vesk::vector4 to = nearestPlayerPosition(from) - from;
                to.w = 0.0f;
                new Burst(from, to, burstSpeed);
                ++bursts_;
            }
    // A slow creep forwards while it aims.
    fighter()->move(vesk::vector4(-0.2f, 0.0f, 0.0f, 0.0f));
    if (k >= waitFrames)
        setPhase(&HeavyFighter_Run::run);
}

void HeavyFighter_Run::run()
{
    // From rest, 0.06 a frame reaches the cap of 7 on the 117th frame.
    speed_ = std::min(speed_ + runAcceleration, topSpeed);
    HeavyFighter* f = fighter();
    f->move(vesk::vector4(-speed_, 0.0f, 0.0f, 0.0f));
    if (f->getPosition().x < endX)
        getMessageServer()->sendKill(nullptr, f);
}

} // namespace trenzel::stage2
