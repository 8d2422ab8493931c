#include "content/stage5/Pendulum.h"

#include <cmath>

#include "world/Kinds.h"
#include "world/Message.h"
#include "world/Solid.h"

namespace trenzel::stage5 {

namespace {

constexpr double degree = 3.14159265358979323846 / 180.0;

} // namespace

Pendulum::Pendulum(const Swing& swing, unsigned group) : swing_(swing)
{
    setBox(vesk::Box(vesk::vector4(halfWidth, length * 0.5f, halfWidth, 0.0f)));
    setAxis(vesk::vector4(0.0f, 0.0f, 1.0f, 0.0f));
    setSecondAxis(vesk::vector4(0.0f, 0.0f, 1.0f, 0.0f));
    setAccelerationScale(pushScale);
    setTrailLength(trailPoints);
    setTrailWidth(18.0f);
    setEmission(vesk::vector4(0.35f, 0.05f, 0.08f, 1.0f));
    setGroup(group);
    home_ = vesk::vector4(swing.x, swing.top ? pivotY : -pivotY, 0.0f, 1.0f);
    pivot_ = home_;
    place();
}

void Pendulum::place()
{
    const double r = static_cast<double>(swingAngle_) * degree;
    const float h = length * 0.5f;
    // Rotating the hanging bar's centre (0, ∓h) about the pivot by the angle.
    const float sign = swing_.top ? 1.0f : -1.0f;
    const vesk::vector4 centre(sign * h * static_cast<float>(std::sin(r)), -sign * h * static_cast<float>(std::cos(r)),
                               0.0f, 0.0f);
    setRotate(swingAngle_);
    setPosition(pivot_ + centre);
    tips_.push_back(pivot_ + centre * 2.0f);
    if (tips_.size() > tipPoints)
        tips_.pop_front();
}

void Pendulum::onUpdate(UpdateMessage* message)
{
    PendulumBase::onUpdate(message);
    if (isKilled())
        return;
    ++frame_;
    const double turn = 360.0 * static_cast<double>(frame_) / static_cast<double>(swing_.period) +
                        static_cast<double>(swing_.phase);
    swingAngle_ = swing_.amplitude * static_cast<float>(std::sin(turn * degree));
    // A push throws the pivot along the edge's line. Moored, it slides home again on the spring;
    // knocked loose by a ship it stays where it comes to rest, so blasts add up.
    vesk::vector4 v = getVelocity();
    v.y = 0.0f;
    v.z = 0.0f;
    pivot_ += v;
    pivot_.w = 1.0f;
    v = v * damping;
    if (!knocked_)
        v += (home_ - pivot_) * spring;
    v.w = 0.0f;
    setVelocity(v);
    place();
}

void Pendulum::onAccel(AccelMessage* message)
{
    PendulumBase::onAccel(message);
    if (!knocked_ && toPlayer(message->getFrom())) {
        knocked_ = true;
        setGroup(newGroup());
        // Hot: it is the ship's weapon now.
        setEmission(vesk::vector4(0.7f, 0.35f, 0.05f, 1.0f));
    }
}

} // namespace trenzel::stage5
