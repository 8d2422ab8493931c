#pragma once
// The armoured shell: a small core between two armour halves that open to fire. The halves
// carry front pieces that pass their damage on to them.

#include <vector>

#include "content/BasicEnemy.h"
#include "content/Burner.h"
#include "content/EnemyControler.h"
#include "world/HaveDirection.h"
#include "world/HaveMarunageAttrib.h"
#include "world/HaveVelocity.h"

namespace trenzel {

class Shell : public HaveVelocity<HaveDirection<Enemy>> {
public:
    class Parts : public ChildEnemy {
    public:
        Parts();
        void onCollide(CollideMessage* message) override;
    };

    Shell();
    void onUpdate(UpdateMessage* message) override;
    void onCollide(CollideMessage* message) override;
    // The core, then the flame behind it.
    void draw() override;
    std::vector<Burner> getBurners();

    // The halves slide apart to ±12 (open) or back to 0, one unit a frame.
    void open() { opening_ = true; }
    void close() { opening_ = false; }
    bool isOpening() const { return opening_; }
    // Null once gone; 0 upper, 1 lower.
    Parts* getHalf(int i) const { return halves_[i]; }
    int getFrame() const { return frame_; }

private:
    Parts* halves_[2] = {nullptr, nullptr};
    bool opening_ = false;
    int frame_ = 0;
};

// Comes in at 1.3, opens at frame 250 and slows to 0.4 while it fires a Blaster every 80 frames
// (280, 360, 440 for three shots), closes and leaves at 2 from frame 550.
class Shell_Blaster : public TControler<Shell> {
public:
    explicit Shell_Blaster(int shots = 3) : shots_(shots) {}
    void setObject(GameObject* o) override;
    void onUpdate(UpdateMessage* message) override;
    int getShots() const { return shots_; }

private:
    int shots_;
    int frame_ = 0;
};

} // namespace trenzel
