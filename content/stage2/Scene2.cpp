#include "content/stage2/Scene2.h"

#include <cmath>
#include <cstdlib>

#include "content/Mine.h"
#include "content/stage2/FallGround.h"
#include "content/stage2/Scroller.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Layer.h"

namespace trenzel::stage2 {

namespace {

constexpr float degree = 3.14159265358979f / 180.0f;

// Where the slabs come to rest: on the floor of the field and under its ceiling; the stones
// lie on the floor.
constexpr float floorHeight = MiniFallGround::restHeight;
constexpr float ceilingHeight = -MiniFallGround::restHeight;
constexpr float stoneHeight = MiniFallBlock::restHeight;

// Within reach of the field: on the screen or just beyond its right edge (x ≈ ±384 at z = 0),
// where a nest or gate comes to rest, so that what it releases comes in over the edge.
bool inReach(const vesk::vector4& p) { return std::fabs(p.x) < 440.0f && std::fabs(p.y) < 270.0f; }
// Carried off to the left by the world: gone for good.
bool carriedOff(const vesk::vector4& p) { return p.x < -450.0f; }

struct Surge {
    int frame;
    float dx, dy;
    int frames;
};

// The scroll's track. A surge is two or three scrollers a little apart, so the speed steps up
// and down instead of jumping; the stretches between surges stand still.
constexpr Surge surges[] = {
    // 1: 800 in 660 frames.
    {0, 400, 0, 600},
    {60, 400, 0, 600},
    // 3: 1200 in 960 frames.
    {2100, 600, 0, 900},
    {2160, 600, 0, 900},
    // 5: the fast one, 2400 in 1020 frames.
    {4800, 800, 0, 900},
    {4860, 800, 0, 900},
    {4920, 800, 0, 900},
    // 6: a lurch back and a slow sway up and back down.
    {6900, -300, 0, 240},
    {7500, 0, 120, 300},
    {7800, 0, -120, 300},
    // 7: 1400 in 960 frames.
    {8400, 700, 0, 900},
    {8460, 700, 0, 900},
};

} // namespace

Scene2::Action1::Action1(float x, float y, Kind kind, int count, int period)
    : kind_(kind), count_(count), period_(period > 0 ? period : 1)
{
    setPosition(vesk::vector4(x, y, 0, 1));
}

void Scene2::Action1::act(int)
{
    const vesk::vector4 p = getPosition();
    if (carriedOff(p) || released_ >= count_) {
        end();
        return;
    }
    if (!inReach(p))
        return;
    if (wait_++ % period_ != 0)
        return;
    ++released_;
    const vesk::vector4 push(-1, 0, 0, 0);
    switch (kind_) {
    case MINE:
        spawnMine<Mine>(p.x, p.y, push);
        break;
    case MINI:
        spawnMine<MiniMine>(p.x, p.y, push);
        break;
    case GRAVITY:
        spawnMine<GravityMine>(p.x, p.y, push);
        break;
    case BURST:
        spawnMine<BurstMine>(p.x, p.y, push);
        break;
    case MINI_BURST:
        spawnMine<MiniBurstMine>(p.x, p.y, push);
        break;
    }
}

Scene2::Action2::Action2(float x, float y, int fan, int volleys, int period)
    : fan_(fan), volleys_(volleys), period_(period > 0 ? period : 1)
{
    setPosition(vesk::vector4(x, y, 0, 1));
}

void Scene2::Action2::act(int)
{
    const vesk::vector4 p = getPosition();
    if (carriedOff(p) || fired_ >= volleys_) {
        end();
        return;
    }
    if (!inReach(p))
        return;
    if (wait_++ % period_ != 0)
        return;
    ++fired_;
    // A little apart from the start and 30° between, so their wings never touch in the dash.
    for (int i = 0; i < fan_; ++i) {
        const float a = (180.0f + 30.0f * (static_cast<float>(i) - 0.5f * static_cast<float>(fan_ - 1))) * degree;
        const vesk::vector4 d(std::cos(a), std::sin(a), 0, 0);
        spawnRushFighter(p.x + 30 * d.x, p.y + 30 * d.y, d, 120);
    }
}

void Scene2::keep(Actor* actor) { actors_.push_back(actor->getId()); }

void Scene2::scroll(float dx, float dy, int frames) { new Scroller(vesk::vector4(dx, dy, 0, 0), frames); }

void Scene2::slantingPair(float x, float y, bool large)
{
    auto* layer = new ScrolledLayer;
    if (large) {
        spawnLargeBlock(x, y, layer);
    } else {
        spawnMediumBlock(x, y, layer);
        spawnMediumBlock(x + 90, y + 40, layer);
    }
}

void Scene2::column(float x, float y, int n, const vesk::vector4& direction, float distance)
{
    for (int i = 0; i < n; ++i)
        spawnRushFighter(x, y + 100.0f * (static_cast<float>(i) - 0.5f * static_cast<float>(n - 1)), direction,
                         distance);
}

void Scene2::vee(float x, float y, const vesk::vector4& direction, float distance)
{
    // The tip leads: the wings start further back along the direction.
    for (int i = -2; i <= 2; ++i) {
        const float back = 40.0f * static_cast<float>(std::abs(i));
        spawnRushFighter(x - direction.x * back, y + 60.0f * static_cast<float>(i), direction, distance);
    }
}

void Scene2::script(int frame)
{
    for (const Surge& s : surges)
        if (frame == s.frame)
            scroll(s.dx, s.dy, s.frames);

    // 1. The first lurch: the rain slants, slabs land on the floor and run past, nothing shoots.
    for (float d : {1.0f, 150.0f, 300.0f, 450.0f, 600.0f})
        if (reached(d))
            slantingPair(500 + 0.25f * d, 330, false);
    for (float d : {100.0f, 350.0f})
        if (reached(d))
            spawnFallPiece<MiniFallGround>(350, 330, floorHeight);

    // 2. Still: fighters, one side at a time, then both.
    if (frame == 900)
        column(-420, 0, 5, fromLeft, 150);
    if (frame == 1140)
        column(420, 0, 5, fromRight, 150);
    if (frame == 1380)
        vee(-420, 80, fromLeft, 200);
    if (frame == 1620)
        vee(420, -80, fromRight, 200);
    if (frame == 1860) {
        column(-420, 0, 3, fromLeft, 150);
        column(420, 0, 2, fromRight, 150);
    }

    // 3. A surge brings two nests, which come to rest just beyond the right edge when the world
    // stops (advance 2000, x ≈ 420), in a passage of slabs on the floor and under the ceiling.
    for (float d : {1050.0f, 1250.0f, 1450.0f, 1650.0f, 1850.0f}) {
        if (reached(d)) {
            // Each comes in from its own edge: the middle stays open.
            spawnFallPiece<MiniFallGround>(420, -330, floorHeight);
            spawnFallPiece<MiniFallGround>(500, 330, ceilingHeight);
        }
    }
    for (float d : {1100.0f, 1400.0f, 1700.0f})
        if (reached(d)) {
            const float rx = signedRandom();
            slantingPair(450 + 100 * rx, 330, false);
        }
    if (reached(1720))
        keep(new Action1(700, 150, Action1::MINE, 4, 100));
    if (reached(1770))
        keep(new Action1(650, -150, Action1::MINE, 4, 100));
    if (frame == 3360)
        column(-420, 0, 3, fromLeft, 150);

    // 4. Still: gravity mines in a row from above while the blocks fall among them; stones drop
    // onto the floor; then a turtle glides in from the right and holds until the next surge
    // carries it off.
    if (frame == 3720) {
        spawnMine<GravityMine>(-220, 320, vesk::vector4(0, -2, 0, 0));
        spawnMine<GravityMine>(0, 340, vesk::vector4(0, -2, 0, 0));
        spawnMine<GravityMine>(220, 320, vesk::vector4(0, -2, 0, 0));
    }
    if (frame == 3840)
        for (int i = 0; i < 5; ++i)
            spawnFallPiece<MiniFallBlock>(-240.0f + 120.0f * static_cast<float>(i), 330, stoneHeight);
    if (frame >= 3780 && frame < 4680 && frame % 75 == 0) {
        const float rx = signedRandom();
        spawnMediumBlock(250 * rx, 330);
    }
    if (frame == 4140)
        column(-420, 0, 3, fromLeft, 150);
    if (frame == 4260)
        spawnTurtle(650, 40, fromRight, 400, true);

    // 5. The fast surge: a corridor of long slabs, large blocks streaming past, rush trios from
    // the right with it, two burst mines.
    for (float d : {2300.0f, 2700.0f, 3100.0f, 3500.0f, 3900.0f}) {
        if (reached(d)) {
            spawnFallPiece<FallGround>(750, -330, FallGround::restHeight);
            spawnFallPiece<FallGround>(900, 330, -FallGround::restHeight);
        }
    }
    for (float d : {2200.0f, 2500.0f, 2800.0f, 3100.0f, 3400.0f, 3700.0f})
        if (reached(d))
            slantingPair(900, 300, true);
    for (float d : {2600.0f, 3200.0f, 3800.0f})
        if (reached(d))
            column(420, 0, 3, fromRight, 120);
    if (reached(3400)) {
        auto* layer = new ScrolledLayer;
        spawnMine<MiniBurstMine>(800, 180, vesk::vector4(), layer);
        spawnMine<MiniBurstMine>(800, -180, vesk::vector4(), layer);
    }
    // Two gates, which stop just beyond the right edge with the world (advance 4400, x ≈ 420).
    if (reached(4120))
        keep(new Action2(700, 130, 3, 4, 150));
    if (reached(4170))
        keep(new Action2(650, -130, 3, 4, 150));

    // 6. Still but for a lurch back and a sway: everything together, and the heavy fliers.
    if (frame == 6300) {
        spawnMissileShell(-500, 200, fromLeft, 250);
        spawnMissileShell(-500, -200, fromLeft, 250);
    }
    if (frame == 6600) {
        spawnMine<BurstMine>(-250, 320, vesk::vector4(0, -2, 0, 0));
        spawnMine<BurstMine>(250, 320, vesk::vector4(0, -2, 0, 0));
    }
    if (frame == 7020)
        spawnHeavyFighter(-600, 120, fromLeft);
    if (frame == 7260) {
        spawnMine<GravityMine>(0, 330, vesk::vector4(0, -2, 0, 0));
        column(420, 0, 4, fromRight, 150);
    }
    if (frame == 7560) {
        keep(new Action1(420, 200, Action1::MINI, 3, 80));
        keep(new Action1(420, -200, Action1::MINI_BURST, 3, 80));
    }
    if (frame == 7920) {
        spawnHeavyFighter(600, -120, fromRight);
        vee(-420, 100, fromLeft, 200);
    }
    if (frame == 8160) {
        spawnMissileShell(-500, 220, fromLeft, 250);
        spawnMissileShell(500, -220, fromRight, 250);
    }

    // 7. The last surge: the rain, one wall of fighters, the lanes; then quiet until the end.
    for (float d : {4450.0f, 4650.0f, 4850.0f, 5050.0f, 5250.0f, 5450.0f})
        if (reached(d)) {
            const float rx = signedRandom();
            slantingPair(350 + 150 * rx, 330, d == 4850.0f);
        }
    if (reached(5000))
        column(420, 0, 5, fromRight, 150);
    // A foretaste of the boss's corridor: two lanes of turning fighters, each throwing a burst.
    if (reached(5150))
        for (int k = 0; k < 4; ++k) {
            spawnTurnFighter(450.0f + 60.0f * static_cast<float>(k), 35, false);
            spawnTurnFighter(450.0f + 60.0f * static_cast<float>(k), -35, true);
        }

    if (frame == lastFrame) {
        // Whatever nest or gate is left does not open on the boss.
        for (unsigned id : actors_)
            if (GameObject* o = getGame().findObject(id); o && !o->isKilled())
                getMessageServer()->sendKill(this, o);
        end();
    }
}

} // namespace trenzel::stage2
