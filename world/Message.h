#pragma once
// The eight kinds of message through which objects change each other. Messages belong to the
// message server's pools and are handed out again once their receiver has handled them.

#include <string>

#include <boost/any.hpp>

#include "vesk/vector4.h"

namespace trenzel {

class GameObject;
class MessageServer;

class Message {
public:
    // The kind selects the receiver's handler.
    enum Kind { CONSTRUCT = 1, UPDATE, KILL, DAMAGE, DESTROY, COLLIDE, ACCEL, CALL };

    // Kept in the message rather than asked of its type: the walk reads the kind of every
    // message it handles, several times, and a virtual call per read showed in the profile.
    int getKind() const { return kind_; }
    virtual ~Message() = default;

    // In use from the moment it is queued until the receiver has handled or dropped it; the pool
    // never hands out a message in use.
    bool isInUse() const { return inUse_; }
    void setInUse(bool inUse) { inUse_ = inUse; }
    // Null when there was none or it was already killed when the message was sent.
    GameObject* getFrom() const { return from_; }
    GameObject* getTo() const { return to_; }

protected:
    explicit Message(Kind kind) : kind_(kind) {}

private:
    friend class MessageServer;
    const int kind_;
    bool inUse_ = false;
    GameObject* from_ = nullptr;
    GameObject* to_ = nullptr;
};

class ConstructMessage : public Message {
public:
    ConstructMessage() : Message(CONSTRUCT) {}
};

class UpdateMessage : public Message {
public:
    UpdateMessage() : Message(UPDATE) {}
};

class KillMessage : public Message {
public:
    KillMessage() : Message(KILL) {}
};

class DamageMessage : public Message {
public:
    DamageMessage() : Message(DAMAGE) {}
    float getAmount() const { return amount_; }
    // The weapon or effect that did the damage when it is not the sender, else null.
    GameObject* getSource() const { return source_; }

private:
    friend class MessageServer;
    float amount_ = 0;
    GameObject* source_ = nullptr;
};

class DestroyMessage : public Message {
public:
    // 0 for an ordinary destruction (debris and explosion), 1 when a stage clears all at once.
    enum { NORMAL = 0, QUIET = 1 };
    DestroyMessage() : Message(DESTROY) {}
    int getFlags() const { return flags_; }

private:
    friend class MessageServer;
    int flags_ = 0;
};

class CollideMessage : public Message {
public:
    CollideMessage() : Message(COLLIDE) {}
    const vesk::vector4& getPosition() const { return position_; }
    // Points from the other party (the sender) toward the receiver; w = 0.
    const vesk::vector4& getNormal() const { return normal_; }
    float getDepth() const { return depth_; }
    int getSpare() const { return spare_; }
    // The sender's kind mask when it was sent (0 without a sender): a receiver that sorts its
    // contacts by family need not read the sender, which is cold in its cache by then.
    unsigned getFromKind() const { return fromKind_; }

private:
    friend class MessageServer;
    vesk::vector4 position_{0, 0, 0, 1};
    vesk::vector4 normal_{0, 0, 0, 1};
    float depth_ = 0;
    int spare_ = 0;
    unsigned fromKind_ = 0;
};

class AccelMessage : public Message {
public:
    AccelMessage() : Message(ACCEL) {}
    const vesk::vector4& getAcceleration() const { return acceleration_; }

private:
    friend class MessageServer;
    vesk::vector4 acceleration_{0, 0, 0, 1};
};

class CallMessage : public Message {
public:
    CallMessage() : Message(CALL) {}
    const std::string& getName() const { return name_; }
    const boost::any& getArgument() const { return argument_; }

private:
    friend class MessageServer;
    std::string name_;
    boost::any argument_;
};

} // namespace trenzel
