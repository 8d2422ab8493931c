#pragma once
// Solids with real collision models for the world's tests and benchmarks: a sphere and an
// oriented box that move by a velocity and log the collide messages they get.

#include <vector>

#include "vesk/CollisionModel.h"
#include "vesk/matrix44.h"
#include "vesk/vector4.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"
#include "world/Message.h"

namespace trenzel::test {

struct Contact {
    unsigned from;
    vesk::vector4 position;
    vesk::vector4 normal;
    float depth;
};

class Body : public IEnemy {
public:
    const vesk::vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override { return matrix_; }
    void onUpdate(UpdateMessage* m) override
    {
        IEnemy::onUpdate(m);
        position_ += velocity_;
        refresh();
    }
    void onCollide(CollideMessage* m) override
    {
        IEnemy::onCollide(m);
        contacts_.push_back({m->getFrom() ? m->getFrom()->getId() : 0, m->getPosition(), m->getNormal(),
                             m->getDepth()});
    }
    // Moves the model to the body; the world does this through the update.
    virtual void refresh() = 0;

    vesk::vector4 position_{0, 0, 0, 1};
    vesk::vector4 velocity_{0, 0, 0, 0};
    vesk::matrix44 matrix_;
    std::vector<Contact> contacts_;
};

class Ball : public Body {
public:
    Ball(const vesk::vector4& position, float radius)
    {
        position_ = position;
        model_.setRadius(radius);
        refresh();
    }
    vesk::ICollisionModel* getCollisionModel() override { return &model_; }
    float getVolume() override
    {
        const float r = model_.getRadius();
        return 4.0f / 3.0f * 3.14159f * r * r * r;
    }
    void refresh() override
    {
        matrix_ = vesk::translationMatrix(position_.x, position_.y, position_.z);
        model_.setCenter(position_);
    }

    vesk::SimplePointCollisionModel model_;
};

class Block : public Body {
public:
    // halfExtents per axis, turned by degrees about z.
    Block(const vesk::vector4& position, const vesk::vector4& halfExtents, float degrees = 0)
        : degrees_(degrees)
    {
        position_ = position;
        model_.setBox(vesk::Box(halfExtents));
        refresh();
    }
    vesk::ICollisionModel* getCollisionModel() override { return &model_; }
    float getVolume() override
    {
        const vesk::vector4 s = model_.getBox().size();
        return s.y * s.x * s.z;
    }
    void refresh() override
    {
        matrix_ = vesk::translationMatrix(position_.x, position_.y, position_.z);
        matrix_.rotate(degrees_, 0, 0, 1);
        model_.setMatrix(matrix_);
    }

    float degrees_;
    vesk::BoxCollisionModel model_;
};

} // namespace trenzel::test
