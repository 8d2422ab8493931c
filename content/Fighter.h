#pragma once
// The small fighter with two wings. A fighter that loses a wing drops its controller: it falls
// with the debris drift and spirals towards the missing side.

#include <vector>

#include "content/BasicEnemy.h"
#include "content/Burner.h"
#include "world/HaveDirection.h"
#include "world/HaveVelocity.h"

namespace trenzel {

class Fighter : public HaveVelocity<HaveDirection<Enemy>> {
public:
    // A wing: a breakable part under the fighter.
    class Parts : public ChildEnemy {
    public:
        Parts();
        void onCollide(CollideMessage* message) override;
    };

    Fighter();

    void onUpdate(UpdateMessage* message) override;
    void onDestroy(DestroyMessage* message) override;
    void setGroup(unsigned group) override;
    float getDrawPriority() override { return 1.1f; }
    // The body, then a flame behind each wing that is left.
    void draw() override;
    std::vector<Burner> getBurners();

    // Null once that wing is gone.
    Parts* getWing(int i) const { return wings_[i]; }
    float getRoll() const { return roll_; }
    int getBurnerFrame() const { return burnerFrame_; }

private:
    Parts* wings_[2] = {nullptr, nullptr};
    float roll_ = 0;
    int burnerFrame_ = 0;
};

} // namespace trenzel
