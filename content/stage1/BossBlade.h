#pragma once
// The blades that hang from the stage 1 boss's arms from phase 2 on. A blade generator keeps one
// blade alive, making a new one 240 frames after the last died. Blocks pushed into a blade wear
// it down; a large block breaks it.

#include "content/BasicEnemy.h"
#include "content/stage1/Boss.h"
#include "world/HaveDirection.h"
#include "world/HaveParent.h"
#include "world/Optional.h"

namespace trenzel::stage1 {

class Boss::Blade : public ChildEnemy {
public:
    static constexpr float life = 100.0f;

    // Registers with the current game, on the generator.
    explicit Blade(BladeGenerator* generator);
    void onCollide(CollideMessage* message) override;
};

class Boss::BladeGenerator : public HaveDirection<HaveParent<Optional>> {
public:
    static constexpr int respawnFrames = 240;

    // On the layer at the position, facing the direction; its first blade at once.
    BladeGenerator(GameObject* layer, const vesk::vector4& position, const vesk::vector4& direction);

    // The live blade, or null.
    Blade* getBlade() const { return blade_; }
    void onUpdate(UpdateMessage* message) override;

private:
    Blade* blade_ = nullptr;
    int sinceDeath_ = 0;
};

} // namespace trenzel::stage1
