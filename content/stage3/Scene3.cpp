/*
 * Drives a sideways-scrolling scene from a frame script and supplies the controlers its enemies
 * fly by. The heavy fighters run as a chain of phases, arrive, then one turn for each leg, then
 * leave, and pass heading_ from one turn to the next. The hatch controler counts its own updates
 * and sends out fighters that follow the shared serpentine path. The script in step only spawns
 * things at fixed frames; after that each controler keeps its own time.
 */
#include "content/stage3/Scene3.h"

#include <cmath>

#include "content/Fighter.h"
#include "content/FighterControlers.h"
#include "content/Missile.h"
#include "vesk/matrix44.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Layer.h"

namespace trenzel::stage3 {

namespace {

constexpr float degree = 3.14159265358979f / 180.0f;

vesk::vector4 turnedAboutZ(const vesk::vector4& v, float degrees)
{
    return vesk::transformDirection(vesk::rotationMatrix(degrees, 0, 0, 1), v);
}

// Degrees for each leg. The controlers keep a bare pointer to these arrays, so they need static
// storage, and the count passed with each must match its length.
constexpr float turns1[] = {90};
constexpr float turns2[] = {-90};
constexpr float turns3[] = {180};
constexpr float turns4[] = {90, -90};

// The floor and ceiling where the hatches ride, just inside the field's edges.
constexpr float wall = 230.0f;
// The floor and ceiling slabs, beyond the hatches.
constexpr float slab = 285.0f;

} // namespace

const vesk::vector4 Scene3::scroll(-0.6f, 0, 0, 0);

// Built on the first call and then shared by the fighters that use it. Unmirrored, it ends 1100 to
// the left and 320 below its start.
const FighterPath& Scene3::Fighter_Turns1::path()
{
    static const FighterPath turns({
        {0, 0, 0, 0, 0, 0},
        {-500, 0, -500, 0, -620, 0},
        {-620, -160, -500, -160, -500, -160},
        {-250, -160, -250, -160, -130, -160},
        {-130, -320, -250, -320, -250, -320},
        {-1100, -320, -1100, -320, -1100, -320},
    });
    return turns;
}

Scene3::HeavyFighter_Turns::HeavyFighter_Turns(const float* turns, int count)
    : HeavyFighter_Controler(&HeavyFighter_Turns::arrive), turns_(turns), count_(count)
{
}

void Scene3::HeavyFighter_Turns::setObject(GameObject* o)
{
    HeavyFighter_Controler::setObject(o);
    // The glide is fixed here from the current direction, so the fighter must already face its way
    // when the controler is attached.
    if (HeavyFighter* f = fighter()) {
        heading_ = f->getDirection();
        glide_ = heading_ * glide;
    }
}

void Scene3::HeavyFighter_Turns::arrive()
{
    const int k = getPhaseFrame() + 1;
    const float t = 90.0f * degree / glideFrames;
    // Each step is the difference of two sines, so the steps add up to 300 × sin(90° × k / 150):
    // about 212 after 75 frames and 300 after 150, slowing to a stop.
    fighter()->move(glide_ * (std::sin(t * static_cast<float>(k)) - std::sin(t * static_cast<float>(k - 1))));
    if (k >= glideFrames) {
        sideVolley();
        // With no turns it must skip turn, which reads turns_[leg_] at once.
        setPhase(count_ > 0 ? &HeavyFighter_Turns::turn : &HeavyFighter_Turns::leave);
    }
}

void Scene3::HeavyFighter_Turns::turn()
{
    const int k = getPhaseFrame() + 1;
    // The angle is measured from heading_, which stays fixed during the leg, so rounding does not
    // pile up. A 90 degree leg stands at 45 after 45 frames and at 90 after 90.
    const float a = turns_[leg_] * 0.5f * (1.0f - std::cos(180.0f * degree * static_cast<float>(k) / turnFrames));
    HeavyFighter* f = fighter();
    f->setDirection(turnedAboutZ(heading_, a));
    f->move(f->getDirection() * creep);
    if (k < turnFrames)
        return;
    // Fired once the turn is complete, so the missiles take the new heading; heading_ then becomes
    // the base for the next leg.
    armVolley();
    heading_ = f->getDirection();
    ++leg_;
    if (leg_ >= count_)
        setPhase(&HeavyFighter_Turns::leave);
    else
        setPhase(&HeavyFighter_Turns::turn);
}

void Scene3::HeavyFighter_Turns::leave()
{
    HeavyFighter* f = fighter();
    // The step grows from 0.63 on the first frame to 7.8 on the 240th, about 1012 in all, before
    // the fighter is killed.
    speed_ += leaveThrust;
    f->move(f->getDirection() * (creep + speed_));
    if (getPhaseFrame() + 1 >= leaveFrames)
        getMessageServer()->sendKill(nullptr, f);
}

Missile* Scene3::HeavyFighter_Turns::launch(const vesk::vector4& world, const vesk::vector4& direction)
{
    Missile* m = new BurstMissile;
    // The missile's place and heading are set in its parent's space, so the world values go
    // through the inverse matrix. The point needs its translation; the direction must not have it.
    const vesk::matrix44 layer = m->getParentInverseMatrix();
    m->setPosition(vesk::transformPoint(layer, world));
    m->setDirection(vesk::transformDirection(layer, direction));
    m->setGroup(group());
    return m;
}

void Scene3::HeavyFighter_Turns::sideVolley()
{
    const float sides[2] = {1.0f, -1.0f};
    for (int i = 0; i < 2; ++i)
        if (hasSide(i))
            launch(worldPoint(vesk::vector4(45, 30 * sides[i], 0, 1)), worldDirection());
}

void Scene3::HeavyFighter_Turns::armVolley()
{
    const float sides[2] = {1.0f, -1.0f};
    for (int i = 0; i < 2; ++i)
        if (hasArm(i)) {
            // Out sideways from each arm, so the pair opens a gap in front of the fighter.
            Missile* m = launch(armPosition(i), worldDirection());
            // The offset comes to about -35 along x and 35 to either side, mirrored between the
            // two arms.
            m->setLaunchOffset(turnedAboutZ(vesk::vector4(50, 0, 0, 0), 135.0f * sides[i]));
        }
}

Scene3::HeavyFighter_Turns1::HeavyFighter_Turns1() : HeavyFighter_Turns(turns1, 1) {}
Scene3::HeavyFighter_Turns2::HeavyFighter_Turns2() : HeavyFighter_Turns(turns2, 1) {}
Scene3::HeavyFighter_Turns3::HeavyFighter_Turns3() : HeavyFighter_Turns(turns3, 1) {}
Scene3::HeavyFighter_Turns4::HeavyFighter_Turns4() : HeavyFighter_Turns(turns4, 2) {}

Scene3::Hatch_GenFighterT1::Hatch_GenFighterT1(int period, int delay, int count)
    : period_(period), delay_(delay), count_(count)
{
}

void Scene3::Hatch_GenFighterT1::onUpdate(UpdateMessage* message)
{
    TControler::onUpdate(message);
    LargeHatch* h = getObject();
    if (!h)
        return;
    // The delay is used up before counter_ starts, so it shifts the first cycle and does not
    // recur.
    if (delay_ >= 1) {
        --delay_;
        return;
    }
    ++counter_;
    // A cycle lasts period_ + 1 updates. With period 240 and count 3, first is 190, so fighters
    // leave at 190, 215 and 240. The hatch opens at 140 and closes at 60 of the next cycle. The
    // period must leave room for this: first - 50 has to come after 60, or the hatch would shut on
    // its own fighters.
    const int k = counter_ % (period_ + 1);
    const int first = period_ - spacing * (count_ - 1);
    if (k >= first && k <= period_ && (k - first) % spacing == 0)
        release(h);
    if (k == first - 50)
        h->open();
    if (k == 60)
        h->close();
}

void Scene3::Hatch_GenFighterT1::release(LargeHatch* h)
{
    const vesk::vector4 facing = vesk::transformDirection(h->getMatrix(), vesk::vector4(1, 0, 0, 0));
    auto* f = new Fighter;
    // The parent has to be set before the inverse matrix is read, because that matrix depends on
    // it.
    if (GameObject* parent = h->getParent())
        f->setParent(parent);
    const vesk::matrix44 layer = f->getParentInverseMatrix();
    f->setPosition(vesk::transformPoint(layer, h->getPosition()));
    f->setGroup(h->getGroup());
    // A floor hatch faces (0, 1), which gives mirrorX false and mirrorY true: its fighters set off
    // to the left and turn upwards.
    const bool mirrorX = facing.x > 0.5f;
    // Turns that go away from the wall: a floor hatch (facing up) turns its fighters upwards.
    const bool mirrorY = facing.y > 0.5f;
    f->setDirection(vesk::vector4(mirrorX ? 1.0f : -1.0f, 0, 0, 0));
    f->setControler(new Fighter_Turns1(3, mirrorX, mirrorY));
}

Scene3::Scene3(StageBase& stage) : Scene(stage)
{
    setScrollVelocity(scroll);
    getGame().setCameraRange(vesk::vector4(0, 60, 0, 0), vesk::vector4(0, -60, 0, 0));
}

void Scene3::serpentines(int n, bool upper)
{
    // Path height is 320, so the upper group goes from 160 to -160 and the lower, mirrored in y,
    // from -160 to 160.
    for (int i = 0; i < n; ++i)
        spawnTurnsFighter(450.0f + 70.0f * static_cast<float>(i), upper ? 160.0f : -160.0f, false, !upper);
}

void Scene3::hatchPair(int period, bool rush)
{
    // Each rides with the terrain, in from beyond the right edge.
    ScrolledLayer* floor = scrolledLayer();
    ScrolledLayer* ceiling = scrolledLayer();
    // A bluish mount under each, clear of the hatch's own box.
    spawnCover(520, -wall - 18, vesk::vector4(60, 6, 25, 0), floor);
    spawnCover(620, wall + 18, vesk::vector4(60, 6, 25, 0), ceiling);
    if (rush) {
        keep(spawnLargeHatch(520, -wall, fromBelow, new Hatch_GenRushFighter(period, 120), floor));
        keep(spawnLargeHatch(620, wall, fromAbove, new Hatch_GenRushFighter(period, 200), ceiling));
    } else {
        keep(spawnLargeHatch(520, -wall, fromBelow, new Hatch_GenFighterT1(period, 120), floor));
        keep(spawnLargeHatch(620, wall, fromAbove, new Hatch_GenFighterT1(period, 200), ceiling));
    }
}

void Scene3::step(int frame)
{
    // The floor and ceiling slabs that ride past with the scroll while the hatches are about.
    if (((frame >= 1300 && frame < 2400) || (frame >= 3000 && frame < 3700)) && (frame - 1300) % 330 == 0) {
        // At 0.6 a frame the scroll covers 198 in the 330 frames between slabs.
        spawnSlab(700, -slab, vesk::vector4(100, 15, 30, 0));
        spawnSlab(700, slab, vesk::vector4(100, 15, 30, 0));
    }

    // 1. Serpentines alone: one pair from above, one from below, then trios of both.
    if (frame == 60)
        serpentines(2, true);
    if (frame == 300)
        serpentines(2, false);
    if (frame == 480)
        serpentines(3, true);
    if (frame == 600)
        serpentines(3, false);

    // 2. One heavy fighter at a time, blocks in the lulls.
    if (frame == 760)
        spawnHeavyFighter(520, 90, fromRight, new HeavyFighter_Turns1);
    // The one before has glided for 150 frames and turned for 90 by now (760 + 240 = 1000), so it
    // is just starting to leave.
    if (frame == 1000)
        spawnHeavyFighter(520, -90, fromRight, new HeavyFighter_Turns2);
    if (frame == 1220)
        spawnHeavyFighter(520, 0, fromRight, new HeavyFighter_Turns3);
    if (frame >= 700 && frame < 1400 && frame % 120 == 60) {
        const float r = signedRandom();
        spawnMediumBlock(250 * r, 360);
    }

    // 3. Hatches with the terrain: serpentines first, later rush fighters.
    if (frame == 1400) {
        hatchPair(240, false);
        // Bolt hatches farther back, opening once they are on the screen.
        keep(spawnBoltHatch(820, -wall - 20, fromBelow, 700, scrolledLayer()));
        // The scroll brings both to about the same x by the time given: 820 - 0.6 × 700 = 400 and
        // 900 - 0.6 × 830 = 402.
        keep(spawnBoltHatch(900, wall + 20, fromAbove, 830, scrolledLayer()));
    }
    if (frame == 1900)
        hatchPair(300, true);

    // 4. Rest.
    if (frame >= 2300 && frame < 2600 && frame % 100 == 0) {
        const float r = signedRandom();
        spawnLargeBlock(200 * r, 380);
    }

    // 5. Together, in pairs.
    if (frame == 2640) {
        spawnHeavyFighter(520, 60, fromRight, new HeavyFighter_Turns4);
        serpentines(2, false);
    }
    if (frame == 2900)
        serpentines(3, true);
    if (frame == 3100) {
        hatchPair(260, false);
        spawnHeavyFighter(520, 0, fromRight, new HeavyFighter_Turns3);
    }
    if (frame >= 3400 && frame < 3700 && frame % 50 == 0) {
        const float r = signedRandom();
        spawnMediumBlock(300 * r, 360);
    }

    if (frame == lastFrame)
        endScene();
}

} // namespace trenzel::stage3
