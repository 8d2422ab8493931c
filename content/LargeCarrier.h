#pragma once
// The large carrier of stage 1: a hull with six hatches that release fighters. It cannot be hurt
// while any hatch lives.

#include <vector>

#include "content/BasicEnemy.h"
#include "content/Burner.h"
#include "content/EnemyControler.h"
#include "content/HaveInvincibleMode.h"
#include "content/LargeHatch.h"
#include "world/HaveDirection.h"

namespace trenzel {

class LargeCarrier : public HaveInvincibleMode<HaveDirection<Enemy>> {
public:
    static constexpr int hatchCount = 6;
    // The hull boxes: drawn, never hit.
    static const vesk::Box hullBoxes[5];

    LargeCarrier();
    void onUpdate(UpdateMessage* message) override;
    void onDestroy(DestroyMessage* message) override;
    // The body, the hull and the two flames at the stern.
    void draw() override;
    std::vector<Burner> getBurners();

    // Null once that hatch is gone.
    LargeHatch* getHatch(int i) const { return hatches_[i]; }
    int getFrame() const { return frame_; }

private:
    LargeHatch* hatches_[hatchCount] = {};
    BoxMesh hullMeshes_[5];
    int frame_ = 0;
};

// Gives the hatches their fighter generators, enters 500 along its direction over 300 frames with
// sine easing, then drifts left by 0.3 a frame.
class LargeCarrier_GenFighter : public TControler<LargeCarrier> {
public:
    void setObject(GameObject* o) override;
    void onUpdate(UpdateMessage* message) override;

protected:
    // Hatch i's generator; the entry and drift stay the same for every kind of cargo.
    virtual IControler* makeHatchControler(int delay);

private:
    vesk::vector4 start_;
    vesk::vector4 target_;
    int frame_ = 0;
};

// The same carrier with missile shells in its hatches: each hatch releases a Shell under
// Shell_BurstMissile on the fighter carrier's period and delays.
class LargeCarrier_GenMissileShell : public LargeCarrier_GenFighter {
protected:
    IControler* makeHatchControler(int delay) override;
};

} // namespace trenzel
