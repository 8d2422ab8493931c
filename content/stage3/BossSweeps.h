#pragma once
// The stage 3 boss's sweeps of beams: script objects that send LaserBits from the core to their
// places along a line, one after another, and end after the last or as soon as the core dies.
// The first is the model; the others vary the count, spacing and lines.

#include "content/stage3/Boss.h"
#include "vesk/vector4.h"
#include "world/Optional.h"

namespace trenzel::stage3 {

// A sweep of LaserBits: every `interval` frames (from its first frame) one bit leaves the core for
// its place and fires along its facing when it arrives; after the last it ends. It ends at once
// when the core dies.
class Boss::Sweep : public Optional {
public:
    static constexpr int travel = 40;

    Sweep(Boss* boss, int count, int interval);

    void onUpdate(UpdateMessage* message) override;
    int getShots() const { return shots_; }
    int getCount() const { return count_; }

protected:
    // Bit n's place and its beam's direction.
    virtual void line(int n, vesk::vector4& goal, vesk::vector4& direction) = 0;
    // Whether bit n is left out (a gap to fly through).
    virtual bool skipped(int n) { (void)n; return false; }
    Boss* boss() const { return boss_; }

private:
    Boss* boss_;
    int count_;
    int interval_;
    int frame_ = 0;
    int shots_ = 0;
};

// 13 beams every 10 frames along its side's line, at origin + (360 − 60 n) × axis: side 0 from the
// top edge, firing down, right to left; side 1 from the bottom, firing up, left to right.
class Boss::ShootPararelLaser1 : public Sweep {
public:
    static constexpr int count = 13;
    static constexpr int interval = 10;
    static constexpr float spacing = 60.0f;
    static constexpr float reach = 360.0f;

    ShootPararelLaser1(Boss* boss, int side);
    static void sideLine(int side, vesk::vector4& origin, vesk::vector4& axis, vesk::vector4& direction);

protected:
    void line(int n, vesk::vector4& goal, vesk::vector4& direction) override;

private:
    int side_;
};

// Five beams from the left edge, firing right, 120 apart: lanes to sit in.
class Boss::ShootPararelLaser2 : public Sweep {
public:
    static constexpr int count = 5;
    static constexpr int interval = 8;
    static constexpr float spacing = 120.0f;
    explicit ShootPararelLaser2(Boss* boss);

protected:
    void line(int n, vesk::vector4& goal, vesk::vector4& direction) override;
};

// Nine slanted beams 90 apart, from the top (side 0) or the bottom (side 1), 30° off the vertical.
class Boss::ShootPararelLaser3 : public Sweep {
public:
    static constexpr int count = 9;
    static constexpr int interval = 10;
    static constexpr float spacing = 90.0f;
    static constexpr float slant = 30.0f;
    ShootPararelLaser3(Boss* boss, int side);

protected:
    void line(int n, vesk::vector4& goal, vesk::vector4& direction) override;

private:
    int side_;
};

// A lattice: four beams down from the top and four right from the left edge, 150 apart.
class Boss::ShootPararelLaser4 : public Sweep {
public:
    static constexpr int count = 8;
    static constexpr int interval = 10;
    static constexpr float spacing = 150.0f;
    explicit ShootPararelLaser4(Boss* boss);

protected:
    void line(int n, vesk::vector4& goal, vesk::vector4& direction) override;
};

// `count` beams down from the top, `spacing` apart, centred on the ship's x when it starts and
// laid left to right: a band to leave.
class Boss::ShootPararelLaser11 : public Sweep {
public:
    static constexpr int interval = 6;
    ShootPararelLaser11(Boss* boss, int count, float spacing);
    float getCentre() const { return centre_; }

protected:
    void line(int n, vesk::vector4& goal, vesk::vector4& direction) override;

private:
    float spacing_;
    float centre_;
};

// Twelve beams outwards from round the core, 30° apart, turned by a draw of the boss's generator.
class Boss::ShootPararelLaser12 : public Sweep {
public:
    static constexpr int count = 12;
    static constexpr int interval = 8;
    static constexpr float radius = 70.0f;
    explicit ShootPararelLaser12(Boss* boss);

protected:
    void line(int n, vesk::vector4& goal, vesk::vector4& direction) override;

private:
    float turn_;
};

// Seven beams from the left edge, firing right, 80 apart, upwards (side 0) or downwards (side 1),
// with one left out at a lane drawn from the boss's generator.
class Boss::ShootPararelLaser13 : public Sweep {
public:
    static constexpr int count = 7;
    static constexpr int interval = 10;
    static constexpr float spacing = 80.0f;
    ShootPararelLaser13(Boss* boss, int side);
    int getGap() const { return gap_; }

protected:
    void line(int n, vesk::vector4& goal, vesk::vector4& direction) override;
    bool skipped(int n) override { return n == gap_; }

private:
    int side_;
    int gap_;
};

} // namespace trenzel::stage3
