#pragma once
// The egg: a small core inside six shell parts. It arrives with two eased turns, opens its shell
// to release its load, shuts it and backs away. Until every shell part is gone nothing it touches
// wears the core down; the parts break on large terrain and wear on anything else.

#include "content/BasicEnemy.h"
#include "content/EnemyControler.h"
#include "vesk/Box.h"
#include "world/HaveDirection.h"
#include "world/HaveVelocity.h"

namespace trenzel {

class Egg : public HaveVelocity<HaveDirection<Enemy>> {
public:
    using Chain = HaveVelocity<HaveDirection<Enemy>>;

    static constexpr int partCount = 6;
    // Part 0 is on the +y side and part 1 on the −y side (the sides mines leave from); 2 and 3
    // are ahead and behind, 4 and 5 above and below.
    static const vesk::vector4 partAxes[partCount];
    static const vesk::Box partBoxes[partCount];
    static constexpr float partLife = 3.0f;
    // How far an opened part stands out along its axis; it slides one unit a frame.
    static constexpr float openOut = 10.0f;
    static constexpr float crushingVolume = 1000000.0f;
    static constexpr float partWear = 0.1f;
    static constexpr float coreWear = 1.0f;

    class Parts : public ChildEnemy {
    public:
        Parts();
        void onCollide(CollideMessage* message) override;
        float getDrawPriority() override { return 1.1f; }
    };

    Egg();
    void onUpdate(UpdateMessage* message) override;
    void onCollide(CollideMessage* message) override;
    void onDestroy(DestroyMessage* message) override;
    void setGroup(unsigned group) override;
    float getDrawPriority() override { return 1.1f; }

    void open() { opening_ = true; }
    void close() { opening_ = false; }
    bool isOpening() const { return opening_; }
    // How far the parts stand out, 0 shut to openOut.
    float getOpening() const { return out_; }
    // Null once gone.
    Parts* getPart(int i) const { return parts_[i]; }
    bool hasShell() const;

private:
    Parts* parts_[partCount] = {};
    bool opening_ = false;
    float out_ = 0;
};

// The base of egg behaviours. Phase 1 (180 frames): the egg glides the distance along its first
// direction with sine easing while it makes two eased full turns. Phase 2: at its frame 1 the
// shell opens and the load leaves, at 120 it shuts, at 220 the egg turns to back away. Phase 3
// (120 frames): it backs 300 away with cosine easing and is killed. Following the scroll adds
// the world's scroll, turned into the egg's layer, every frame.
class Egg_Controler : public EnemyControler<Egg, Egg_Controler> {
public:
    static constexpr int arriveFrames = 180;
    static constexpr float arriveTurn = 720.0f;
    static constexpr int closeAt = 120;
    static constexpr int backAt = 220;
    static constexpr float backDistance = 300.0f;
    static constexpr int backFrames = 120;

    explicit Egg_Controler(float distance = 300.0f, bool followScroll = false);
    void setObject(GameObject* o) override;
    void onUpdate(UpdateMessage* message) override;
    bool isFollowingScroll() const { return followScroll_; }

protected:
    // The load, released at the first frame of phase 2.
    virtual void release() = 0;

    Egg* egg() { return getObject(); }
    bool hasPart(int i);
    // A point of the egg's own frame in world coordinates, and its heading in world terms.
    vesk::vector4 worldPoint(float x, float y);
    vesk::vector4 worldDirection();

private:
    void arrive();
    void hold();
    void back();

    float distance_;
    bool followScroll_;
    vesk::vector4 glide_;
    vesk::vector4 initialDirection_;
};

// Two mini burst mines from (0, ±25), each only if the shell part on its side is left; they
// leave pushed outwards at pushSpeed.
class Egg_Mine : public Egg_Controler {
public:
    static constexpr float muzzleY = 25.0f;
    static constexpr float pushSpeed = 1.5f;
    using Egg_Controler::Egg_Controler;

protected:
    void release() override;
};

// Two missiles from (−15, ±25), facing the egg's heading.
class Egg_Missile : public Egg_Controler {
public:
    static constexpr float muzzleX = -15.0f;
    static constexpr float muzzleY = 25.0f;
    using Egg_Controler::Egg_Controler;

protected:
    void release() override;
};

// Two laser bits from (0, ±25) that glide 60 along the heading in 40 frames and fire from there.
class Egg_Laser : public Egg_Controler {
public:
    static constexpr float muzzleY = 25.0f;
    static constexpr float bitTravel = 60.0f;
    static constexpr int bitFrames = 40;
    using Egg_Controler::Egg_Controler;

protected:
    void release() override;
};

} // namespace trenzel
