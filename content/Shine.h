#pragma once
// A beam of light from a dying boss: a thin additive triangle from the parent's position that
// grows to 400 units along a random direction and brightens slowly. It lives as long as its
// parent.

#include "vesk/vector4.h"
#include "world/HavePosition.h"
#include "world/Kinds.h"

namespace trenzel {

class Shine : public HavePosition<IEffect> {
public:
    static constexpr float maxLength = 400.0f;

    // Registers with the current game; the direction is the visual generator's.
    explicit Shine(GameObject* parent);

    const vesk::vector4& getDirection() const { return direction_; }
    float getLength() const { return length_; }
    float getAlpha() const { return alpha_; }
    // The parent while it lives, else null.
    GameObject* getParentObject();

    void onUpdate(UpdateMessage* message) override;
    void draw() override;
    float getDrawPriority() override { return 6.0f; }

private:
    // By id: the parent may be gone by the time the beam looks.
    unsigned parentId_;
    vesk::vector4 direction_;
    float length_ = 0.0f;
    float alpha_ = 0.0f;
};

} // namespace trenzel
