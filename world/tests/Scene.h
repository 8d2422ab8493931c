#pragma once
// A busy field of moving spheres and boxes that bounce off each other, die after a number of
// hits and are replaced, all drawn from one seeded generator. Every receiver hashes the collide
// messages it gets, so two runs can be compared message by message.

#include <cstdint>
#include <map>

#include "vesk/Random.h"
#include "world/World.h"
#include "world/tests/Bodies.h"
#include "world/tests/Probe.h"

namespace trenzel::test {

class Scene;

// FNV-1a, continued over the bytes given.
inline void hashBytes(std::uint64_t& h, const void* data, std::size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

template <class B>
class Mover : public B {
public:
    template <class... Args>
    Mover(Scene& scene, const vesk::vector4& velocity, Args&&... args);
    void onUpdate(UpdateMessage* m) override;
    void onCollide(CollideMessage* m) override;
    void onKill(KillMessage* m) override;

private:
    Scene& scene_;
    int hits_ = 0;
};

// Keeps the population topped up; being created first, it runs first in every walk.
class Scene : public Thing {
public:
    // The field is the square of half width half about the origin.
    Scene(int seed, int population, int hitsToDie = 12, float half = 1450)
        : random_(seed), population_(population), hitsToDie_(hitsToDie), half_(half), base_(getId())
    {
        World::current()->registerObject(this);
    }

    void onUpdate(UpdateMessage* m) override
    {
        Thing::onUpdate(m);
        while (alive_ < population_)
            spawn();
    }

    float draw01() { return static_cast<float>(random_.nextReal()); }
    float draw(float lo, float hi) { return lo + (hi - lo) * draw01(); }

    void spawn()
    {
        const vesk::vector4 p(draw(-half_, half_), draw(-half_, half_), draw(-20, 20), 1);
        const vesk::vector4 v(draw(-4, 4), draw(-4, 4), 0, 0);
        GameObject* o;
        if (draw01() < 0.75f) {
            o = new Mover<Ball>(*this, v, p, draw(4, 16));
        } else {
            const vesk::vector4 h(draw(4, 24), draw(4, 24), draw(4, 24), 0);
            o = new Mover<Block>(*this, v, p, h, draw(0, 90));
        }
        // Some neighbours in creation share a group and pass through each other.
        auto* s = static_cast<Solid*>(o);
        const float g = draw01();
        if (g < 0.1f && lastGroup_)
            s->setGroup(lastGroup_);
        else if (g < 0.12f)
            s->setGroup(0);
        lastGroup_ = s->getGroup();
        World::current()->registerObject(o);
        ++alive_;
    }

    unsigned relative(unsigned id) const { return id ? id - base_ : 0; }

    // Per receiver (by relative id): FNV-1a over sender, position, normal and depth bits.
    std::map<unsigned, std::uint64_t> hashes_;
    std::uint64_t messages_ = 0;
    int alive_ = 0;
    int killed_ = 0;

private:
    template <class B>
    friend class Mover;
    vesk::Random random_;
    int population_;
    int hitsToDie_;
    float half_;
    unsigned base_;
    unsigned lastGroup_ = 0;
};

template <class B>
template <class... Args>
Mover<B>::Mover(Scene& scene, const vesk::vector4& velocity, Args&&... args)
    : B(std::forward<Args>(args)...), scene_(scene)
{
    this->velocity_ = velocity;
}

template <class B>
void Mover<B>::onUpdate(UpdateMessage* m)
{
    // Bounce off the walls of the field.
    for (int k = 0; k < 2; ++k) {
        const float p = this->position_[k] + this->velocity_[k];
        if (p > scene_.half_ || p < -scene_.half_)
            this->velocity_[k] = -this->velocity_[k];
    }
    B::onUpdate(m);
}

template <class B>
void Mover<B>::onCollide(CollideMessage* m)
{
    // Ids are taken relative to the scene, so that runs in one process compare equal.
    auto& h = scene_.hashes_.try_emplace(scene_.relative(this->getId()), 14695981039346656037ull).first->second;
    const unsigned from = scene_.relative(m->getFrom() ? m->getFrom()->getId() : 0);
    hashBytes(h, &from, sizeof from);
    hashBytes(h, &m->getPosition(), sizeof(vesk::vector4));
    hashBytes(h, &m->getNormal(), sizeof(vesk::vector4));
    const float depth = m->getDepth();
    hashBytes(h, &depth, sizeof depth);
    ++scene_.messages_;
    // Pushed apart along the normal: the order of a receiver's messages changes its course.
    this->velocity_ += m->getNormal() * 0.3f;
    this->velocity_.w = 0;
    if (++hits_ == scene_.hitsToDie_)
        getMessageServer()->sendDestroy(m->getFrom(), this, 0);
}

template <class B>
void Mover<B>::onKill(KillMessage* m)
{
    --scene_.alive_;
    ++scene_.killed_;
    B::onKill(m);
}

} // namespace trenzel::test
