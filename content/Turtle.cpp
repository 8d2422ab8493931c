/*
 * Builds the turtle out of a core, hull boxes, forts and plates, and glides it into place. A
 * controller sets its distance d_ when it is bound to the turtle; the shared onUpdate then spreads
 * d_ over the glide's frames and adds the subclass's drift, which goes on after the glide has
 * ended.
 */
#include "content/Turtle.h"

#include <cmath>

#include "content/EnemyOperations.h"

namespace trenzel {

namespace {

constexpr double quarterTurn = 3.14159265358979323846 / 2;

// Takes the lower corner first and hands vesk::Box the upper one first, as it expects.
vesk::Box box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return vesk::Box(vesk::vector4(x1, y1, z1, 1), vesk::vector4(x0, y0, z0, 1));
}

} // namespace

Turtle::Turtle()
{
    const int mode = currentMode();
    Core* core = addCore(box(-25, -25, -20, 25, 25, 25), coreLife[mode], vesk::vector4(0, 0, 0, 1));
    // The shell under everything, and a head and tail: the body the parts sit on.
    core->addHull(box(-80, -62, -32, 80, 62, -16));
    core->addHull(box(100, -18, -28, 130, 18, -12));
    core->addHull(box(-125, -10, -28, -100, 10, -16));
    // The forts stand on the shell's four shoulders, the plates ring it: front and rear, both flanks.
    const float fx[fortCount] = {55, 55, -55, -55};
    const float fy[fortCount] = {45, -45, -45, 45};
    // The index pairs a fort's place with its delay: fort 0 at (55, 45) waits 60, fort 3 at (−55,
    // 45) waits 210.
    for (int i = 0; i < fortCount; ++i)
        addFort(box(-15, -15, -15, 15, 15, 15), fortLife[mode], fortDelays[i], vesk::vector4(fx[i], fy[i], 0, 1));
    addParts(box(-10, -40, -15, 10, 40, 15), plateLife, vesk::vector4(90, 0, 0, 1));
    addParts(box(-10, -40, -15, 10, 40, 15), plateLife, vesk::vector4(-90, 0, 0, 1));
    addParts(box(-40, -8, -15, 40, 8, 15), plateLife, vesk::vector4(0, 75, 0, 1));
    addParts(box(-40, -8, -15, 40, 8, 15), plateLife, vesk::vector4(0, -75, 0, 1));
}

void Turtle_Controler::onUpdate(UpdateMessage* message)
{
    EnemyControler::onUpdate(message);
    Turtle* t = getObject();
    if (!t)
        return;
    ++frame_;
    if (frame_ <= glideFrames_) {
        // The steps are differences of one sine curve, so they add up to sin 90° = 1 and the whole
        // of d_. With 450 over 300 frames the first step is about 2.4 units and the last under
        // 0.01: a fast start and a soft stop.
        const double s1 = std::sin(quarterTurn * frame_ / glideFrames_);
        const double s0 = std::sin(quarterTurn * (frame_ - 1) / glideFrames_);
        t->move(d_ * static_cast<float>(s1 - s0));
    }
    t->move(drift());
}

Turtle_Wait::Turtle_Wait(float distance, bool followScroll)
    : Turtle_Controler(glideFrames), distance_(distance), followScroll_(followScroll)
{
}

void Turtle_Wait::setObject(GameObject* o)
{
    // The base binds first; getObject() is read after it. The direction is sampled here once, so
    // turning the turtle later does not bend the glide.
    Turtle_Controler::setObject(o);
    if (Turtle* t = getObject())
        d_ = t->getDirection() * distance_;
}

vesk::vector4 Turtle_Wait::drift() { return followScroll_ ? scrollInLayer() : vesk::vector4(0, 0, 0, 0); }

Turtle_Sliding::Turtle_Sliding(bool side) : Turtle_Controler(glideFrames), side_(side) {}

void Turtle_Sliding::setObject(GameObject* o)
{
    Turtle_Controler::setObject(o);
    if (Turtle* t = getObject()) {
        t->setDirection(vesk::vector4(0, 1, 0, 0));
        d_ = vesk::vector4(side_ ? -slide : slide, 0, 0, 0);
    }
}

vesk::vector4 Turtle_Sliding::drift() { return scrollInLayer() * 0.5f; }

} // namespace trenzel
