#include "content/stage4/Fighter_Turns1.h"

#include "content/Fighter.h"
#include "vesk/matrix44.h"

namespace trenzel::stage4 {

const FighterPath& Fighter_Turns1::path()
{
    static const FighterPath turns({
        {0, 0, 0, 0, 0, 0},
        // Straight up out of the hatch, a quarter turn to the left and off along the hall.
        {0, 90, 0, 90, 0, 150},
        {-60, 150, -60, 150, -60, 150},
        {-1100, 150, -1100, 150, -1100, 150},
    });
    return turns;
}

Hatch_GenFighterT1::Hatch_GenFighterT1(int period, int delay, int count, int cycles, bool mirrorX)
    : period_(period), delay_(delay), count_(count < 1 ? 1 : count), cycles_(cycles), mirrorX_(mirrorX)
{
}

void Hatch_GenFighterT1::onUpdate(UpdateMessage* message)
{
    TControler::onUpdate(message);
    LargeHatch* h = getObject();
    if (!h || h->isKilled())
        return;
    if (delay_ >= 1) {
        --delay_;
        return;
    }
    ++counter_;
    const int k = counter_ % (period_ + 1);
    const int first = period_ - spacing * (count_ - 1);
    const bool spent = cycles_ > 0 && released_ >= cycles_ * count_;
    if (!spent) {
        if (k >= first && k <= period_ && (k - first) % spacing == 0)
            release(h);
        if (k == first - openBefore)
            h->open();
    }
    // Counted from its last fighter: a short period must not shut the door before it.
    if (lastRelease_ > 0 && counter_ - lastRelease_ == closeAfter)
        h->close();
}

void Hatch_GenFighterT1::release(LargeHatch* h)
{
    const vesk::vector4 facing = vesk::transformDirection(h->getMatrix(), vesk::vector4(1, 0, 0, 0));
    auto* f = new Fighter;
    if (GameObject* parent = h->getParent())
        f->setParent(parent);
    const vesk::matrix44 layer = f->getParentInverseMatrix();
    // Out of the middle of the door, its wings clear of the wall the hatch stands on.
    const vesk::vector4 door = h->getPosition() + vesk::normalise(facing) * doorOut;
    f->setPosition(vesk::transformPoint(layer, vesk::vector4(door.x, door.y, door.z, 1)));
    f->setGroup(h->getGroup());
    const bool mirrorY = facing.y < -0.5f;
    f->setDirection(vesk::vector4(0, mirrorY ? -1.0f : 1.0f, 0, 0));
    f->setControler(new Fighter_Turns1(Fighter_Turns1::defaultSpeed, mirrorX_, mirrorY));
    ++released_;
    lastRelease_ = counter_;
}

} // namespace trenzel::stage4
