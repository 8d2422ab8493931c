/*
 * Builds a fighter from a body and two wing objects parented to it, and flies it by its velocity
 * once a frame. The update clears the pointer of a dead wing, and the rest of the class reads a
 * null pointer as a lost wing: it sends the fighter into a spin, puts out that wing's flame and
 * skips the wing when the group changes.
 */
#include "content/Fighter.h"

#include <algorithm>

#include "world/EffectMedia.h"
#include "media/Audio.h"
#include "vesk/matrix44.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"

namespace trenzel {

Fighter::Parts::Parts() { setLife(2); }

void Fighter::Parts::onCollide(CollideMessage* message)
{
    ChildEnemy::onCollide(message);
    GameObject* other = message->getFrom();
    // A wing that hits a solid deals 2 damage and breaks at once, whatever life it has left. The
    // killed check comes after the base handler, so a wing already dead by then does not strike
    // again.
    if (other && toSolid(other) && !toFraction(other) && !isKilled()) {
        getMessageServer()->sendDamage(this, other, 2.0f, nullptr);
        getMessageServer()->sendDestroy(other, this, DestroyMessage::NORMAL);
    }
}

Fighter::Fighter()
{
    setBox(vesk::Box(vesk::vector4(20, 12.5f, 12.5f, 1), vesk::vector4(-5, -12.5f, -12.5f, 1)));
    setLife(5);
    setChargeAward(15);
    // The wings mirror each other in y, 2 to 25 and −25 to −2, so their inner parts overlap the
    // body, which spans ±12.5.
    const vesk::Box wingBoxes[2] = {
        vesk::Box(vesk::vector4(5, 25, 5, 1), vesk::vector4(-30, 2, -12.5f, 1)),
        vesk::Box(vesk::vector4(5, -2, 5, 1), vesk::vector4(-30, -25, -12.5f, 1)),
    };
    for (int i = 0; i < 2; ++i) {
        wings_[i] = new Parts;
        wings_[i]->setBox(wingBoxes[i]);
        wings_[i]->setParent(this);
        wings_[i]->setGroup(getGroup());
    }
}

void Fighter::onUpdate(UpdateMessage* message)
{
    Base::onUpdate(message);
    ++burnerFrame_;
    // This must come before the test for a lost wing, which only looks for null.
    for (Parts*& wing : wings_)
        if (wing && wing->isKilled())
            wing = nullptr;
    const bool lost = !wings_[0] || !wings_[1];
    if (lost && getControler())
        setControler(nullptr);
    if (lost) {
        // The drift is added every frame, so it acts as an acceleration. It is turned into the
        // parent's frame first because the velocity is kept in that frame.
        vesk::vector4 drift = getDebrisDrift();
        if (getParent())
            drift = vesk::transformDirection(getParentInverseMatrix(), drift);
        setVelocity(getVelocity() + drift);
        // roll_ is the turn per frame, not the total angle: after 10 frames it is 1.0 and the
        // heading has turned by 0.1 + 0.2 + … + 1.0 = 5.5. It reaches its limit of 3 after about
        // 30 frames. With both wings gone it keeps its last value.
        if (!wings_[0] && wings_[1])
            roll_ = std::min(roll_ + 0.1f, 3.0f);
        if (wings_[0] && !wings_[1])
            roll_ = std::max(roll_ - 0.1f, -3.0f);
        setDirection(vesk::transformDirection(vesk::rotationMatrix(roll_, 0, 0, 1), getDirection()));
    }
    move(getVelocity());
}

void Fighter::onDestroy(DestroyMessage* message)
{
    Base::onDestroy(message);
    playSound("explosion2.wav", SoundChannel::enemy);
}

std::vector<Burner> Fighter::getBurners()
{
    std::vector<Burner> burners;
    const float size = burnerSize(27, 2.5f, burnerFrame_, 53);
    // 13.5 is the middle of a wing's 2 to 25 span, so index i here must match wings_[i].
    const float side[2] = {13.5f, -13.5f};
    for (int i = 0; i < 2; ++i)
        if (wings_[i])
            burners.push_back(burnerAt(getMatrix(), vesk::vector4(-35, side[i], 0, 1), size));
    return burners;
}

void Fighter::draw()
{
    HaveVelocity<HaveDirection<Enemy>>::draw();
    drawBurners(getBurners());
}

void Fighter::setGroup(unsigned group)
{
    Base::setGroup(group);
    for (Parts* wing : wings_)
        if (wing)
            wing->setGroup(group);
}

} // namespace trenzel
