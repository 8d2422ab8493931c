#pragma once
// The families of game objects and the casts that tell them apart by kind bits (not by run-time
// type information).

#include "world/Solid.h"

namespace trenzel {

class IPlayer : public Solid {
public:
    unsigned getKind() override { return PLAYER | SOLID; }
};

class IEnemy : public Solid {
public:
    unsigned getKind() override { return ENEMY | SOLID; }
};

class IGround : public Solid {
public:
    unsigned getKind() override { return GROUND | SOLID; }
};

// A breakable piece: collides like a solid, is targeted like an enemy, and has its own bit.
class IFraction : public IEnemy {
public:
    unsigned getKind() override { return FRACTION | SOLID | ENEMY; }
    // Units per frame. Weapons pierce slow pieces (up to slowSpeed) and stop at fast ones.
    virtual float getSpeed() { return 0.0f; }
    static constexpr float slowSpeed = 5.0f;
};

class IBullet : public GameObject {
public:
    unsigned getKind() override { return BULLET; }
};

class IEffect : public GameObject {
public:
    unsigned getKind() override { return EFFECT; }
};

class ILayer : public GameObject {
public:
    unsigned getKind() override { return LAYER; }
};

// Each returns the object typed when its kind has the family's bit, else null (also for null).
inline IPlayer* toPlayer(GameObject* o)
{
    return o && (o->getKind() & GameObject::PLAYER) ? static_cast<IPlayer*>(o) : nullptr;
}

inline IEnemy* toEnemy(GameObject* o)
{
    return o && (o->getKind() & GameObject::ENEMY) ? static_cast<IEnemy*>(o) : nullptr;
}

inline IGround* toGround(GameObject* o)
{
    return o && (o->getKind() & GameObject::GROUND) ? static_cast<IGround*>(o) : nullptr;
}

inline ILayer* toLayer(GameObject* o)
{
    return o && (o->getKind() & GameObject::LAYER) ? static_cast<ILayer*>(o) : nullptr;
}

inline Solid* toSolid(GameObject* o)
{
    return o && (o->getKind() & GameObject::SOLID) ? static_cast<Solid*>(o) : nullptr;
}

inline IFraction* toFraction(GameObject* o)
{
    return o && (o->getKind() & GameObject::FRACTION) ? static_cast<IFraction*>(o) : nullptr;
}

} // namespace trenzel
