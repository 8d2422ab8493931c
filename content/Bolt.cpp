/*
 * Flies a bolt in two stages: an eased launch out of its hatch, then powered flight. The
 * controller binds to the bolt and takes its launch vector, its phases call launch each frame
 * until it reports the end, and then they set acceleration and speed limit on the bolt, which
 * carry it on with no phase. A bolt that touches a solid damages it and breaks up.
 */
#include "content/Bolt.h"

#include <algorithm>
#include <cmath>

#include "content/EnemyOperations.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"

namespace trenzel {

namespace {

constexpr float degree = 3.14159265358979f / 180.0f;

} // namespace

Bolt::Bolt()
{
    setBox(vesk::Box(vesk::vector4(15, 7, 7, 0)));
    setLife(2);
    setChargeAward(5);
}

void Bolt::onUpdate(UpdateMessage* message)
{
    Chain::onUpdate(message);
    move(getVelocity());
}

void Bolt::onCollide(CollideMessage* message)
{
    Chain::onCollide(message);
    GameObject* other = message->getFrom();
    if (other && toSolid(other) && !toFraction(other) && !isKilled()) {
        getMessageServer()->sendDamage(this, other, ramDamage, nullptr);
        getMessageServer()->sendDestroy(other, this, DestroyMessage::NORMAL);
    }
}

template <class Self>
void Bolt_Controler<Self>::setObject(GameObject* o)
{
    EnemyControler<Bolt, Self>::setObject(o);
    // The launch vector is read once here, so the bolt's direction must be set before binding;
    // turning it later does not bend the launch.
    if (Bolt* b = this->getObject()) {
        launch_ = b->getDirection() * launchDistance;
        startFrame_ = getGame().getFrame();
        eased_ = 0;
    }
}

template <class Self>
void Bolt_Controler<Self>::onUpdate(UpdateMessage* message)
{
    EnemyControler<Bolt, Self>::onUpdate(message);
    Bolt* b = this->getObject();
    if (b && !b->isKilled())
        b->move(this->scrollInLayer() + b->getVelocity());
}

template <class Self>
bool Bolt_Controler<Self>::launch()
{
    // Only the gain since the last call is moved: at f = 15, s is 0.707 and the bolt is 42.4 units
    // out; at f = 30, s is 1 and the moves add up to exactly 60.
    const int f = std::min(getGame().getFrame() - startFrame_, launchFrames);
    const float s = std::sin(90.0f * degree * static_cast<float>(f) / static_cast<float>(launchFrames));
    this->getObject()->move(launch_ * (s - eased_));
    eased_ = s;
    return f >= launchFrames;
}

template class Bolt_Controler<Bolt_Straight>;
template class Bolt_Controler<Bolt_Rush>;

Bolt_Straight::Bolt_Straight() : Bolt_Controler(&Bolt_Straight::start) {}

void Bolt_Straight::start()
{
    if (!launch())
        return;
    Bolt* b = getObject();
    b->setAcceleration(b->getDirection() * thrust);
    b->setSpeedLimit(topSpeed);
    setPhase(nullptr);
}

Bolt_Rush::Bolt_Rush() : Bolt_Controler(&Bolt_Rush::start) {}

void Bolt_Rush::start()
{
    if (launch())
        setPhase(&Bolt_Rush::turn);
}

void Bolt_Rush::turn()
{
    Bolt* b = getObject();
    vesk::vector4 toward = nearestPlayerPosition(b->getPosition()) - b->getPosition();
    toward.w = 0;
    if (b->getParent())
        toward = vesk::transformDirection(b->getParentInverseMatrix(), toward);
    // A bolt right on its target has no direction to normalise and keeps its heading.
    if (vesk::length(toward) > 0.0f)
        b->setDirection(b->getDirection() + vesk::normalise(toward) * steer);
    if (getPhaseFrame() + 1 >= turnFrames) {
        b->setAcceleration(b->getDirection() * thrust);
        b->setSpeedLimit(topSpeed);
        setPhase(nullptr);
    }
}

} // namespace trenzel
