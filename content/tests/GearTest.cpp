// The gears and their linkages: the bodies (hub, teeth on the rim, one group), a gear turning only
// with its layer, the linkage copying the driver's travel × 0.09259259 into the layer's rotation
// and ending with its driver, the destroy linkage's rule, and the laser gear's cycle (a readable
// warm-up, one beam per amp that its own teeth do not stop, fading, the next warm-up).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "content/Gear.h"
#include "content/stage4/Linkage.h"
#include "content/tests/ContentFixture.h"
#include "player/Laser.h"
#include "world/IMessageServer.h"

namespace trenzel::test {

namespace {

constexpr float pi = 3.14159265f;

template <class T>
std::vector<T*> live(Game& game)
{
    std::vector<T*> found;
    for (const auto& e : game.getObjects())
        if (auto* o = dynamic_cast<T*>(e.second); o && !o->isKilled())
            found.push_back(o);
    return found;
}

// A driver the tests move by hand.
Ground* block(const vesk::vector4& at)
{
    auto* g = new Ground;
    g->setBox(vesk::Box(vesk::vector4(10, 10, 10, 0)));
    g->setPosition(at);
    return g;
}

} // namespace

class GearTest : public ContentTest {};

struct GearCase {
    const char* name;
    int kind;
    float radius;
    int teeth;
    int amps;
};

class GearBodyTest : public GearTest, public ::testing::WithParamInterface<GearCase> {};

// The hub is radius × 0.7 square; teeth stand every 360 ÷ n degrees from +x, pointing out, in the
// gear's group (the laser gear's amps take two of its slots).
TEST_P(GearBodyTest, HubTeethAndGroup)
{
    const GearCase& c = GetParam();
    start();
    IGear* gear = nullptr;
    LaserGear* laserGear = nullptr;
    if (c.kind == 0)
        gear = new SmallGear;
    else if (c.kind == 1)
        gear = new LargeGear;
    else
        gear = laserGear = new LaserGear;
    auto* layer = makeGearLayer(new ScrolledLayer, vesk::vector4(0, 0, 0, 1));
    gear->setParent(layer);
    step();
    EXPECT_FLOAT_EQ(gear->getRadius(), c.radius);
    EXPECT_NEAR(gear->getBox().maximum().x, c.radius * 0.7f, 1e-4f);
    EXPECT_EQ(gear->getToothCount(), c.teeth - c.amps);
    EXPECT_TRUE(gear->getKind() & GameObject::GROUND);
    ASSERT_NE(gear->getHubPlate(), nullptr);
    EXPECT_EQ(gear->getHubPlate()->getGroup(), gear->getGroup());
    const float pitch = 2 * pi / c.teeth;
    for (GearParts* t : gear->getTeeth()) {
        EXPECT_EQ(t->getGroup(), gear->getGroup());
        const vesk::vector4 p = t->getPosition();
        const float r = std::sqrt(p.x * p.x + p.y * p.y);
        EXPECT_NEAR(r, c.radius * 0.9f, 1e-3f);
        const float slot = std::atan2(p.y, p.x) / pitch;
        EXPECT_NEAR(slot, std::round(slot), 1e-4f);
        // Each points away from the hub.
        EXPECT_NEAR(t->getDirection().x * p.x + t->getDirection().y * p.y, r, 1e-3f);
    }
    if (laserGear) {
        ASSERT_EQ(laserGear->getAmps().size(), 2u);
        EXPECT_NEAR(laserGear->getAmps()[0]->getDirection().x, 1, 1e-3f);
        EXPECT_NEAR(laserGear->getAmps()[1]->getDirection().x, -1, 1e-3f);
        EXPECT_EQ(laserGear->getAmps()[1]->getGroup(), gear->getGroup());
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, GearBodyTest,
                         ::testing::Values(GearCase{"small", 0, 40, 8, 0}, GearCase{"large", 1, 100, 16, 0},
                                           GearCase{"laser", 2, 60, 12, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Standing alone a gear stays put; turning its layer turns its teeth about the gear's centre,
// and the scrolled layer above carries it with the scroll.
TEST_F(GearTest, TurnsOnlyWithItsLayerAndScrollsWithTheField)
{
    start();
    setScrollVelocity(vesk::vector4(-2, 0, 0, 0));
    auto* scrolled = new ScrolledLayer;
    auto* layer = makeGearLayer(scrolled, vesk::vector4(100, 50, 0, 1));
    auto* gear = new SmallGear;
    gear->setParent(layer);
    step(10);
    GearParts* first = gear->getTeeth()[0];
    vesk::vector4 p = first->getPosition();
    EXPECT_NEAR(p.x, 100 - 20 + 36, 1e-3f);
    EXPECT_NEAR(p.y, 50, 1e-3f);
    layer->setRotate(90);
    step();
    p = first->getPosition();
    EXPECT_NEAR(p.x, 100 - 22, 1e-3f);
    EXPECT_NEAR(p.y, 50 + 36, 1e-3f);
    EXPECT_NEAR(gear->getPosition().x, 100 - 22, 1e-3f);
    setScrollVelocity(vesk::vector4(0, 0, 0, 0));
}

struct LinkCase {
    const char* name;
    bool vertical;
    vesk::vector4 perFrame;
    float factor;
};

class LinkageTest : public GearTest, public ::testing::WithParamInterface<LinkCase> {};

// Each frame the layer's rotation is the driver's travel since binding (x for Linkage1, y for
// Linkage2) × the factor, not an accumulation of it: moving back turns the gear back.
TEST_P(LinkageTest, CopiesTheTravelIntoTheRotation)
{
    const LinkCase& c = GetParam();
    start();
    Ground* driver = block(vesk::vector4(-300, 200, 0, 1));
    auto* layer = makeGearLayer(new ScrolledLayer, vesk::vector4(0, 0, 0, 1));
    (new LargeGear)->setParent(layer);
    stage4::Linkage* link = nullptr;
    if (c.vertical)
        link = new stage4::Linkage2(driver, layer, c.factor);
    else
        link = new stage4::Linkage1(driver, layer, c.factor);
    vesk::vector4 at = driver->getPosition();
    for (int k = 1; k <= 40; ++k) {
        at = at + (k <= 30 ? c.perFrame : c.perFrame * -1.0f);
        driver->setPosition(at);
        step();
        const int n = k <= 30 ? k : 60 - k;
        const float along = c.vertical ? c.perFrame.y : c.perFrame.x;
        EXPECT_NEAR(layer->getRotate(), along * n * c.factor, 1e-3f) << k;
    }
    EXPECT_FLOAT_EQ(link->getFactor(), c.factor);
    // Without its driver it ends, leaving the gear where it was.
    const float last = layer->getRotate();
    getMessageServer()->sendKill(nullptr, driver);
    // Read in the step it ends: the game deletes it soon after.
    bool ended = false;
    for (int k = 0; k < 3 && !ended; ++k) {
        step();
        ended = link->isKilled();
    }
    EXPECT_TRUE(ended);
    EXPECT_FLOAT_EQ(layer->getRotate(), last);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LinkageTest,
    ::testing::Values(LinkCase{"slider", false, vesk::vector4(5, 3, 0, 0), stage4::Linkage::defaultFactor},
                      LinkCase{"lift", true, vesk::vector4(2, -4, 0, 0), stage4::Linkage::defaultFactor},
                      LinkCase{"geared", true, vesk::vector4(0, 3, 1, 0), -0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

class CountingLink : public stage4::DestroyLinkage {
public:
    using DestroyLinkage::DestroyLinkage;
    int runs = 0;

protected:
    void link(GameObject*, GameObject*) override { ++runs; }
};

} // namespace

struct DestroyCase {
    const char* name;
    bool firstDies;
    bool destroyed;
};

class DestroyLinkageTest : public GearTest, public ::testing::WithParamInterface<DestroyCase> {};

// While both live the link runs every frame; when the first dies (killed or destroyed) the second
// is destroyed; when the second dies the first is left alone; either way the linkage ends.
TEST_P(DestroyLinkageTest, TheSecondDiesWithTheFirst)
{
    const DestroyCase& c = GetParam();
    start();
    Ground* first = block(vesk::vector4(0, 0, 0, 1));
    Ground* second = block(vesk::vector4(200, 0, 0, 1));
    auto* link = new CountingLink(first, second);
    step(5);
    EXPECT_EQ(link->runs, 5);
    Ground* dying = c.firstDies ? first : second;
    Ground* other = c.firstDies ? second : first;
    if (c.destroyed)
        getMessageServer()->sendDestroy(nullptr, dying, DestroyMessage::NORMAL);
    else
        getMessageServer()->sendKill(nullptr, dying);
    // Read in the step the linkage ends, while the game still holds what died.
    bool ended = false;
    for (int k = 0; k < 3 && !ended; ++k) {
        step();
        ended = link->isKilled();
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(link->runs, 5);
    step();
    // The second's destroy is handled in the step after the linkage sent it.
    EXPECT_EQ(other->isDestroyed(), c.firstDies);
    EXPECT_EQ(other->isKilled(), c.firstDies);
}

INSTANTIATE_TEST_SUITE_P(Rules, DestroyLinkageTest,
                         ::testing::Values(DestroyCase{"firstKilled", true, false},
                                           DestroyCase{"firstDestroyed", true, true},
                                           DestroyCase{"secondKilled", false, false},
                                           DestroyCase{"secondDestroyed", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// After its delay: the amps warm over 90 frames (no beam yet), one beam per amp at cycle frame
// 90 that grows out past the gear's own teeth, fading from 240, and the next warm-up at 360.
TEST_F(GearTest, LaserGearWarmsFiresFadesAndRepeats)
{
    Game& game = start();
    auto* layer = makeGearLayer(new ScrolledLayer, vesk::vector4(0, 0, 0, 1));
    auto* gear = new LaserGear(20);
    gear->setParent(layer);
    step(20);
    EXPECT_EQ(gear->getCycleFrame(), -1);
    EXPECT_FLOAT_EQ(gear->getAmps()[0]->getWarmth(), 0);
    step(45);
    EXPECT_EQ(gear->getCycleFrame(), 44);
    EXPECT_NEAR(gear->getAmps()[0]->getWarmth(), 45.0f / 90, 1e-5f);
    EXPECT_TRUE(live<Laser>(game).empty());
    step(44);
    EXPECT_FLOAT_EQ(gear->getAmps()[1]->getWarmth(), 89.0f / 90);
    EXPECT_TRUE(live<Laser>(game).empty());
    step(1);
    EXPECT_FLOAT_EQ(gear->getAmps()[1]->getWarmth(), 1);
    step(1);
    std::vector<Laser*> beams = live<Laser>(game);
    ASSERT_EQ(beams.size(), 2u);
    for (Laser* b : beams) {
        EXPECT_EQ(b->getOwner(), gear);
        EXPECT_TRUE(b->getParent() == gear->getAmps()[0] || b->getParent() == gear->getAmps()[1]);
    }
    step(30);
    for (Laser* b : live<Laser>(game)) {
        EXPECT_FALSE(b->isFading());
        EXPECT_GT(b->getLength(), 250);
    }
    step(LaserGear::fireFrames - 31);
    for (Laser* b : live<Laser>(game))
        EXPECT_FALSE(b->isFading());
    step();
    for (Laser* b : live<Laser>(game))
        EXPECT_TRUE(b->isFading());
    step(LaserGear::restFrames);
    EXPECT_TRUE(live<Laser>(game).empty());
    EXPECT_EQ(gear->getCycleFrame(), 0);
    EXPECT_NEAR(gear->getAmps()[0]->getWarmth(), 1.0f / 90, 1e-5f);
}

} // namespace trenzel::test

namespace trenzel::test {

// An amp broken by a script is let go; the other one still fires its beam.
TEST_F(GearTest, ABrokenAmpIsLetGoAndTheOtherStillFires)
{
    Game& game = start();
    auto* layer = makeGearLayer(new ScrolledLayer, vesk::vector4(0, 0, 0, 1));
    auto* gear = new LaserGear;
    gear->setParent(layer);
    LaserAmp* kept = gear->getAmps()[1];
    step(10);
    getMessageServer()->sendDestroy(nullptr, gear->getAmps()[0], DestroyMessage::NORMAL);
    step(LaserGear::warmUpFrames);
    ASSERT_EQ(gear->getAmps().size(), 1u);
    EXPECT_EQ(gear->getAmps()[0], kept);
    const std::vector<Laser*> beams = live<Laser>(game);
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_EQ(beams[0]->getParent(), kept);
}

} // namespace trenzel::test
