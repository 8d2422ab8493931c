/*
 * Keeps a screen flash on its ship, found afresh by id so that no pointer to a vanished ship is
 * held; without a living ship the flash kills itself.
 */
#include "content/DamageFlash.h"

#include <algorithm>

#include "world/IGame.h"
#include "world/IMessageServer.h"

namespace trenzel {

DamageFlash::DamageFlash(GameObject* ship) : shipId_(ship ? ship->getId() : 0) { getGame().registerObject(this); }

void DamageFlash::raise(float k) { intensity_ = std::max(intensity_, k); }

GameObject* DamageFlash::getShip()
{
    GameObject* ship = shipId_ ? getGame().findObject(shipId_) : nullptr;
    return ship && !ship->isKilled() ? ship : nullptr;
}

void DamageFlash::onUpdate(UpdateMessage* message)
{
    HavePosition<IEffect>::onUpdate(message);
    GameObject* ship = getShip();
    if (!ship) {
        getMessageServer()->sendKill(nullptr, this);
        return;
    }
    setPosition(ship->getPosition());
    // Clamped at 0: an intensity of 0.1 goes to 0.06, 0.02, then 0.
    if (intensity_ > 0.0f)
        intensity_ = std::max(intensity_ - 0.04f, 0.0f);
}

} // namespace trenzel
