#pragma once
// The ship's laser: a stream of points that leaves the ship along its aim and bends as the ship
// turns. Each point flies 20 units per frame, hurts what it touches and passes through one slow
// debris cube before it stops. Releasing the button stops the emission; the stream flies on,
// and the laser removes itself when its last point is spent.

#include <deque>

#include "vesk/vector4.h"
#include "world/HavePosition.h"
#include "world/HaveTexture.h"
#include "world/Kinds.h"

namespace trenzel {

class GameObject;

class GLaser : public HaveTexture<HavePosition<IBullet>> {
public:
    struct Point {
        vesk::vector4 position{0.0f, 0.0f, 0.0f, 1.0f};
        float radius = 5.0f;
        vesk::vector4 direction{1.0f, 0.0f, 0.0f, 0.0f};
        // 0: spent.
        int pierce = 2;
        // A point overlaps what it passes for a few half-steps; it counts each thing once.
        unsigned lastHit = 0;
    };

    // Registers with the game; the damage per contact follows the participants.
    explicit GLaser(GameObject* owner);

    void onUpdate(UpdateMessage* message) override;
    void draw() override;
    float getDrawPriority() override { return 9.0f; }

    // Where new points start and where they fly, refreshed by the ship every frame.
    void setEmitter(const vesk::vector4& position, const vesk::vector4& direction);
    void stop() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    GameObject* getOwner() const { return owner_; }
    float getDamage() const { return damage_; }
    float getWidth() const { return width_; }
    // The group it spares (0: none).
    void setGroup(unsigned group) { group_ = group; }
    // Newest first.
    const std::deque<Point>& getPoints() const { return points_; }

    static float damageFor(int participants);

private:
    void advance();
    void hit(Point& point);

    GameObject* owner_;
    bool stopped_ = false;
    unsigned group_ = 0;
    vesk::vector4 emitDirection_{1.0f, 0.0f, 0.0f, 0.0f};
    float damage_;
    float radius_ = 5.0f;
    float width_ = 20.0f;
    std::deque<Point> points_;
};

} // namespace trenzel
