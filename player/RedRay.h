#pragma once
// A boss's homing red ray. It is ground, so solid to the ship: it homes on the nearest ship for
// 60 frames, then speeds up straight on; it bounces off ground, wears down on what it touches,
// and a ship's blast can push it back (it then stops sparing its boss).

#include "vesk/CollisionModel.h"
#include "vesk/vector4.h"
#include "world/HavePosition.h"
#include "world/HaveVelocity.h"
#include "world/Kinds.h"
#include "world/PolyLine.h"

namespace trenzel {

using RedRayBase = HaveVelocity<PolyLine<HavePosition<IGround>>>;

class RedRay : public RedRayBase {
public:
    static constexpr int homingFrames = 60;

    // Registers with the game, in the core's group when the core is solid.
    RedRay(const vesk::vector4& start, const vesk::vector4& velocity, GameObject* core);

    vesk::ICollisionModel* getCollisionModel() override { return &model_; }
    float getVolume() override;
    void setPosition(const vesk::vector4& p) override;
    void onUpdate(UpdateMessage* message) override;
    void onCollide(CollideMessage* message) override;
    // Pushed twice as hard as the push says; a ship's push makes the ray its own.
    void onAccel(AccelMessage* message) override;
    void draw() override;
    float getDrawPriority() override { return 9.0f; }

    GameObject* getCore() const { return core_; }
    GameObject* getPusher() const { return pusher_; }
    float getLife() const { return life_; }
    int getAge() const { return age_; }

private:
    GameObject* core_;
    GameObject* pusher_ = nullptr;
    float life_ = 3.0f;
    int age_ = 0;
    vesk::SimplePointCollisionModel model_;
};

} // namespace trenzel
