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

// Glides the turtle by a distance over a number of frames, eased: at frame k of n it moves by
// D × (sin(90° k ÷ n) − sin(90° (k − 1) ÷ n)); every frame it adds its drift.
class Turtle_Controler : public EnemyControler<Turtle, Turtle_Controler> {
public:
    explicit Turtle_Controler(int glideFrames) : glideFrames_(glideFrames) {}
    void onUpdate(UpdateMessage* message) override;

    int getFrame() const { return frame_; }
    // The glide's distance D, set on binding.
    const vesk::vector4& getDistance() const { return d_; }

protected:
    // Beside the glide, every frame.
    virtual vesk::vector4 drift() = 0;

    vesk::vector4 d_;

private:
    int glideFrames_;
    int frame_ = 0;
};

// D = distance × the turtle's direction over 240 frames; with the flag it follows the scroll.
class Turtle_Wait : public Turtle_Controler {
public:
    static constexpr int glideFrames = 240;
    Turtle_Wait(float distance, bool followScroll);
    void setObject(GameObject* o) override;

protected:
    vesk::vector4 drift() override;

private:
    float distance_;
    bool followScroll_;
};

// Faces up, D = 450 to the left with the side flag, to the right without, over 300 frames; it
// drifts at half the scroll.
class Turtle_Sliding : public Turtle_Controler {
public:
    static constexpr int glideFrames = 300;
    static constexpr float slide = 450;
    explicit Turtle_Sliding(bool side);
    void setObject(GameObject* o) override;

protected:
    vesk::vector4 drift() override;

private:
    bool side_;
};

} // namespace trenzel
