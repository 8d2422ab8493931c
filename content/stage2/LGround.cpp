#include "content/stage2/LGround.h"

#include <algorithm>
#include <cmath>

#include "content/stage2/LightGroundDrawer.h"
#include "world/IGame.h"

namespace trenzel::stage2 {

namespace {

// Behind the left edge the corridor is gone; ahead of it the boss lays new sections.
const vesk::Box corridorBound(vesk::vector4(1600.0f, 1000.0f, 1000.0f, 1.0f),
                              vesk::vector4(-800.0f, -1000.0f, -1000.0f, 1.0f));

} // namespace

LGround::LGround(float x, bool upper) : upper_(upper)
{
    setBox(vesk::Box(vesk::vector4(halfLength, halfHeight, halfDepth, 0.0f)));
    setBound(corridorBound);
    const float y = upper ? surface + halfHeight : -(surface + halfHeight);
    setPosition(vesk::vector4(x, y, 0.0f, 1.0f));
    addLitGround(this);
}

void LGround::onUpdate(UpdateMessage* message)
{
    Ground::onUpdate(message);
    // Laid in this step at the place the scroll has already reached: the run starts next step,
    // so that the sections join end to end while the scroll speeds up.
    if (!laid_) {
        laid_ = true;
        return;
    }
    const vesk::vector4& scroll = getScrollVelocity();
    move(vesk::vector4(scroll.x, scroll.y, 0.0f, 0.0f));
}

VBoundBlock::VBoundBlock(LGround* piece, float x, float vy)
    : inward_(piece->isUpper() ? -1.0f : 1.0f),
      rest_(piece->getInnerFace() + inward_ * halfSize),
      heading_(vy * inward_ >= 0.0f ? 1.0f : -1.0f)
{
    setBox(vesk::Box(vesk::vector4(halfSize, halfSize, halfSize, 0.0f)));
    setParent(piece);
    setPosition(vesk::vector4(x, rest_, 0.0f, 1.0f));
    setVelocity(vesk::vector4(0.0f, vy, 0.0f, 0.0f));
    setGroup(piece->getGroup());
    addLitGround(this);
}

float VBoundBlock::getOut()
{
    return (getRelativePosition().y - rest_) * inward_;
}

void VBoundBlock::onUpdate(UpdateMessage* message)
{
    Base::onUpdate(message);
    vesk::vector4 v = getVelocity();
    vesk::vector4 p = getRelativePosition() + v;
    // Turn back at either end of the rail, whatever speed a knock gave it.
    const float out = (p.y - rest_) * inward_;
    float along = v.y * inward_;
    if (out > travel && along > 0.0f) {
        p.y = rest_ + inward_ * travel;
        along = -along;
    } else if (out < 0.0f && along < 0.0f) {
        p.y = rest_;
        along = -along;
    }
    if (along != 0.0f)
        heading_ = along > 0.0f ? 1.0f : -1.0f;
    // A knock dies away into the slow bounce.
    along += (heading_ * bounceSpeed - along) * settle;
    v.x *= sideDamping;
    v.y = along * inward_;
    v.z = 0.0f;
    p.z *= 0.9f;
    setVelocity(v);
    setPosition(p);
}

} // namespace trenzel::stage2
