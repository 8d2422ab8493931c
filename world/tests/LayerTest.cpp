/*
 * Steps a fake game frame by frame and checks how objects tied to a parent follow its position and
 * its death, and how layers live as long as something holds them. Child notes the frame of its
 * kill and destroy handlers in a Log, reached through two file-wide pointers that ParentTest sets
 * before a test body runs and clears once the world is gone. Sent kills and destroys take effect
 * in a later step(), so most tests save ids first and look objects up by id afterwards.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "world/BoxModel.h"
#include "world/Globals.h"
#include "world/HaveParent.h"
#include "world/HaveVelocity.h"
#include "world/Layer.h"
#include "world/Message.h"
#include "world/Optional.h"
#include "world/tests/FakeGame.h"

namespace trenzel {
namespace {

using test::GameTest;
using vesk::vector4;

// What happened to objects that may be deleted by the time the test looks.
struct Log {
    // Keyed by object id, holding the frame of the latest call. Reading with [] adds a 0 entry for
    // an id that was not logged, so absence has to be checked with count().
    std::map<unsigned, int> destroyedAt;
    std::map<unsigned, int> killedAt;
};

// Child's handlers use both pointers unchecked, so a Child needs a live ParentTest around it.
Log* logged = nullptr;
int* frame = nullptr;

class Child : public HaveParent<Optional> {
public:
    void onDestroy(DestroyMessage* m) override
    {
        logged->destroyedAt[getId()] = *frame;
        HaveParent::onDestroy(m);
    }
    void onKill(KillMessage* m) override
    {
        logged->killedAt[getId()] = *frame;
        HaveParent::onKill(m);
    }
};

class ParentTest : public GameTest {
protected:
    ParentTest()
    {
        logged = &log_;
        frame = &game_->frame_;
    }
    ~ParentTest() override
    {
        // The world goes first, while log_ and both pointers still work, because a handler run
        // during teardown would write through them. Left to the base class, world_ would be
        // destroyed after log_.
        world_.reset();
        logged = nullptr;
        frame = nullptr;
    }

    Log log_;
};

TEST_F(ParentTest, WorldPositionAndMatrixComposeTheParentFrame)
{
    auto* parent = new Optional;
    parent->setPosition(vector4(100, 0, 0, 1));
    auto* child = new Child;
    child->setParent(parent);
    child->setPosition(vector4(0, 10, 0, 1));
    EXPECT_EQ(child->getPosition(), vector4(100, 10, 0, 1));
    EXPECT_EQ(child->getRelativePosition(), vector4(0, 10, 0, 1));
    EXPECT_EQ(child->getMatrix(), vesk::translationMatrix(100, 0, 0) * vesk::translationMatrix(0, 10, 0));

    // The parent moves; the child follows in its next update.
    parent->setPosition(vector4(100, 0, 50, 1));
    step();
    EXPECT_EQ(child->getPosition(), vector4(100, 10, 50, 1));
    // A displacement in the parent's frame, visible at once without a step: the relative x goes
    // from 0 to 1, the world x from 100 to 101.
    child->move(vector4(1, 0, 0, 0));
    EXPECT_EQ(child->getPosition(), vector4(101, 10, 50, 1));
    EXPECT_NE(child->toString().find("relpos: 1.00, 10.00, 0.00\n"), std::string::npos);
    EXPECT_EQ(child->getParent(), parent);
}

struct ChainCase {
    const char* name;
    bool destroy;
    bool childFirst; // the child has the smaller id, so it is processed before its parent
};

class ChainTest : public ParentTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ChainTest, ChildrenDieWithTheirParentAndDestroyOnlyOnDestroy)
{
    const ChainCase& c = GetParam();
    Child* child = nullptr;
    Child* grandchild = nullptr;
    GameObject* parent;
    // Ids follow the order of creation, so the order of the new expressions picks who is processed
    // first. The grandchild comes after the child in both branches.
    if (c.childFirst) {
        child = new Child;
        grandchild = new Child;
        parent = new Optional;
    } else {
        parent = new Optional;
        child = new Child;
        grandchild = new Child;
    }
    child->setParent(parent);
    grandchild->setParent(child);
    const unsigned childId = child->getId();
    const unsigned grandchildId = grandchild->getId();
    step();
    ASSERT_TRUE(alive(childId));

    if (c.destroy)
        server_->sendDestroy(nullptr, parent, 0);
    else
        server_->sendKill(nullptr, parent);
    const int sent = game_->frame_;
    step(4);
    EXPECT_FALSE(alive(childId));
    EXPECT_FALSE(alive(grandchildId));
    // A child sees its parent's death in its first update after it: the same step when it is
    // processed later, the next one when earlier.
    const int childStep = sent + (c.childFirst ? 2 : 1);
    // With sent = 1, the child is killed in frame 2 when its parent comes first and in frame 3
    // when the child does.
    EXPECT_EQ(log_.killedAt[childId], childStep);
    // The grandchild comes after the child, so it follows in the same step.
    EXPECT_EQ(log_.killedAt[grandchildId], childStep);
    // A kill passes down as a kill alone, while a destroy runs both handlers in the child and the
    // grandchild.
    EXPECT_EQ(log_.destroyedAt.count(childId), c.destroy ? 1u : 0u);
    EXPECT_EQ(log_.destroyedAt.count(grandchildId), c.destroy ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChainTest,
                         ::testing::Values(ChainCase{"DestroyedParentFirst", true, false},
                                           ChainCase{"DestroyedChildFirst", true, true},
                                           ChainCase{"KilledParentFirst", false, false},
                                           ChainCase{"KilledChildFirst", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParentTest, LayerWithoutHoldersIsKilledTheNextStep)
{
    auto* layer = new Layer;
    auto* a = new Child;
    auto* b = new Child;
    a->setParent(layer);
    // The by-name call carries its argument in a boost::any, which matches on the exact type,
    // hence the cast from Layer* to GameObject*. It names the layer a already has, so a still
    // counts once.
    EXPECT_TRUE(a->call("setParent", boost::any(static_cast<GameObject*>(layer))));
    b->setParent(layer);
    EXPECT_EQ(layer->getRefCount(), 2);
    const unsigned layerId = layer->getId();
    step(3);
    EXPECT_TRUE(alive(layerId));

    server_->sendKill(nullptr, a);
    step(2);
    EXPECT_TRUE(alive(layerId)) << "b still holds it";
    EXPECT_EQ(layer->getRefCount(), 1);

    server_->sendKill(nullptr, b);
    step();
    // b let go during this step, after the layer was processed.
    EXPECT_TRUE(alive(layerId));
    EXPECT_EQ(layer->getRefCount(), 0);
    // Created first, the layer is processed ahead of b and meets the count of 0 only in this step.
    step();
    EXPECT_FALSE(alive(layerId));
}

TEST_F(ParentTest, MovingToAnotherLayerLetsGoOfTheOld)
{
    auto* first = new Layer;
    auto* second = new Layer;
    const unsigned firstId = first->getId();
    const unsigned secondId = second->getId();
    auto* child = new Child;
    child->setParent(first);
    child->setParent(second);
    step(2);
    EXPECT_FALSE(alive(firstId));
    EXPECT_EQ(second->getRefCount(), 1);
    child->setParent(nullptr);
    EXPECT_EQ(child->getParent(), nullptr);
    step(2);
    EXPECT_FALSE(alive(secondId));
}

TEST_F(ParentTest, SettingTheSameLayerAgainKeepsItAlive)
{
    auto* layer = new Layer;
    auto* child = new Child;
    child->setParent(layer);
    child->setParent(layer);
    // Setting the same layer again must not add a hold, or the layer would outlive the child; nor
    // may it leave the count at 0, or the layer would die in the next steps.
    EXPECT_EQ(layer->getRefCount(), 1);
    step(2);
    EXPECT_TRUE(alive(layer->getId()));
}

TEST_F(ParentTest, RootLayerSurvivesItsChildrenAndDestructionAndComesBackForTheNextGame)
{
    Globals* root = Globals::getInstance();
    EXPECT_EQ(Globals::getInstance(), root);
    auto* layer = new Layer;
    EXPECT_EQ(layer->getParent(), root);
    // The new layer is one of the two holds. The other does not come from it and remains after it
    // dies, which is why 1 is expected below.
    EXPECT_EQ(root->getRefCount(), 2);
    server_->sendKill(nullptr, layer);
    server_->sendDestroy(nullptr, root, 0);
    step(3);
    EXPECT_TRUE(alive(root->getId()));
    EXPECT_FALSE(root->isDestroyed());
    EXPECT_EQ(root->getRefCount(), 1);

    // It reports the world matrix.
    setWorldMatrix(vesk::translationMatrix(5, 6, 7));
    EXPECT_EQ(root->getPosition(), vector4(5, 6, 7, 1));
    EXPECT_EQ(root->getMatrix(), vesk::translationMatrix(5, 6, 7));
    resetWorld();

    world_->finish();
    Globals* next = Globals::getInstance();
    EXPECT_TRUE(alive(next->getId()));
}

TEST_F(ParentTest, LayersKeepTheInverseOfTheirMatrixAndTurnAccelerationsIntoTheirFrame)
{
    auto* layer = new RotLayer;
    EXPECT_EQ(layer->getAxis(), vector4(0, 0, 1, 0));
    layer->setRotate(90);
    auto* o = new HaveVelocity<HaveParent<Optional>>;
    o->setParent(layer);
    step();
    const vesk::matrix44 product = layer->getMatrix() * layer->getInverseMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product.m[i], vesk::matrix44().m[i], 1e-6f);
    // The inverse matrix turns the world direction by −90 degrees, (1, 0) to (0, −1), and the
    // velocity takes it up at once, without a step.
    EXPECT_TRUE(o->call("accel", boost::any(vector4(1, 0, 0, 0))));
    // World +x is the layer's −y after a quarter turn about z.
    EXPECT_NEAR(o->getVelocity().x, 0, 1e-6f);
    EXPECT_NEAR(o->getVelocity().y, -1, 1e-6f);
    EXPECT_NE(layer->toString().find("ref: 1\n"), std::string::npos);
}

TEST_F(ParentTest, ScrolledLayerMovesByTheScrollVelocityInItsParentFrame)
{
    auto* turned = new RotLayer;
    turned->setRotate(90);
    auto* layer = new ScrolledLayer;
    layer->setParent(turned);
    setScrollVelocity(vector4(-0.5f, 0, 0, 1));
    EXPECT_EQ(getScrollVelocity().w, 0.0f);
    // Four steps of −0.5 make −2 along world x, which the inverse of the parent's turn maps to +2
    // along its y.
    step(4);
    // The parent is a quarter turn about z: world −x is its +y.
    const vector4 r = layer->getRelativePosition();
    EXPECT_NEAR(r.x, 0.0f, 1e-5f);
    EXPECT_NEAR(r.y, 2.0f, 1e-5f);
    const vector4 world = layer->getPosition();
    EXPECT_NEAR(world.x, -2.0f, 1e-5f);
    EXPECT_NEAR(world.y, 0.0f, 1e-5f);

    // Killed outside ±2000.
    layer->setPosition(vector4(0, 2001, 0, 1));
    step();
    EXPECT_FALSE(alive(layer->getId()));
}

TEST_F(ParentTest, BoxModelIsRegisteredButNeverDrawnByTheGame)
{
    auto* parent = new Optional;
    auto* model = new BoxModel;
    model->setParent(parent);
    // Found by id before any step, so construction alone registers it.
    EXPECT_TRUE(alive(model->getId()));
    EXPECT_LT(model->getDrawPriority(), 0.0f);
    EXPECT_EQ(model->getKind(), static_cast<unsigned>(GameObject::EFFECT));
}

} // namespace
} // namespace trenzel
