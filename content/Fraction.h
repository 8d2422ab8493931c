#pragma once
// Debris: the cubes a destroyed body breaks into. Slow cubes drift and can be shot; a ship's
// blast flings them, and a fast cube is immune to weapons, breaks on its first contact, hurts
// what it strikes and counts a hit for the ship that launched it. All of them are drawn in one
// batch by the game's Fraction::Drawer.

#include <string>
#include <vector>

#include <boost/any.hpp>

#include "vesk/matrix44.h"
#include "vesk/vector4.h"
#include "world/BatchDrawer.h"
#include "world/HavePointCollision.h"
#include "world/HavePosition.h"
#include "world/Kinds.h"
#include "world/ObjectDraw.h"
#include "world/SpinningCube.h"

namespace trenzel {

class Fraction : public HavePointCollision<SpinningCube<HavePosition<IFraction>>> {
public:
    using Base = HavePointCollision<SpinningCube<HavePosition<IFraction>>>;

    // Faster than this a cube is fast: it flies through weapons and breaks on contact.
    static constexpr float fastSpeed = slowSpeed;
    // The collision radius while slow (0 while fast).
    static constexpr float slowRadius = 6.0f;
    // Half the edge of the drawn cube.
    static constexpr float halfEdge = 4.5f;
    // Off the 640 × 480 screen by more than this, a cube is gone.
    static constexpr float screenMargin = 300.0f;

    // Every piece of the game, drawn as one batch.
    class Drawer : public BatchDrawer<Fraction> {
    public:
        // The current game's drawer, made (and registered) on first use.
        static Drawer& get();
        ~Drawer() override;
        void draw() override;
        using Sight = ViewSight;
        // Appends the quads of a piece with the matrix m, 10 floats a vertex (colour, normal,
        // position), each face wound counter-clockwise seen from outside. With a sight, only the
        // faces turned toward its eye, and nothing for a cube wholly outside its view.
        static void appendCube(const vesk::matrix44& m, const float colour[4], const Sight* sight,
                               std::vector<float>& out);
        // GL draw calls of the last draw (one for any number of pieces).
        int getDrawCalls() const { return drawCalls_; }

    private:
        Drawer() = default;
        std::vector<float> vertices_;
        int drawCalls_ = 0;
    };

    // Registers with the current game and joins the drawer.
    Fraction();

    const vesk::vector4& getVelocity() const { return velocity_; }
    void setVelocity(const vesk::vector4& v);
    // Adds to the velocity as a push does; a player pushing becomes the owner.
    void accelerate(const vesk::vector4& a, GameObject* by);
    float getSpeed() override { return vesk::length(velocity_); }
    bool isFast() { return getSpeed() > fastSpeed; }
    float getGlow() const { return glow_; }
    // The ship whose push last flung it, while that ship lives.
    IPlayer* getOwner();

    void processMessages() override;
    void onUpdate(UpdateMessage* message) override;
    void onAccel(AccelMessage* message) override;
    void onDamage(DamageMessage* message) override;
    void onDestroy(DestroyMessage* message) override;
    bool call(const std::string& name, const boost::any& argument) override;
    // The drawer draws it.
    float getDrawPriority() override { return -1.0f; }
    std::string toString() override;

protected:
    // The collision phase reads a piece's point model only; its matrix is for the drawer.
    bool matrixReadWhileColliding() override { return false; }

private:
    // Contacts of the previous collision phase: impact, crushing, push-out and bounce.
    void handleContacts();

    vesk::vector4 velocity_;
    vesk::vector4 drift_;
    float glow_ = 0.0f;
    // By id: the ship may be gone by the time the cube looks.
    unsigned ownerId_ = 0;
};

} // namespace trenzel
