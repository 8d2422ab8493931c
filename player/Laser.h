#pragma once
// An enemy beam: it grows from its emitter (its parent) along the emitter's x axis until it
// hits something that stops it, hurts what it crosses, and fades out once told to or when its
// owner dies.

#include <vector>

#include "vesk/vector4.h"
#include "world/HaveParent.h"
#include "world/HavePosition.h"
#include "world/HaveTexture.h"
#include "world/Kinds.h"

namespace trenzel {

class Laser : public HaveTexture<HaveParent<HavePosition<IBullet>>> {
public:
    // A child of the emitter, registered with the game; the owner is credited for the damage
    // and its group is spared.
    Laser(GameObject* emitter, GameObject* owner);

    void onConstruct(ConstructMessage* message) override;
    void onUpdate(UpdateMessage* message) override;
    void draw() override;
    float getDrawPriority() override { return 9.0f; }
    // The beam stays where it was and fades.
    void onParentDestroyed() override { startFading(); }
    void onParentKilled() override { startFading(); }

    void setRadius(float r) { radius_ = r; }
    void setDamage(float d) { damage_ = d; }
    void setGrowth(float g) { growth_ = g; }
    void startFading() { fading_ = true; }
    bool isFading() const { return fading_; }
    float getLength() const { return length_; }
    float getRadius() const { return radius_; }
    float getAlpha() const { return alpha_; }
    GameObject* getOwner() const { return owner_; }
    // The traced points of the current beam, from the emitter out.
    const std::vector<vesk::vector4>& getPoints() const { return points_; }

private:
    void trace();

    GameObject* owner_;
    unsigned ownerGroup_ = 0;
    float damage_ = 1.5f;
    float length_ = 0.0f;
    float radius_ = 5.0f;
    float growth_ = 10.0f;
    int pierce_ = 2;
    bool fading_ = false;
    float alpha_ = 1.0f;
    std::vector<vesk::vector4> points_;
    std::vector<unsigned> hits_;
};

} // namespace trenzel
