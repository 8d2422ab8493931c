#include "content/BasicEnemy.h"

#include "content/EnemyOperations.h"
#include "world/Globals.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel {

namespace {

bool overlaps(const vesk::Box& a, const vesk::Box& b)
{
    for (int k = 0; k < 3; ++k)
        if (a.minimum()[k] > b.maximum()[k] || b.minimum()[k] > a.maximum()[k])
            return false;
    return true;
}

} // namespace

BasicEnemy::BasicEnemy() { getGame().registerObject(this); }

vesk::Box BasicEnemy::getWorldBox() { return getBox().transformed(getMatrix()); }

void BasicEnemy::checkBounds()
{
    if (isHeldToBound() && !overlaps(getWorldBox(), getBound()))
        getMessageServer()->sendKill(nullptr, this);
}

int BasicEnemy::getDebrisCount() { return debrisCountFor(getVolume(), currentMode()); }

int BasicEnemy::getExplosionCount() { return explosionCountFor(getVolume()); }

void BasicEnemy::processMessages()
{
    // The credit of a destruction goes to the last ship that hit in this pass, even when the
    // finishing blow came from debris or the terrain.
    lastAttacker_ = nullptr;
    for (Message* m : getMessages())
        if (m->getKind() == Message::DAMAGE && toPlayer(m->getFrom()))
            lastAttacker_ = m->getFrom();
    Base::processMessages();
}

void BasicEnemy::onUpdate(UpdateMessage* message)
{
    checkBounds();
    // The bound template's own test (by position) is replaced by the box test above.
    Framed::onUpdate(message);
}

GameObject* BasicEnemy::getDamageCredit(DamageMessage* message)
{
    return lastAttacker_ ? lastAttacker_ : message->getFrom();
}

void BasicEnemy::onDestroy(DestroyMessage* message)
{
    Base::onDestroy(message);
    if (IPlayer* killer = toPlayer(message->getFrom()))
        killer->call("addCharge", boost::any(chargeAward_));
    const vesk::Box box = getBox();
    const vesk::matrix44 transform = getMatrix();
    if (message->getFlags() == DestroyMessage::NORMAL)
        spawnDebris(getDebrisCount(), box, transform);
    spawnExplosions(box, transform, getExplosionCount(), 1.5f);
}

Enemy::Enemy() { setParent(Globals::getInstance()); }

bool ChildEnemy::isHeldToBound()
{
    for (GameObject* a = getParent(); a; a = a->getParent())
        if (toSolid(a))
            return false;
    return true;
}

} // namespace trenzel
