#include "content/stage1/BossWall.h"

#include "content/Effects.h"
#include "vesk/CollisionDetector.h"
#include "vesk/CollisionModel.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel::stage1 {

Boss::WallGuard::WallGuard(Wall* wall)
{
    setBox(vesk::Box(vesk::vector4(10, 10, 10, 0)));
    setLife(life);
    setChargeAward(10);
    setParent(wall);
    setGroup(wall->getGroup());
    // The wall's frame turns x onto its direction; its left side is local +y sliding up and
    // local −y sliding down.
    const float side = wall->getDirection().y > 0.0f ? 1.0f : -1.0f;
    setPosition(vesk::vector4(0, side * 22.5f, 0, 1));
}

Boss::Wall::Wall(GameObject* layer, const vesk::vector4& direction, unsigned group)
    : slideDirection_(vesk::normalise(direction))
{
    setBox(vesk::Box(vesk::vector4(15.0f, 12.5f, 30.0f, 0.0f), vesk::vector4(-15.0f, -12.5f, -30.0f, 0.0f)));
    setParent(layer);
    setDirection(direction);
    Solid::setGroup(group);
    guard_ = new WallGuard(this);
}

void Boss::Wall::setGroup(unsigned group)
{
    HaveDirection<ChildGround>::setGroup(group);
    if (guard_)
        guard_->setGroup(group);
}

bool Boss::Wall::touchesOwnGroup()
{
    vesk::ICollisionModel* model = getCollisionModel();
    const unsigned group = getGroup();
    vesk::CollisionDetector detector;
    for (GameObject* o : getGame().getSolidsNear(model->getBoundingBox(), 0)) {
        Solid* solid = toSolid(o);
        if (!solid || o == this || o == guard_ || o->isKilled() || solid->getGroup() != group)
            continue;
        if (detector.detect(model, solid->getCollisionModel()))
            return true;
    }
    return false;
}

void Boss::Wall::onUpdate(UpdateMessage* message)
{
    HaveDirection<ChildGround>::onUpdate(message);
    if (guard_ && guard_->isKilled()) {
        guard_ = nullptr;
        sinceGuardDied_ = 0;
    }
    if (!guard_ && ++sinceGuardDied_ >= guardFrames)
        guard_ = new WallGuard(this);

    if (touchesOwnGroup())
        slide_ = 0.0f;
    else
        slide_ += slideAcceleration;
    // A straight path in the world, whatever the spinning layer under it does: the wall keeps
    // its own world place and only hangs its frame on the layer.
    if (!placed_) {
        world_ = getPosition();
        placed_ = true;
    }
    world_ += vesk::vector4(-leftSpeed, 0.0f, 0.0f, 0.0f) + slideDirection_ * slide_;
    setPosition(vesk::transformPoint(getParentInverseMatrix(), world_));
    if (world_.x < endX)
        getMessageServer()->sendDestroy(this, this, DestroyMessage::NORMAL);
}

void Boss::Wall::onDestroy(DestroyMessage* message)
{
    // Two explosions, no debris.
    GameObject::onDestroy(message);
    explosions(getPosition(), 2, 1.5f);
}

} // namespace trenzel::stage1
