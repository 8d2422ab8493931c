/*
 * Stacks behaviour templates on roots such as Optional, IEnemy or IEffect and checks the state
 * each stack reaches through setters, updates, messages and calls by name. The usual path is to
 * create objects with new, set them up or queue messages through server_, call step to have them
 * handled, and then read the getters. Stacks on IGround, IEnemy and IFraction are wrapped in small
 * classes whose constructors register them with the game. Objects are processed in creation order,
 * so the order of the new expressions can decide in which step an effect shows. Where one rule has
 * several boundary values, a case table drives a parameterised test, and the case's name becomes
 * part of the test's name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "vesk/Random.h"
#include "world/BatchDrawer.h"
#include "world/Box.h"
#include "world/Dummy.h"
#include "world/HaveBoxBound.h"
#include "world/HaveBoxCollision.h"
#include "world/HaveControler.h"
#include "world/HaveDirection.h"
#include "world/HaveFallAttrib.h"
#include "world/HaveHitFlash.h"
#include "world/HaveMarunageAttrib.h"
#include "world/HaveParent.h"
#include "world/HavePointCollision.h"
#include "world/HaveSpinAttrib.h"
#include "world/HaveSpinAttrib2.h"
#include "world/HaveSprite.h"
#include "world/HaveTexture.h"
#include "world/HaveTransform.h"
#include "world/HaveVelocity.h"
#include "world/Layer.h"
#include "world/Optional.h"
#include "world/PolyLine.h"
#include "vesk/RefCounter.h"
#include "world/SpinningCube.h"
#include "world/SpriteDrawer.h"
#include "world/TPointCollision.h"
#include "world/tests/FakeGame.h"

namespace trenzel {
namespace {

using test::GameTest;
using vesk::vector4;

// --- velocity -------------------------------------------------------------------------------

using Mover = HaveVelocity<Optional>;

struct ClampCase {
    const char* name;
    vector4 start;
};

class VelocityClampTest : public GameTest, public ::testing::WithParamInterface<ClampCase> {};

// Runs the clamp rule beside the object and compares after each step. A start of 30 gives 29.4,
// then 28.812, and about 20.03 after step 20; step 21 would give 19.63 and is raised to 20. Sixty
// steps therefore cover both the decay and the rest at the limit.
TEST_P(VelocityClampTest, SpeedAboveTheLimitDecaysButNeverBelowIt)
{
    auto* o = new Mover;
    o->setVelocity(GetParam().start);
    const vector4 unit = vesk::normalise(GetParam().start);
    float expected = vesk::length(GetParam().start);
    for (int i = 0; i < 60; ++i) {
        step();
        // At exactly 20 the branch is still taken: 19.6 is lifted back to 20, so the limit is a
        // fixed point. A start of 10 never enters it and keeps its speed.
        if (expected >= 20.0f)
            expected = std::max(20.0f, expected * 0.98f);
        const vector4& v = o->getVelocity();
        ASSERT_NEAR(vesk::length(v), expected, 1e-4f) << "step " << i;
        // The floor is the smaller of the limit and the starting speed, because a slow object is
        // not sped up to 20.
        ASSERT_GE(vesk::length(v), std::min(20.0f, vesk::length(GetParam().start)) - 1e-5f);
        // The projection on the starting direction equals the full length only while the velocity
        // still points that way; a clamp that worked on each component separately would fail here
        // for the diagonal case.
        EXPECT_NEAR(vesk::dot(v, unit), vesk::length(v), 1e-4f) << "direction kept";
        EXPECT_EQ(v.w, 0.0f);
    }
}

// The diagonal (18, -24) also has length 30, though only one of its components exceeds 20 in size,
// so it tells a limit on length from a limit per component.
INSTANTIATE_TEST_SUITE_P(Cases, VelocityClampTest,
                         ::testing::Values(ClampCase{"Fast", {30, 0, 0, 0}}, ClampCase{"FastDiagonal", {18, -24, 0, 0}},
                                           ClampCase{"AtLimit", {0, 0, 20, 0}}, ClampCase{"Slow", {10, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Compares with EXPECT_EQ, not a tolerance. The expected products multiply in the same order as
// two successive updates, so regrouping the arithmetic in the template could change the last bit
// and fail the test.
TEST_F(GameTest, VelocityAlongAnAxisShrinksExactlyAndSettlesOnTheLimit)
{
    auto* fast = new Mover;
    auto* slow = new Mover;
    fast->setVelocity(vector4(30, 0, 0, 0));
    slow->setVelocity(vector4(10, 0, 0, 0));
    step();
    EXPECT_EQ(fast->getVelocity().x, 30.0f * 0.98f);
    step();
    EXPECT_EQ(fast->getVelocity().x, 30.0f * 0.98f * 0.98f);
    step(100);
    EXPECT_EQ(fast->getVelocity().x, 20.0f);
    EXPECT_EQ(slow->getVelocity(), vector4(10, 0, 0, 0));
}

TEST_F(GameTest, AccelerationAddsBeforeTheLimitAndAccelScales)
{
    auto* o = new Mover;
    // The argument has w = 1, yet the velocity checked below has w = 0: an acceleration must not
    // leak its w into the velocity.
    EXPECT_TRUE(o->call("setAccel", boost::any(vector4(1, 0, 0, 1))));
    step(3);
    EXPECT_EQ(o->getVelocity(), vector4(3, 0, 0, 0));
    o->setAccelerationScale(0.5f);
    // The scale applies to the acceleration sent by message and not to the one set by name: y
    // gains 4 * 0.5 = 2, while x still gains the full 1 and goes from 3 to 4.
    server_->sendAccel(nullptr, o, vector4(0, 4, 0, 0));
    step();
    EXPECT_EQ(o->getVelocity(), vector4(4, 2, 0, 0));
}

// One step adds velocity and scroll to the position and shrinks z by two percent: x is 100 + 1 -
// 0.5 = 100.5, y is 50 + 2 = 52 and z is 10 * 0.98 = 9.8.
TEST_F(GameTest, FallingMovesByVelocityAndScrollAndSettlesTowardZZero)
{
    auto* o = new HaveFallAttrib<Optional>;
    o->setPosition(vector4(100, 50, 10, 1));
    o->setVelocity(vector4(1, 2, 0, 0));
    setScrollVelocity(vector4(-0.5f, 0, 0, 0));
    step();
    EXPECT_EQ(o->getPosition(), vector4(100.5f, 52, 10 * 0.98f, 1));
}

// --- direction ------------------------------------------------------------------------------

struct DirectionCase {
    const char* name;
    vector4 given;
    // The unit vector expected back from getDirection, which differs from the normalised input
    // when that lies along the x axis.
    vector4 stored;
};

class DirectionTest : public GameTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(DirectionTest, StoresUnitDirectionOffTheXAxisAndTurnsXOntoIt)
{
    auto* o = new HaveDirection<Optional>;
    o->setDirection(GetParam().given);
    const vector4& d = o->getDirection();
    EXPECT_FLOAT_EQ(d.x, GetParam().stored.x);
    EXPECT_FLOAT_EQ(d.y, GetParam().stored.y);
    EXPECT_FLOAT_EQ(d.z, GetParam().stored.z);
    EXPECT_EQ(d.w, 0.0f);
    // The matrix must agree with the stored direction: the object's own x axis, sent through it,
    // has to come out as that direction, also when the input pointed along negative x.
    const vector4 x = vesk::transformDirection(o->getMatrix(), vector4(1, 0, 0, 0));
    EXPECT_NEAR(x.x, d.x, 1e-5f);
    EXPECT_NEAR(x.y, d.y, 1e-5f);
    EXPECT_NEAR(x.z, d.z, 1e-5f);
}

// The x component of (1, 0.001, 0) after normalising; the y component is 0.001 times this. A
// direction along x is expected to be tilted by that small y. The input of length 5 expects the
// same result as the one of length 1, so the tilt is relative to the unit vector and does not
// shrink with a longer input.
const float nudged = 1.0f / std::sqrt(1.0f + 0.001f * 0.001f);

INSTANTIATE_TEST_SUITE_P(
    Cases, DirectionTest,
    ::testing::Values(DirectionCase{"AlongX", {1, 0, 0, 0}, {nudged, 0.001f * nudged, 0, 0}},
                      DirectionCase{"LongAlongX", {5, 0, 0, 1}, {nudged, 0.001f * nudged, 0, 0}},
                      DirectionCase{"AgainstX", {-1, 0, 0, 0}, {-nudged, 0.001f * nudged, 0, 0}},
                      DirectionCase{"AlongY", {0, 3, 0, 0}, {0, 1, 0, 0}},
                      DirectionCase{"Slanted", {0, -3, 4, 0}, {0, -0.6f, 0.8f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- bound ----------------------------------------------------------------------------------

struct BoundCase {
    const char* name;
    vector4 position;
    bool killed;
};

class BoundTest : public GameTest, public ::testing::WithParamInterface<BoundCase> {};

// The first step, taken at the origin, shows that the object survives an update inside its bound,
// so a later death can only come from the new position.
TEST_P(BoundTest, LeavingTheBoundByAnyAmountKillsInTheNextUpdate)
{
    auto* o = new HaveBoxBound<Optional>;
    o->setBound(vesk::Box(vector4(10, 10, 10, 1), vector4(-10, -10, -10, 1)));
    const unsigned id = o->getId();
    step();
    ASSERT_TRUE(alive(id));
    o->setPosition(GetParam().position);
    step();
    EXPECT_EQ(alive(id), !GetParam().killed);
}

// Both ends of the bound are inclusive: exactly 10 or -10 survives. std::nextafter gives the
// neighbouring float, the smallest possible excess, so a tolerance in the comparison would make
// these cases fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundTest,
    ::testing::Values(BoundCase{"Inside", {0, 0, 0, 1}, false}, BoundCase{"OnTheMaximum", {10, 10, 10, 1}, false},
                      BoundCase{"OnTheMinimum", {-10, -10, -10, 1}, false},
                      BoundCase{"JustPastX", {std::nextafter(10.0f, 11.0f), 0, 0, 1}, true},
                      BoundCase{"JustBelowZ", {0, 0, std::nextafter(-10.0f, -11.0f), 1}, true},
                      BoundCase{"FarOut", {0, 3000, 0, 1}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, DefaultBoundIsFifteenHundred)
{
    auto* in = new HaveBoxBound<Optional>;
    auto* out = new HaveBoxBound<Optional>;
    in->setPosition(vector4(1500, -1500, 1500, 1));
    out->setPosition(vector4(0, 1501, 0, 1));
    step();
    EXPECT_TRUE(alive(in->getId()));
    EXPECT_FALSE(alive(out->getId()));
}

// --- spin -----------------------------------------------------------------------------------

TEST_F(GameTest, BuildingASpinningObjectTakesThreeGameDrawsForItsAxis)
{
    vesk::Random mirror(7);
    // A bare root draws nothing, which leaves the three draws counted next to the spin template
    // alone.
    new Optional;
    EXPECT_EQ(game_->draws_, 0);
    auto* o = new HaveSpinAttrib<Optional>;
    EXPECT_EQ(game_->draws_, 3);
    const float r1 = 2.0f * static_cast<float>(mirror.nextReal()) - 1.0f;
    const float r2 = 2.0f * static_cast<float>(mirror.nextReal()) - 1.0f;
    const float r3 = 2.0f * static_cast<float>(mirror.nextReal()) - 1.0f;
    // The first draw ends up in z and the third in x. Each is mapped by 2r - 1, so 0.75 becomes
    // 0.5. The axis is compared as drawn, without normalising, whereas setAxis does normalise.
    EXPECT_EQ(o->getAxis(), vector4(r3, r2, r1, 0));
    new HaveSpinAttrib<Optional>;
    EXPECT_EQ(game_->draws_, 6);
}

TEST_F(GameTest, SpinAdvancesEachUpdateAndTurnsTheMatrix)
{
    auto* o = new HaveSpinAttrib<Optional>;
    o->setPosition(vector4(5, 0, 0, 1));
    o->setAxis(vector4(0, 0, 2, 0));
    EXPECT_EQ(o->getAxis(), vector4(0, 0, 1, 0));
    o->setRotateSpeed(30);
    step(3);
    EXPECT_FLOAT_EQ(o->getRotate(), 90);
    // Translation first, then the turn: x maps onto y, the origin onto the position.
    const vector4 x = vesk::transformPoint(o->getMatrix(), vector4(1, 0, 0, 1));
    // The point (1, 0, 0) turns to (0, 1, 0) and is then moved to (5, 1, 0). In the opposite order
    // it would be moved to (6, 0, 0) first and turned to (0, 6, 0).
    EXPECT_NEAR(x.x, 5, 1e-5f);
    EXPECT_NEAR(x.y, 1, 1e-5f);
}

// With a speed of 90, one update brings the angle to 90 and also turns the spin axis a quarter
// turn about z, which takes x to y.
TEST_F(GameTest, TumblingTurnsTheSpinAxisAboutTheSecondAxis)
{
    auto* o = new SpinningCube<Box<Optional>>;
    o->setAxis(vector4(1, 0, 0, 0));
    o->setSecondAxis(vector4(0, 0, 1, 0));
    o->setRotateSpeed(90);
    step();
    EXPECT_NEAR(o->getAxis().x, 0, 1e-6f);
    EXPECT_NEAR(o->getAxis().y, 1, 1e-6f);
    EXPECT_FLOAT_EQ(o->getRotate(), 90);
    o->setBox(vesk::Box(vector4(1, 2, 3, 0)));
    // With a Box in the chain the cube uses that box, so setBox is enough to resize it.
    EXPECT_EQ(o->getCubeBox(), o->getBox());
}

// --- calls by name --------------------------------------------------------------------------

using Everything = HaveDirection<HaveVelocity<HaveSpinAttrib<HaveParent<Box<Optional>>>>>;

// One callable name with an argument it takes and one it must refuse. boost::any_cast wants the
// exact type and converts nothing, so several bad values are near misses, such as a double or an
// int where a float is expected.
struct CallCase {
    const char* name;
    boost::any good;
    boost::any bad;
};

class CallTest : public GameTest, public ::testing::WithParamInterface<CallCase> {
protected:
    // Everything a call could change.
    static std::string state(Everything* o)
    {
        // The corners are appended so that setBox counts as a change whatever toString prints.
        const vesk::Box& b = o->getBox();
        return o->toString() + debugText("box: %g %g %g %g %g %g\n", b.maximum().x, b.maximum().y, b.maximum().z,
                                         b.minimum().x, b.minimum().y, b.minimum().z);
    }
};

// The refused call comes first and must leave the object untouched, so the same snapshot then
// serves to show that the accepted call does change something.
TEST_P(CallTest, WrongArgumentTypeIsABadCastAndChangesNothing)
{
    auto* parent = new Optional;
    auto* o = new Everything;
    const std::string before = state(o);
    EXPECT_THROW(o->call(GetParam().name, GetParam().bad), boost::bad_any_cast);
    EXPECT_EQ(state(o), before);
    boost::any good = GetParam().good;
    // The case table is built before any test object exists, so it can hold only a null pointer of
    // the right type. It is replaced by a real parent here, since setting null on an object
    // without a parent would change nothing. The cast matters: the any must hold a GameObject*, as
    // an Optional* is the bad case for this name.
    if (good.type() == typeid(GameObject*))
        good = static_cast<GameObject*>(parent);
    EXPECT_TRUE(o->call(GetParam().name, good));
    EXPECT_NE(state(o), before);
}

// Each good value has to differ from what a new object already holds, otherwise the final
// comparison of states fails.
INSTANTIATE_TEST_SUITE_P(
    Names, CallTest,
    ::testing::Values(CallCase{"setPosition", vector4(1, 2, 3, 1), 1},
                      CallCase{"move", vector4(1, 0, 0, 0), 1.0f},
                      CallCase{"setParent", static_cast<GameObject*>(nullptr), static_cast<Optional*>(nullptr)},
                      CallCase{"setAxis", vector4(0, 1, 0, 0), 1.0f}, CallCase{"setRotate", 45.0f, 45.0},
                      CallCase{"setRotateSpeed", 2.0f, 2},
                      CallCase{"setBox", vesk::Box(vector4(1, 1, 1, 0)), vector4(1, 1, 1, 0)},
                      CallCase{"setVel", vector4(1, 0, 0, 0), vesk::Box()},
                      CallCase{"setAccel", vector4(1, 0, 0, 0), 1.0f},
                      CallCase{"accel", vector4(0, 1, 0, 0), std::string("up")},
                      CallCase{"setDirection", vector4(0, 1, 0, 0), 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// An unknown name gives false and does not throw, so a caller can tell it from a known name with a
// wrong argument.
TEST_F(GameTest, UnknownNamesAreNotAnswered)
{
    auto* o = new Everything;
    EXPECT_FALSE(o->call("setScale", boost::any(vector4(1, 1, 1, 0))));
    EXPECT_FALSE(o->call("setGroup", boost::any(3u)));
}

// Both calls are queued before the step and handled within it, reaching two different templates of
// the same chain.
TEST_F(GameTest, CallMessagesReachTheTemplates)
{
    auto* o = new Everything;
    server_->sendCall(nullptr, o, "setPosition", vector4(4, 5, 6, 1));
    server_->sendCall(nullptr, o, "setVel", vector4(1, 0, 0, 0));
    step();
    EXPECT_EQ(o->getPosition(), vector4(4, 5, 6, 1));
    EXPECT_EQ(o->getVelocity(), vector4(1, 0, 0, 0));
}

using Sprite = HaveSprite<HaveTransform<IEffect>>;
using Spinner = HaveSpinAttrib<Optional>;

TEST_F(GameTest, SetRotateGoesToTheTemplateOfItsArgumentType)
{
    auto* spinner = new Spinner;
    EXPECT_TRUE(spinner->call("setRotate", boost::any(30.0f)));
    EXPECT_EQ(spinner->getRotate(), 30.0f);
    // A vector is the transform's argument: not the spin's name, so not answered here.
    EXPECT_FALSE(spinner->call("setRotate", boost::any(vector4(1, 2, 3, 0))));
    // An int is neither the spin's float nor the transform's vector, so it throws where the vector
    // was merely declined; 45 is not converted to 45.0f.
    EXPECT_THROW(spinner->call("setRotate", boost::any(45)), boost::bad_any_cast);
    EXPECT_EQ(spinner->getRotate(), 30.0f);

    Sprite transform;
    EXPECT_TRUE(transform.call("setRotate", boost::any(vector4(10, 20, 30, 0))));
    EXPECT_EQ(transform.getRotate(), vector4(10, 20, 30, 0));
    EXPECT_THROW(transform.call("setRotate", boost::any(30.0f)), boost::bad_any_cast);
    EXPECT_EQ(transform.getRotate(), vector4(10, 20, 30, 0));
}

// --- transform and sprites ------------------------------------------------------------------

TEST_F(GameTest, TransformComposesTranslationRotationScaleAndSpriteAddsTheBillboard)
{
    Sprite s;
    s.setPosition(vector4(10, 0, 0, 1));
    s.setScale(vector4(2, 2, 2, 0));
    s.setRotate(vector4(0, 0, 90, 0));
    const vector4 x = vesk::transformPoint(s.getMatrix(), vector4(1, 0, 0, 1));
    EXPECT_NEAR(x.x, 10, 1e-5f);
    EXPECT_NEAR(x.y, 2, 1e-5f);

    // The billboard is read again after each update.
    game_->billboard_ = vesk::rotationMatrix(90, 0, 0, 1);
    // The update is queued and processed by hand on this local sprite, without a step of the game.
    server_->sendUpdate(nullptr, &s);
    s.processMessages();
    const vector4 turned = vesk::transformPoint(s.getMatrix(), vector4(1, 0, 0, 1));
    // The billboard adds another quarter turn about the sprite's own position: (0, 2, 0) becomes
    // (-2, 0, 0), and the translation then gives (8, 0, 0). Applied outside the translation, it
    // would swing the whole sprite around the origin.
    EXPECT_NEAR(turned.x, 8, 1e-5f);
    EXPECT_NEAR(turned.y, 0, 1e-5f);
    float copy[16];
    s.copyMatrix(copy);
    EXPECT_EQ(vesk::matrix44(copy), s.getMatrix());
}

// Kept outside the sprites, since it is read after they have been deleted.
int deletedSprites = 0;

class CountedSprite : public Sprite {
public:
    ~CountedSprite() override { ++deletedSprites; }
};

// The drawer owns what is added to it: it drops and deletes a killed sprite within the step and
// keeps the order of the rest.
TEST_F(GameTest, SpriteDrawerUpdatesItsSpritesAndDeletesKilledOnesAtOnce)
{
    // Reset here because the counter outlives a test, which matters when the tests are repeated in
    // one process.
    deletedSprites = 0;
    auto* drawer = new SpriteDrawer<CountedSprite>;
    auto* a = new CountedSprite;
    auto* b = new CountedSprite;
    auto* c = new CountedSprite;
    drawer->add(a);
    drawer->add(b);
    drawer->add(c);
    step();
    EXPECT_EQ(drawer->getSprites().size(), 3u);
    server_->sendKill(nullptr, b);
    step();
    EXPECT_EQ(deletedSprites, 1);
    EXPECT_EQ(drawer->getSprites(), (std::vector<CountedSprite*>{a, c}));
    // A destroy does not end the drawer.
    server_->sendDestroy(nullptr, drawer, 0);
    step();
    EXPECT_TRUE(alive(drawer->getId()));
    world_->finish();
    // The two remaining sprites go when the world finishes; a total of three also shows that the
    // killed one was not deleted twice.
    EXPECT_EQ(deletedSprites, 3);
}

// --- boxes and collision models -------------------------------------------------------------

// Moves in its own update, outside the collision template.
class Crate : public HaveBoxCollision<Box<HavePosition<IGround>>> {
public:
    Crate() { getGame().registerObject(this); }
    void onUpdate(UpdateMessage* m) override
    {
        // The template's update runs before the move, so a model brought up to date inside that
        // call would lag one step behind.
        HaveBoxCollision::onUpdate(m);
        move(vector4(1, 0, 0, 0));
    }
};

TEST_F(GameTest, BoxCollisionModelFollowsTheObjectAfterItsWholeUpdate)
{
    auto* crate = new Crate;
    crate->setBox(vesk::Box(vector4(4, 2, 1, 0)));
    // A box built from one vector spans from its negative to itself, here 8 by 4 by 2, hence 64.
    EXPECT_FLOAT_EQ(crate->getVolume(), 64);
    step(2);
    auto* model = static_cast<vesk::BoxCollisionModel*>(crate->getCollisionModel());
    EXPECT_EQ(model->getMatrix(), crate->getMatrix());
    EXPECT_EQ(model->getBox(), crate->getBox());
    // After two steps x is 2, so the box reaches from 2 - 4 = -2 to 2 + 4 = 6. A model lagging one
    // step would give -3 and 5.
    EXPECT_EQ(model->getBoundingBox(), vesk::Box(vector4(6, 2, 1, 1), vector4(-2, -2, -1, 1)));
    EXPECT_EQ(crate->getCenter(), vector4(2, 0, 0, 1));
    EXPECT_EQ(model->getType(), vesk::ICollisionModel::typeBox);
    crate->setCollisionFlag(false);
    // The model obtained earlier reports the change itself, so switching the flag needs no new
    // model.
    EXPECT_EQ(model->getType(), vesk::ICollisionModel::typeNone);
}

TEST_F(GameTest, BoxMeshSpansTheBoxWithOutwardNormals)
{
    Box<Optional>* o = new Box<Optional>;
    o->setBox(vesk::Box(vector4(3, 2, 1, 1), vector4(-1, 0, -1, 1)));
    const BoxMesh& mesh = o->getMesh();
    for (int v = 0; v < boxVertexCount; ++v) {
        // Each vertex takes boxVertexFloats floats, with the normal at offsets 6 to 8 and the
        // position at 9 to 11. A change to the mesh layout has to be followed here.
        const float* f = &mesh[v * boxVertexFloats];
        const vector4 normal(f[6], f[7], f[8], 0);
        const vector4 p(f[9], f[10], f[11], 1);
        // Every vertex is a corner, on the face its normal names.
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(p[k] == o->getBox().maximum()[k] || p[k] == o->getBox().minimum()[k]);
        // Measured from the box's centre (1, 1, 0), because this box is not centred on the origin.
        // Its lower face lies at y = 0, where an offset from the origin would give a dot product
        // of 0 even for a correct normal.
        const vector4 offset = p - o->getBox().center();
        EXPECT_GT(vesk::dot(offset, normal), 0.0f);
    }
}

struct Bead : HavePointCollision<Box<HavePosition<IEnemy>>> {
    Bead() { getGame().registerObject(this); }
};

TEST_F(GameTest, PointCollisionTracksThePositionAndReportsASphereVolume)
{
    auto* bead = new Bead;
    bead->setCollisionRadius(3);
    bead->setBox(vesk::Box(vector4(1, 1, 1, 0)));
    bead->setPosition(vector4(7, 8, 9, 1));
    step();
    auto* model = static_cast<vesk::SimplePointCollisionModel*>(bead->getCollisionModel());
    EXPECT_EQ(model->getCenter(), vector4(7, 8, 9, 1));
    // The volume comes from the radius, 3 cubed being 27, and not from the box, which would give
    // 8. The constant has to match the template's short value of pi closely enough for a float
    // comparison.
    EXPECT_FLOAT_EQ(bead->getVolume(), 4.0f / 3.0f * 3.14159f * 27);
}

struct Lender : TPointCollision<IEnemy> {
    Lender() { getGame().registerObject(this); }
};

// The target is created and placed before the step, so the collider takes over its new position in
// that same step.
TEST_F(GameTest, PointColliderStandsOnItsTargetAndDiesAfterIt)
{
    auto* target = new Optional;
    auto* lender = new Lender;
    lender->setCollisionRadius(15);
    lender->setTarget(target);
    target->setPosition(vector4(3, 4, 0, 1));
    step();
    auto* model = static_cast<vesk::SimplePointCollisionModel*>(lender->getCollisionModel());
    EXPECT_EQ(model->getCenter(), vector4(3, 4, 0, 1));
    EXPECT_EQ(lender->getPosition(), target->getPosition());
    // Compares addresses: the collider hands out the target's own matrix, not a copy of it.
    EXPECT_EQ(&lender->getMatrix(), &target->getMatrix());
    server_->sendKill(nullptr, target);
    step();
    EXPECT_FALSE(alive(lender->getId()));
    // Once the target is killed the pointer is cleared, and the position reported is the last one
    // taken over.
    EXPECT_EQ(lender->getTarget(), nullptr);
    EXPECT_EQ(lender->getPosition(), vector4(3, 4, 0, 1));
}

// --- hit flash, parts ------------------------------------------------------------------------

// Stands in for the breakable chain: a life.
template <class T>
class Lives : public T {
public:
    virtual float getLife() { return life_; }
    virtual void setLife(float life) { life_ = life; }
    // Only records the hit. It neither lowers life_ nor passes the message on, so tests can set
    // the life freely and see exactly what arrived.
    void onDamage(DamageMessage* m) override
    {
        damaged_.push_back({m->getAmount(), m->getFrom(), m->getSource()});
    }

    struct Hit {
        float amount;
        GameObject* from;
        GameObject* source;
        bool operator==(const Hit& o) const { return amount == o.amount && from == o.from && source == o.source; }
    };
    float life_ = 10;
    std::vector<Hit> damaged_;
};

using Flasher = HaveHitFlash<Box<HavePosition<Lives<IEnemy>>>>;

struct FlashBody : Flasher {
    FlashBody() { getGame().registerObject(this); }
    vesk::ICollisionModel* getCollisionModel() override { return nullptr; }
};

TEST_F(GameTest, HitFlashCountsDamageOfThePassAndItsFrame)
{
    auto* o = new FlashBody;
    game_->frame_ = 40;
    o->takeDamage(0);
    // Zero and negative amounts are ignored: no flash starts, and -3 does not raise the life to
    // 13.
    o->takeDamage(-3);
    EXPECT_FALSE(o->isFlashing());
    EXPECT_EQ(o->getLife(), 10);
    float rgba[4];
    for (int pass = 1; pass <= 3; ++pass) {
        step();
        o->takeDamage(0.5f);
        o->takeDamage(1.0f);
        EXPECT_EQ(o->getLastHitFrame(), game_->frame_);
        ASSERT_TRUE(o->getFlashEmission(rgba));
        // The flash counter is counted at the end of the pass: 0, 1, 2 here.
        if (o->getFlashCount() & 2)
            EXPECT_EQ(rgba[0], 0.5f);
        else
            EXPECT_EQ(rgba[0], 1.0f) << "more than 1 damage";
        // Damage within one pass adds up; the counter counts passes with damage.
        step();
        o->takeDamage(2);
    }
    // Each round deals 0.5 + 1 + 2 = 3.5, so three rounds take 10.5 from 10 and leave -0.5: the
    // life is not held at zero.
    EXPECT_EQ(o->getLife(), 10 - 3 * 3.5f);
    step();
    EXPECT_FALSE(o->isFlashing());
    EXPECT_EQ(o->getFlashCount(), 0);
    o->takeDamage(0.5f);
    ASSERT_TRUE(o->getFlashEmission(rgba));
    // A total of 0.5 gives the weaker 0.8; the 1.0 above needs more than 1 damage in the pass.
    EXPECT_EQ(rgba[0], 0.8f);
}

using Part = HaveParent<Box<HavePosition<Lives<IEnemy>>>>;

struct Armour : Part {
    Armour() { getGame().registerObject(this); }
    vesk::ICollisionModel* getCollisionModel() override { return nullptr; }
};

struct FrontPiece : HaveMarunageAttrib<Armour> {};

TEST_F(GameTest, MarunagePartPassesItsDamageToItsParentAndReportsItsLife)
{
    auto* armour = new Armour;
    auto* source = new Armour;
    armour->life_ = 12;
    auto* front = new FrontPiece;
    front->setParent(armour);
    server_->sendDamage(source, front, 2.5f, source);
    // The parent was processed before the part: it handles the hit in the next step.
    step(2);
    // The part forwards the hit instead of handling it, so its own record stays empty.
    EXPECT_TRUE(front->damaged_.empty());
    // Same sender and amount, no source.
    ASSERT_EQ(armour->damaged_.size(), 1u);
    EXPECT_TRUE((armour->damaged_[0] == Armour::Hit{2.5f, source, nullptr}));
    // The part starts with a life of 10 of its own but answers with the parent's 12. The second
    // check shows that this is read on each call and not copied when the parent is set.
    EXPECT_EQ(front->getLife(), 12);
    armour->life_ = 4;
    EXPECT_EQ(front->getLife(), 4);
}

// --- trails ---------------------------------------------------------------------------------

TEST_F(GameTest, PolyLineKeepsTheNewestPointsOldestFirst)
{
    auto* o = new PolyLine<Optional>;
    o->setTrailLength(3);
    for (int i = 1; i <= 5; ++i)
        o->setPosition(vector4(static_cast<float>(i), 0, 0, 1));
    EXPECT_EQ(o->getTrail(), (std::vector<vector4>{{3, 0, 0, 1}, {4, 0, 0, 1}, {5, 0, 0, 1}}));
    EXPECT_EQ(o->getPosition(), vector4(5, 0, 0, 1));
    o->setTrailLength(2);
    EXPECT_EQ(o->getTrail(), (std::vector<vector4>{{4, 0, 0, 1}, {5, 0, 0, 1}}));
    o->move(vector4(1, 0, 0, 0));
    EXPECT_EQ(o->getTrail(), (std::vector<vector4>{{5, 0, 0, 1}, {6, 0, 0, 1}}));
}

// --- chains of the families ----------------------------------------------------------------

class Ground : public HaveDirection<HaveBoxBound<HaveParent<HaveBoxCollision<Box<HaveControler<HavePosition<IGround>>>>>>> {
public:
    Ground() { getGame().registerObject(this); }
};

TEST_F(GameTest, GroundBlockMatrixIsParentThenTranslationThenDirection)
{
    auto* layer = new RotLayer;
    layer->setPosition(vector4(0, 0, 40, 1));
    layer->setRotate(30);
    auto* ground = new Ground;
    ground->setParent(layer);
    ground->setPosition(vector4(10, 20, 0, 1));
    ground->setBox(vesk::Box(vector4(5, 5, 5, 0)));
    ground->setDirection(vector4(0, 1, 0, 0));
    step();
    // Builds the expected matrix in the same order, each factor applied inside the one before. The
    // direction along y needs no tilt off the x axis, so the turn is exactly 90 degrees about z.
    vesk::matrix44 expected = layer->getMatrix();
    expected.translate(10, 20, 0);
    expected.rotate(90, 0, 0, 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(ground->getMatrix().m[i], expected.m[i], 1e-5f) << i;
    auto* model = static_cast<vesk::BoxCollisionModel*>(ground->getCollisionModel());
    EXPECT_EQ(model->getMatrix(), ground->getMatrix());
    // With a parent set, getPosition returns the place in the world, not the local (10, 20, 0)
    // that was given.
    EXPECT_EQ(ground->getPosition(), vesk::transformPoint(layer->getMatrix(), vector4(10, 20, 0, 1)));
}

// The stage 1 generator's chain: a spinning cube without a box.
using Generator = SpinningCube<HaveParent<HavePosition<IEffect>>>;

struct Piece : SpinningCube<HavePosition<IFraction>> {
    Piece() { getGame().registerObject(this); }
    vesk::ICollisionModel* getCollisionModel() override { return nullptr; }
    float getVolume() override { return 1; }
};

// The drawer lists pieces that are registered in their own right: the killed one leaves the list
// within the step, and the other stays alive and listed.
TEST_F(GameTest, BatchDrawerListsRegisteredPiecesUntilTheyAreKilled)
{
    auto* a = new Piece;
    auto* b = new Piece;
    auto* drawer = new BatchDrawer<Piece>;
    drawer->add(a);
    drawer->add(b);
    server_->sendKill(nullptr, a);
    step();
    EXPECT_EQ(drawer->getPieces(), std::vector<Piece*>{b});
    EXPECT_FALSE(alive(a->getId()));
    EXPECT_TRUE(alive(b->getId()));
    drawer->draw();

    Generator generator;
    generator.setCubeSize(7.5f);
    // Without a Box in the chain the cube's size supplies the box, reaching 7.5 to each side of
    // the centre.
    EXPECT_EQ(generator.getCubeBox(), vesk::Box(vector4(7.5f, 7.5f, 7.5f, 0)));
    HaveTexture<PolyLine<HavePosition<IBullet>>> beam;
    EXPECT_EQ(beam.getTexture(), nullptr);
    auto* ring = new ChildRotLayer;
    ring->setParent(drawer);
    EXPECT_EQ(ring->getParent(), drawer);
}

// --- sub-objects ----------------------------------------------------------------------------

using Block = HaveVelocity<Box<HavePosition<Dummy<RefCounter>>>>;

// The same templates stacked on a reference-counted root instead of a game object: calls by name
// still work, but the test calls update directly since no messages are involved.
TEST_F(GameTest, DummyStacksKeepTheirBehaviourWithoutBeingGameObjects)
{
    // Compared with a count taken beforehand, because the fixture may have live objects of its
    // own.
    const int live = Object::getLiveCount();
    vesk::Ref<Block> block(new Block);
    EXPECT_EQ(Object::getLiveCount(), live);
    EXPECT_TRUE(block->call("setPosition", boost::any(vector4(1, 2, 3, 1))));
    EXPECT_TRUE(block->call("setVel", boost::any(vector4(30, 0, 0, 0))));
    // No template in this chain answers setParent, so the call gives false even with an argument
    // of the right type.
    EXPECT_FALSE(block->call("setParent", boost::any(static_cast<GameObject*>(nullptr))));
    block->update();
    EXPECT_EQ(block->getVelocity().x, 30.0f * 0.98f);
    // HaveVelocity keeps and limits the velocity but does not move the object; the movement seen
    // in the falling test comes from HaveFallAttrib.
    EXPECT_EQ(block->getPosition(), vector4(1, 2, 3, 1));
    EXPECT_NE(block->toString().find("vel: 29.40, 0.00, 0.00\n"), std::string::npos);
}

} // namespace
} // namespace trenzel
