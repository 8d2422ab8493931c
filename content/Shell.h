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
        void onUpdate(UpdateMessage* message) override;
        // With its front piece.
        void setGroup(unsigned group) override;
        void setFront(ChildEnemy* front) { front_ = front; }

    private:
        ChildEnemy* front_ = nullptr;
    };

    Shell();
    void onUpdate(UpdateMessage* message) override;
    void onCollide(CollideMessage* message) override;
    // With the halves and their front pieces that are left, so that the pieces never touch
    // each other.
    void setGroup(unsigned group) override;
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

class Missile;

// Dashes d along its direction (an eased dash of trunc(d ÷ 3) frames) and takes a fresh group;
// turns towards the nearest ship for 60 frames, opening at the 30th; launches one missile; closes
// 30 frames later and turns away by 120° over 60 frames; then accelerates off along its heading.
// The missile is the kind's (Shell_BurstMissile, Shell_GravityMissile).
class Shell_LaunchMissile : public EnemyControler<Shell, Shell_LaunchMissile> {
public:
    static constexpr int aimFrames = 60;
    static constexpr int openAt = 30;
    static constexpr int closeAt = 30;
    static constexpr int turnAwayFrames = 60;
    static constexpr float turnAway = 120.0f;
    static constexpr float steer = 0.1f;
    static constexpr float thrust = 0.1f;

    explicit Shell_LaunchMissile(float distance, bool followScroll = false);
    void onUpdate(UpdateMessage* message) override;

protected:
    // An unplaced missile of the kind.
    virtual Missile* makeMissile() = 0;

private:
    void dash();
    void aim();
    void launch();
    void hold();
    void turn();
    void leave();

    float distance_;
    bool followScroll_;
    vesk::vector4 away_;
};

class Shell_BurstMissile : public Shell_LaunchMissile {
public:
    explicit Shell_BurstMissile(float distance, bool followScroll = false) : Shell_LaunchMissile(distance, followScroll) {}

protected:
    Missile* makeMissile() override;
};

class Shell_GravityMissile : public Shell_LaunchMissile {
public:
    explicit Shell_GravityMissile(float distance, bool followScroll = false) : Shell_LaunchMissile(distance, followScroll) {}

protected:
    Missile* makeMissile() override;
};

// Glides `distance` along its first heading in 120 frames (sine easing), opens at once, sends a
// fan of `missiles` missiles 25° apart about its heading at its 30th frame there (from 15 ahead
// of its centre, in its group, each swinging out 45 along its own heading so the fan opens at
// once), closes at the 90th and at the 120th backs 300 away in 120 frames (cosine easing), when
// it is killed.
class Shell_Launcher : public EnemyControler<Shell, Shell_Launcher> {
public:
    static constexpr int arriveFrames = 120;
    static constexpr int launchAt = 30;
    static constexpr int closeAt = 90;
    static constexpr int leaveAt = 120;
    static constexpr float spread = 25.0f;
    static constexpr float muzzle = 15.0f;
    static constexpr float swing = 45.0f;
    static constexpr float backDistance = 300.0f;
    static constexpr int backFrames = 120;

    explicit Shell_Launcher(float distance = 200.0f, int missiles = 5, bool followScroll = false);
    void setObject(GameObject* o) override;
    void onUpdate(UpdateMessage* message) override;
    int getMissiles() const { return missiles_; }

private:
    void arrive();
    void fire();
    void back();
    void launch();

    float distance_;
    int missiles_;
    bool followScroll_;
    vesk::vector4 glide_;
};

} // namespace trenzel
