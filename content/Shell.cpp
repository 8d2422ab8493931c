#include "content/Shell.h"

#include <algorithm>

#include "content/EnemyOperations.h"
#include "player/Blaster.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"

namespace trenzel {

namespace {

// Touching ground destroys a shell's piece; anything else wears it down.
void shellContact(GameObject* self, CollideMessage* message)
{
    GameObject* other = message->getFrom();
    if (!other || self->isKilled())
        return;
    if (toGround(other))
        getMessageServer()->sendDestroy(nullptr, self, DestroyMessage::NORMAL);
    else
        contactDamage(self, other, 0.1f);
}

// A front piece: hits go to the half it sits on.
class FrontPiece : public HaveMarunageAttrib<Shell::Parts> {
};

} // namespace

Shell::Parts::Parts() { setLife(12); }

void Shell::Parts::onCollide(CollideMessage* message)
{
    ChildEnemy::onCollide(message);
    shellContact(this, message);
}

Shell::Shell()
{
    setBox(vesk::Box(vesk::vector4(10, 10, 10, 0)));
    setLife(5);
    setChargeAward(20);
    const vesk::Box halfBoxes[2] = {
        vesk::Box(vesk::vector4(15, 20, 20, 1), vesk::vector4(-17.5f, 0, -20, 1)),
        vesk::Box(vesk::vector4(15, 0, 20, 1), vesk::vector4(-17.5f, -20, -20, 1)),
    };
    const vesk::Box frontBoxes[2] = {
        vesk::Box(vesk::vector4(35, 15, 18, 1), vesk::vector4(15, 0, -18, 1)),
        vesk::Box(vesk::vector4(35, 0, 18, 1), vesk::vector4(15, -15, -18, 1)),
    };
    for (int i = 0; i < 2; ++i) {
        halves_[i] = new Parts;
        halves_[i]->setBox(halfBoxes[i]);
        halves_[i]->setParent(this);
        halves_[i]->setGroup(getGroup());
        FrontPiece* front = new FrontPiece;
        front->setBox(frontBoxes[i]);
        front->setParent(halves_[i]);
        front->setGroup(getGroup());
    }
}

void Shell::onUpdate(UpdateMessage* message)
{
    Base::onUpdate(message);
    ++frame_;
    for (int i = 0; i < 2; ++i) {
        Parts*& half = halves_[i];
        if (half && half->isKilled())
            half = nullptr;
        if (!half)
            continue;
        const float y = half->getRelativePosition().y;
        const float sign = i == 0 ? 1.0f : -1.0f;
        const float target = opening_ ? 12.0f * sign : 0.0f;
        float next = y;
        if (y * sign < target * sign)
            next = sign > 0 ? std::min(y + 1.0f, target) : std::max(y - 1.0f, target);
        else if (y * sign > target * sign)
            next = sign > 0 ? std::max(y - 1.0f, target) : std::min(y + 1.0f, target);
        if (next != y)
            half->setPosition(vesk::vector4(0, next, 0, 1));
    }
}

void Shell::onCollide(CollideMessage* message)
{
    Base::onCollide(message);
    shellContact(this, message);
}

std::vector<Burner> Shell::getBurners()
{
    return {burnerAt(getMatrix(), vesk::vector4(-20, 0, 0, 1), burnerSize(35, 3, frame_, 53))};
}

void Shell::draw()
{
    HaveVelocity<HaveDirection<Enemy>>::draw();
    drawBurners(getBurners());
}

void Shell_Blaster::setObject(GameObject* o)
{
    TControler::setObject(o);
    if (Shell* s = getObject())
        s->setVelocity(s->getDirection() * 1.3f);
}

void Shell_Blaster::onUpdate(UpdateMessage* message)
{
    TControler::onUpdate(message);
    Shell* s = getObject();
    if (!s)
        return;
    ++frame_;
    s->move(s->getVelocity());
    if (frame_ < 250)
        return;
    if (frame_ == 250)
        s->open();
    if (frame_ < 550) {
        s->setVelocity(s->getDirection() * 0.4f);
        if (frame_ % 80 == 40 && shots_ > 0) {
            new Blaster(s->getPosition() + s->getDirection() * 15.0f, s->getDirection(), s);
            --shots_;
        }
        return;
    }
    s->close();
    s->setVelocity(s->getDirection() * 2.0f);
}

} // namespace trenzel
