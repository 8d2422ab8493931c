/*
 * Builds and drives the boss's hinged arms. An arm is a layer turning about z; the derived
 * constructors hang beams, a core with a shutter on either side and, on the larger arms, gears on
 * it. Each update drops killed pieces, then either sways the arm, opening and shutting the core
 * and calling the derived strike, or, once the core is dead, lets it smoulder until it breaks up.
 * breakQuietly is the other way out, without that wait.
 */
#include "content/stage4/BossArms.h"

#include <algorithm>
#include <cmath>

#include "content/EnemyOperations.h"
#include "content/Gear.h"
#include "player/Blaster.h"
#include "vesk/matrix44.h"
#include "world/IMessageServer.h"
#include "world/Message.h"
#include "world/ObjectDraw.h"

namespace trenzel::stage4 {

namespace {

constexpr float degree = 3.14159265358979f / 180.0f;

vesk::Box corners(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return vesk::Box(vesk::vector4(x1, y1, z1, 1), vesk::vector4(x0, y0, z0, 1));
}

const vesk::vector4 origin(0, 0, 0, 1);

// Shutters stand across the arm on both sides of the core.
constexpr float shutterGap = ArmBase::Core::halfSize + 6.0f;
// Shutters reach 3 beyond the core to left and right and are 10 thick; centred 6 beyond the core's
// face, they leave a gap of 1.
const vesk::Box shutterBox = corners(-ArmBase::Core::halfSize - 3, -5, -ArmBase::Core::halfSize,
                                     ArmBase::Core::halfSize + 3, 5, ArmBase::Core::halfSize);

template <class T>
void forgetKilled(std::vector<T*>& pieces)
{
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(), [](T* p) { return p->isKilled(); }), pieces.end());
}

} // namespace

ArmBase::Core::Core()
{
    setBox(vesk::Box(vesk::vector4(halfSize, halfSize, halfSize, 0)));
    setLife(life);
    setChargeAward(chargeAward);
    setInvincibleMode(true);
}

void ArmBase::Core::draw()
{
    if (isInvincibleMode() || isFlashing()) {
        Chain::draw();
        return;
    }
    static const float open[4] = {0.9f, 0.35f, 0.05f, 1.0f};
    setEmission(open);
    ChildEnemy::draw();
    static const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    setEmission(none);
}

ArmBase::Parts::Parts(const vesk::Box& box)
{
    setBox(box);
    setEmission(vesk::vector4(0.08f, 0.1f, 0.16f, 1.0f));
}

ArmBase::Shutter::Shutter(const vesk::Box& box)
{
    setBox(box);
    setLife(life);
    setChargeAward(10.0f);
}

// The shutter hangs on the generator and not on the arm itself, so the place is kept after a
// shutter breaks. The first shutter is there at once.
ArmBase::ShutterGenerator::ShutterGenerator(ArmBase* arm, const vesk::vector4& at, const vesk::Box& box,
                                            unsigned group)
    : arm_(arm), box_(box), group_(group)
{
    setParent(arm);
    setPosition(at);
    make();
}

void ArmBase::ShutterGenerator::make()
{
    shutter_ = new Shutter(box_);
    shutter_->setParent(this);
    shutter_->setPosition(origin);
    shutter_->setGroup(group_);
    sinceBroken_ = 0;
}

// The count runs while the shutter is gone and the arm lives; the tests before ++sinceBroken_ hold
// it still otherwise. Both pointers are cleared first because arm and shutter can be killed apart
// from the generator.
void ArmBase::ShutterGenerator::onUpdate(UpdateMessage* message)
{
    HaveParent<Optional>::onUpdate(message);
    if (isKilled())
        return;
    if (arm_ && arm_->isKilled())
        arm_ = nullptr;
    if (shutter_ && shutter_->isKilled())
        shutter_ = nullptr;
    // A dead arm makes nothing more.
    if (!shutter_ && arm_ && !arm_->isDead() && ++sinceBroken_ >= respawnFrames)
        make();
}

ArmBase::ArmBase(GameObject* parent, const vesk::vector4& hinge, const Swing& swing, unsigned group)
    : swing_(swing), group_(group)
{
    setAxis(vesk::vector4(0, 0, 1, 0));
    setRotateSpeed(0.0f);
    setParent(parent);
    setPosition(vesk::vector4(hinge.x, hinge.y, hinge.z, 1));
    setRotate(angleAt(0));
}

// The fold fades out over the swing-in, then a sine about rest takes over, starting from zero.
// With rest 235, sway 18 and period 420, the arm stands at 253 after 105 frames of swaying.
float ArmBase::angleAt(int f) const
{
    if (f <= swingInFrames) {
        const float t = static_cast<float>(f) / static_cast<float>(swingInFrames);
        return swing_.rest + swing_.fold * (1.0f - easeIn(t));
    }
    const float k = static_cast<float>(f - swingInFrames);
    return swing_.rest + swing_.sway * std::sin(360.0f * degree * k / static_cast<float>(swing_.period));
}

// A core killed this step counts at once, before the arm's own update has heard of it.
bool ArmBase::isDead() { return dead_ || (core_ && core_->isKilled()); }

bool ArmBase::isCoreOpen() const { return core_ && !core_->isKilled() && !core_->isInvincibleMode(); }

ArmBase::Parts* ArmBase::addPart(const vesk::Box& box)
{
    auto* p = new Parts(box);
    p->setParent(this);
    p->setPosition(origin);
    p->setGroup(group_);
    parts_.push_back(p);
    return p;
}

// The gear gets a layer of its own so that sway can turn it apart from the arm. Hub plate and
// teeth are separate objects, and each needs the group.
SmallGear* ArmBase::addGear(const vesk::vector4& at)
{
    // Behind the beams, so the teeth show round them.
    ChildRotLayer* layer = makeGearLayer(this, vesk::vector4(at.x, at.y, -8.0f, 1));
    auto* gear = new SmallGear;
    gear->setParent(layer);
    gear->setPosition(origin);
    gear->setGroup(group_);
    gear->getHubPlate()->setGroup(group_);
    for (GearParts* tooth : gear->getTeeth())
        tooth->setGroup(group_);
    gearLayers_.push_back(layer);
    gears_.push_back(gear);
    return gear;
}

void ArmBase::addCore(Core* core, const vesk::vector4& at)
{
    core_ = core;
    core_->setParent(this);
    core_->setPosition(vesk::vector4(at.x, at.y, at.z, 1));
    core_->setGroup(group_);
    for (float side : {1.0f, -1.0f})
        generators_.push_back(
            new ShutterGenerator(this, vesk::vector4(at.x, at.y + side * shutterGap, at.z, 1), shutterBox, group_));
}

vesk::vector4 ArmBase::worldPoint(const vesk::vector4& local)
{
    return vesk::transformPoint(getMatrix(), vesk::vector4(local.x, local.y, local.z, 1));
}

// The angle is measured from the arm's own x axis, so 0 shoots straight out along it. Normalising
// comes after z is dropped, because the drop can shorten the vector. Without a core there is no
// shot, as the Blaster is given the core.
void ArmBase::shootAlong(const vesk::vector4& local, float degrees)
{
    if (!core_)
        return;
    const vesk::vector4 from = worldPoint(local);
    const float a = degrees * degree;
    const vesk::vector4 turned(std::cos(a), std::sin(a), 0, 0);
    vesk::vector4 along = vesk::transformDirection(getMatrix(), turned);
    along.z = 0;
    new Blaster(vesk::vector4(from.x, from.y, 0, 1), vesk::normalise(along), core_);
}

// dead_ has to be set as core_ is cleared: from then on isDead has no core left to ask.
void ArmBase::forgetDeadPieces()
{
    if (core_ && core_->isKilled()) {
        core_ = nullptr;
        dead_ = true;
    }
    forgetKilled(parts_);
    forgetKilled(gears_);
    forgetKilled(gearLayers_);
    forgetKilled(generators_);
}

void ArmBase::onUpdate(UpdateMessage* message)
{
    Base::onUpdate(message);
    if (isKilled())
        return;
    forgetDeadPieces();
    if (dead_) {
        seize();
        return;
    }
    ++frame_;
    sway();
}

void ArmBase::sway()
{
    const float angle = angleAt(frame_);
    setRotate(angle);
    for (ChildRotLayer* layer : gearLayers_)
        layer->setRotate(angle * gearRatio);
    if (!core_)
        return;
    if (frame_ <= swingInFrames) {
        core_->setInvincibleMode(true);
        return;
    }
    // The first frame after the swing-in gives k 0. The core is open for openFrames, then shut for
    // shutFrames; strike counts the shut frames from 1, so the arm shoots while its core is shut.
    const int k = (frame_ - swingInFrames - 1) % (openFrames + shutFrames);
    core_->setInvincibleMode(k >= openFrames);
    if (k >= openFrames)
        strike(k - openFrames + 1);
}

void ArmBase::seize()
{
    if (brokenAway_)
        return;
    ++deadFrames_;
    // It stands still and smoulders, one piece after another.
    if (deadFrames_ % 8 == 1 && !parts_.empty()) {
        // Frames 1, 9 and 17 give indices 0, 1 and 2, wrapped by the number of beams left; the
        // empty test above keeps the modulo from dividing by zero.
        Parts* p = parts_[static_cast<std::size_t>(deadFrames_ / 8) % parts_.size()];
        spawnExplosions(p->getBox(), p->getMatrix(), 2, 1.2f);
    }
    if (deadFrames_ >= seizeFrames) {
        // Set first so that the Destroy is sent once, even if the arm is updated again.
        brokenAway_ = true;
        getMessageServer()->sendDestroy(nullptr, this, DestroyMessage::NORMAL);
    }
}

void ArmBase::breakQuietly()
{
    if (brokenAway_ && isKilled())
        return;
    // With both flags set, a later update goes into seize and returns at once, so no explosions
    // and no NORMAL Destroy follow.
    brokenAway_ = true;
    dead_ = true;
    IMessageServer* server = getMessageServer();
    const auto quiet = [server](GameObject* o) {
        if (o && !o->isKilled())
            server->sendDestroy(nullptr, o, DestroyMessage::QUIET);
    };
    for (Parts* p : parts_)
        quiet(p);
    for (SmallGear* g : gears_) {
        quiet(g);
        quiet(g->getHubPlate());
        for (GearParts* tooth : g->getTeeth())
            quiet(tooth);
    }
    for (ShutterGenerator* s : generators_) {
        quiet(s->getShutter());
        server->sendKill(this, s);
    }
    quiet(core_);
    for (ChildRotLayer* layer : gearLayers_)
        server->sendKill(this, layer);
    quiet(this);
}

Arm1::Arm1(GameObject* parent, const vesk::vector4& hinge, const Swing& swing, unsigned group)
    : ArmBase(parent, hinge, swing, group)
{
    addGear(origin);
    addGear(vesk::vector4(150, 0, 0, 1));
    addPart(corners(14, -10, -10, 150, 10, 10));
    addPart(corners(150, -8, -8, coreAt - Core::halfSize - 2, 8, 8));
    addPart(corners(coreAt + Core::halfSize + 2, -24, -12, length, 24, 12));
    addCore(new Core, vesk::vector4(coreAt, 0, 0, 1));
}

void Arm1::strike(int k)
{
    for (int i = 0; i < 3; ++i)
        if (k == shotFrames[i])
            shootAlong(vesk::vector4(length + 8.0f, 0, 0, 1), shotTurns[i]);
}

// The forearm is an arm in its own right, with its own core, sway and death; parented to this one,
// it is carried along by the elbow.
Arm2::Arm2(GameObject* parent, const vesk::vector4& hinge, const Swing& swing, unsigned group)
    : ArmBase(parent, hinge, swing, group)
{
    addGear(origin);
    addGear(vesk::vector4(elbow, 0, 0, 1));
    addPart(corners(14, -12, -10, coreAt - Core::halfSize - 2, 12, 10));
    addPart(corners(coreAt + Core::halfSize + 2, -22, -12, elbow - 14, 22, 12));
    addCore(new Core, vesk::vector4(coreAt, 0, 0, 1));
    child_ = new ChildArm(this, vesk::vector4(elbow, 0, 0, 1), group);
}

// The base may return early for a killed or dead arm; the child is still checked.
void Arm2::onUpdate(UpdateMessage* message)
{
    ArmBase::onUpdate(message);
    if (child_ && child_->isKilled())
        child_ = nullptr;
}

// Both shots leave from the elbow, 12 degrees to either side. A shut spell shorter than 75 frames
// would never fire them.
void Arm2::strike(int k)
{
    if (k == 75)
        for (float turn : {-12.0f, 12.0f})
            shootAlong(vesk::vector4(elbow, 0, 0, 1), turn);
}

// The base breaks what is in its own lists, and the child is not in them, so it is told here.
void Arm2::breakQuietly()
{
    if (child_)
        child_->breakQuietly();
    ArmBase::breakQuietly();
}

Arm2::ChildArm::ChildArm(Arm2* arm, const vesk::vector4& hinge, unsigned group)
    : ArmBase(arm, hinge, Arm2::childSwing, group)
{
    addPart(corners(14, -9, -9, coreAt - Core::halfSize - 2, 9, 9));
    addPart(corners(coreAt + Core::halfSize + 2, -20, -11, coreAt + 34, 20, 11));
    addCore(new ChildCore, vesk::vector4(coreAt, 0, 0, 1));
}

// The shots start 8 beyond the outer beam, which ends at coreAt + 34, and go straight on along the
// forearm.
void Arm2::ChildArm::strike(int k)
{
    for (int f : shotFrames)
        if (k == f)
            shootAlong(vesk::vector4(coreAt + 42, 0, 0, 1), 0.0f);
}

} // namespace trenzel::stage4
