#pragma once
// The turtle: an armoured carrier of turrets. A round shell of armour plates around its core,
// with four forts on the shell, each a turret that fires aimed shots; the core opens once the
// four forts are gone (see ArmorShip).
//
// Its controllers glide it into place along sine easing: Turtle_Wait moves it by a distance
// along its direction over 240 frames (and, if told, with the scroll throughout); Turtle_Sliding
// turns it to face up and slides it 450 sideways over 300 frames, drifting at half the scroll.

#include "content/ArmorShip.h"
#include "content/EnemyControler.h"
#include "world/ByMode.h"

namespace trenzel {

class Turtle : public ArmorShip {
public:
    static constexpr ByMode<float> coreLife{50, 60, 70, 80, 90};
    static constexpr ByMode<float> fortLife{10, 12, 14, 16, 18};
    static constexpr float plateLife = 20;
    static constexpr int fortCount = 4;
    static constexpr int plateCount = 4;
    // The forts' first shots, staggered so that they never fire together.
    static constexpr int fortDelays[fortCount] = {60, 110, 160, 210};

    // The core, four forts and four plates in the turtle's frame (x along its direction).
    Turtle();
};

class Turtle_Controler : public EnemyControler<Turtle, Turtle_Controler> {
public:
    int getFrame() const { return frame_; }

protected:
    // At frame k of n, the step of the eased glide along d: d × (sin(90° k ÷ n) − sin(90° (k − 1) ÷ n)).
    static vesk::vector4 glideStep(const vesk::vector4& d, int k, int n);

    int frame_ = 0;
};

class Turtle_Wait : public Turtle_Controler {
public:
    static constexpr int glideFrames = 240;
    Turtle_Wait(float distance, bool followScroll);
    void setObject(GameObject* o) override;
    void onUpdate(UpdateMessage* message) override;
    const vesk::vector4& getDistance() const { return d_; }

private:
    float distance_;
    bool followScroll_;
    vesk::vector4 d_;
};

class Turtle_Sliding : public Turtle_Controler {
public:
    static constexpr int glideFrames = 300;
    static constexpr float slide = 450;
    // With the side flag it slides to the left (−x), else to the right.
    explicit Turtle_Sliding(bool side);
    void setObject(GameObject* o) override;
    void onUpdate(UpdateMessage* message) override;
    const vesk::vector4& getDistance() const { return d_; }

private:
    bool side_;
    vesk::vector4 d_;
};

} // namespace trenzel
