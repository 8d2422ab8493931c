#pragma once
// Stage 4's third scene, 4800 frames (2400 of advance at −0.5): what the hall sends at the ship,
// one kind at a time, then all of it with the last machine; the floor and ceiling run out and
// the hall opens, and everything has passed before the shaft of the next scene turns the scroll.
//   1. (0–350) The carrier of the last scene passes; nothing new.
//   2. (350–800) Zabs alone: a nest in the floor lets them up one at a time (GenZab1), one in
//      the ceiling lets them down in pairs (GenZab2); each drifts, then thrusts once at the
//      ship. Blasted, a zab flies on as a weapon into what it meets.
//   3. (800–1050) Eggs alone (GenEgg): three glide in by turns, high, low, middle, open and
//      fire their two missiles straight ahead, and back off.
//   4. (1050–1400) Heavy fighters alone (GenHeavyFighter): one fires its missile runs and
//      turns away (HeavyFighter_Missiles), then one glides in, fires ahead, U-turns towards the
//      middle firing from its arms and leaves (HeavyFighter_Turns1).
//   5. (1400–1700) Together: Act3's platform rises out of the open floor with two laser turrets
//      that warm as it rises and close the low half, a ring of zabs bursts (GenZab4) and a fan
//      of zabs comes from the right (GenZab3), with an egg.
//   6. (1700–2400) Rest, a few blocks, while the platform is carried off.

#include "content/HeavyFighter.h"
#include "content/stage4/Scene.h"

namespace trenzel {
class Missile;
} // namespace trenzel

namespace trenzel::stage4 {

class Scene3 : public LeftScrollScene {
public:
    static constexpr int lastFrame = 4800;
    static constexpr float terrainFrom = 0.0f;
    // The last slabs have left the field by the end: the next scene scrolls downwards.
    static constexpr float terrainEnd = 800.0f;

    // Glides 300 along its heading over 150 frames (sine easing) and fires a burst missile
    // ahead from each side part left; then makes an eased U-turn over 120 frames towards the
    // middle of the hall (never into the wall it flies by) while it creeps on at 0.6, firing two
    // burst missiles from each arm left when it stands across the hall (frame 60); then it
    // speeds away, 0.03 a frame faster each frame, and is killed after 240 frames.
    class HeavyFighter_Turns1 : public HeavyFighter_Controler<HeavyFighter_Turns1> {
    public:
        static constexpr float glide = 300.0f;
        static constexpr int glideFrames = 150;
        static constexpr int turnFrames = 120;
        static constexpr int armVolleyAt = 60;
        static constexpr float creep = 0.6f;
        static constexpr float armSwings[2] = {50.0f, 100.0f};
        static constexpr float armSwingTurn = 135.0f;
        static constexpr float leaveThrust = 0.03f;
        static constexpr int leaveFrames = 240;

        HeavyFighter_Turns1();
        void setObject(GameObject* o) override;
        // +1 turning left (counter-clockwise), −1 right; chosen when bound.
        float getTurnSign() const { return turn_; }

    private:
        void arrive();
        void uturn();
        void leave();
        Missile* launch(const vesk::vector4& world, const vesk::vector4& direction);

        vesk::vector4 glide_;
        vesk::vector4 heading_;
        float turn_ = 1;
        float speed_ = 0;
    };

    // A zab nest: a block of terrain at the act's place; once within reach and until it has
    // passed x = stopAt it lets `count` zabs out, `perRelease` at a time, every `period` frames,
    // pushed off along `push`.
    class ZabNest : public Act {
    public:
        ZabNest(float x, float y, const vesk::vector4& push, int count, int perRelease, int period);
        int getReleased() const { return released_; }

    protected:
        void act(int frame) override;
        // The nest's block; none for a generator that stands off the field.
        virtual void build() {}
        // The zabs of one release around the nest.
        virtual void release(int n);

        vesk::vector4 push_;
        int count_;
        int perRelease_;
        int period_;
        int released_ = 0;
        int wait_ = 0;
        bool built_ = false;
    };

    // In the floor: one at a time, upwards.
    class GenZab1 : public ZabNest {
    public:
        GenZab1(float x);

    protected:
        void build() override;
    };
    // In the ceiling: pairs, downwards.
    class GenZab2 : public ZabNest {
    public:
        GenZab2(float x);

    protected:
        void build() override;
    };
    // Off the right edge: fans of three towards the left.
    class GenZab3 : public ZabNest {
    public:
        GenZab3(float x, float y);

    protected:
        void release(int n) override;
    };
    // Off the right edge: a ring of six bursting outwards, twice.
    class GenZab4 : public ZabNest {
    public:
        GenZab4(float x, float y);

    protected:
        void release(int n) override;
    };

    // Off the right edge: missile eggs at the heights given, one every `period` frames once
    // within reach.
    class GenEgg : public Act {
    public:
        static constexpr int period = 150;
        static constexpr float heights[3] = {130.0f, -130.0f, 0.0f};
        GenEgg(float x, float y);

    protected:
        void act(int frame) override;

    private:
        int released_ = 0;
        int wait_ = 0;
    };

    // Off the right edge: a HeavyFighter_Missiles fighter high once within reach, and a
    // HeavyFighter_Turns1 fighter low `second` frames later.
    class GenHeavyFighter : public Act {
    public:
        static constexpr int second = 420;
        GenHeavyFighter(float x, float y);

    protected:
        void act(int frame) override;

    private:
        int started_ = -1;
    };

    // The platform: rises out of the open floor once the scroll has brought it to x = riseAt
    // and slides towards the ship, turning the gear on its front with its travel (Linkage1); two
    // laser turrets on it open as it rises and fire along the low half; the first turret powers
    // the platform (a destroy linkage): break it and the platform breaks with all it carries.
    class Act3 : public Machine {
    public:
        static constexpr float riseAt = 360.0f;
        static constexpr float rise = 260.0f;
        static constexpr int riseFrames = 200;
        static constexpr float slide = -120.0f;
        static constexpr int slideFrames = 300;
        Act3(float x, float y);

    protected:
        void build() override;
    };

    explicit Scene3(StageBase& stage) : LeftScrollScene(stage) {}

protected:
    void script(int frame) override;
};

} // namespace trenzel::stage4
