#pragma once
// Everything that lives in a game: ships, enemies, bullets, grounds, layers, effects. Objects
// never change each other directly; they send messages, which the receiver handles when the game
// processes it.

#include <string>

#include "world/HaveMessageQueue.h"

namespace vesk {
struct vector4;
struct matrix44;
} // namespace vesk

namespace trenzel {

class GameObject : public HaveMessageQueue {
public:
    // Family bits of getKind(); a family's bits come from the interface it derives from.
    enum KindBits : unsigned {
        PLAYER = 0x1,
        ENEMY = 0x2,
        GROUND = 0x4,
        BULLET = 0x8,
        EFFECT = 0x10,
        LAYER = 0x20,
        SOLID = 0x400,
        FRACTION = 0x800,
    };

    // Queues a construct message to itself, so the first processMessages starts with onConstruct.
    // Registering with the game is left to the concrete class.
    GameObject();
    ~GameObject() override;

    void draw() override;
    // Final and inline: the walk, the message server and the collision phase ask every object.
    bool isKilled() final { return killed_; }
    void receive(Message* message) final { HaveMessageQueue::receive(message); }
    bool call(const std::string& name, const boost::any& argument) override;
    void onConstruct(ConstructMessage* message) override;
    void onUpdate(UpdateMessage* message) override;
    void onKill(KillMessage* message) override;
    // Marks the object destroyed and queues its kill, sent in the destroyer's name.
    void onDestroy(DestroyMessage* message) override;
    void onDamage(DamageMessage* message) override;
    void onCollide(CollideMessage* message) override;
    void onAccel(AccelMessage* message) override;
    void onCall(CallMessage* message) override;
    // Deletes the object; the game calls it one step after the object was removed.
    virtual void release();
    // Lower is drawn first; the draw pass skips negative priorities.
    virtual float getDrawPriority();
    virtual const vesk::vector4& getPosition() = 0;
    // Column-major, as OpenGL takes it.
    virtual const vesk::matrix44& getMatrix() = 0;
    virtual GameObject* getParent();
    virtual unsigned getKind();
    // Dynamic type name, then one line per attribute, starting with the position.
    virtual std::string toString();
};

} // namespace trenzel
