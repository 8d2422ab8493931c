// Stage 3's background in the step, without GL: it never draws from the game's generator, its
// three groups of cubes stand and rise as laid out and come round the shaft's height, its camera
// circles the game camera's target, it fades in and (when told) out; and the line walks that
// its textures are painted with follow their rules.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/LineWalks.h"
#include "render/Stage3Background.h"
#include "render/tests/BackgroundFixture.h"
#include "vesk/Camera.h"
#include "world/IGame.h"

namespace trenzel::test {

namespace {

using stage3::Background;

class Stage3BackgroundTest : public BackgroundTest<Background> {};

float radius(const vesk::vector4& p) { return std::sqrt(p.x * p.x + p.z * p.z); }

TEST_F(Stage3BackgroundTest, BuildingAndRunningItTakesNoGameDraws)
{
    start(1, 1, 1, 17);
    new Background;
    step(400);
    const float after = game_->random();
    game_.reset();
    start(1, 1, 1, 17);
    step(400);
    EXPECT_EQ(game_->random(), after);
}

TEST_F(Stage3BackgroundTest, ThreeGroupsStandAndRiseAsLaidOut)
{
    start();
    const Background* background = new Background;
    const auto& blocks = background->getBlocks();
    ASSERT_EQ(blocks.size(), 165u);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const vesk::vector4& p = blocks[i]->getPosition();
        const float r = radius(p);
        EXPECT_EQ(blocks[i]->getLineTexture(), static_cast<int>(i % 5)) << "cube " << i;
        EXPECT_GE(p.y, -1000) << "cube " << i;
        EXPECT_LE(p.y, 1000) << "cube " << i;
        EXPECT_EQ(blocks[i]->getBox().maximum(), vesk::vector4(50, 50, 50, 1));
        if (i < 100) {
            // The core: within 250 √2 of the axis, faster the farther out.
            EXPECT_LE(r, 250 * std::sqrt(2.0f) + 0.01f) << "cube " << i;
            EXPECT_NEAR(blocks[i]->getRise(), r / 1000 + 0.5f, 1e-4) << "cube " << i;
        } else if (i < 115) {
            EXPECT_GE(r, 200 * std::sqrt(2.0f) - 0.01f) << "cube " << i;
            EXPECT_LE(r, 350 * std::sqrt(2.0f) + 0.01f) << "cube " << i;
            EXPECT_EQ(blocks[i]->getRise(), 2.5f) << "cube " << i;
        } else {
            // The wall: (1000…1500, −1000…−500) turned, so 1000 to about 1800 out; still.
            EXPECT_GE(r, 1000 - 0.01f) << "cube " << i;
            EXPECT_LE(r, std::sqrt(1500.0f * 1500 + 1000.0f * 1000) + 0.01f) << "cube " << i;
            EXPECT_EQ(blocks[i]->getRise(), 0.0f) << "cube " << i;
        }
    }
    // Turned: the core is spread all round the axis, not in one quarter.
    int quarters[4] = {};
    for (std::size_t i = 0; i < 100; ++i) {
        const vesk::vector4& p = blocks[i]->getPosition();
        ++quarters[(p.x >= 0 ? 0 : 1) + (p.z >= 0 ? 0 : 2)];
    }
    for (int n : quarters)
        EXPECT_GT(n, 5);
}

TEST_F(Stage3BackgroundTest, CubesRiseByTheirSpeedAndTheScrollsYEveryFrame)
{
    const vesk::vector4 scrolls[] = {{0, 0.4f, 0, 0}, {-0.6f, 0, 0, 0}, {0, 0.45f, 0, 0}};
    for (const vesk::vector4& scroll : scrolls) {
        start();
        setScrollVelocity(scroll);
        Background* background = new Background;
        std::vector<vesk::vector4> before;
        for (const auto& b : background->getBlocks())
            before.push_back(b->getPosition());
        step();
        const auto& blocks = background->getBlocks();
        int checked = 0;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const float y = before[i].y + blocks[i]->getRise() + scroll.y;
            if (y > 995)
                continue;
            // Only y moves, and not by the scroll's x.
            const vesk::vector4& p = blocks[i]->getPosition();
            EXPECT_EQ(p.x, before[i].x) << "cube " << i;
            EXPECT_NEAR(p.y, y, 1e-4) << "cube " << i;
            EXPECT_EQ(p.z, before[i].z) << "cube " << i;
            ++checked;
        }
        EXPECT_GT(checked, 150);
        game_.reset();
    }
}

struct RiseCase {
    float y, rise, scrollY, after;
};

TEST(Stage3BackgroundBlock, ACubeAboveTheShaftComesRoundFromBelow)
{
    const RiseCase cases[] = {
        {999, 2.5f, 0.4f, 999 + 2.9f - 2000},
        {998, 1.5f, 0.4f, 999.9f},
        {1000, 0, 0, 1000},
        {-500, 0.5f, 0.45f, -499.05f},
        // A scroll that outruns the rise carries it out at the bottom: it comes round from above.
        {-999.5f, 0, -1, -1000.5f + 2000},
    };
    for (const RiseCase& c : cases) {
        vesk::Ref<Background::Block> block(new Background::Block(vesk::vector4(10, c.y, -20, 1), c.rise, 0));
        block->advance(c.scrollY);
        EXPECT_NEAR(block->getPosition().y, c.after, 1e-3) << "from " << c.y;
        EXPECT_EQ(block->getPosition().x, 10);
        EXPECT_EQ(block->getPosition().z, -20);
    }
}

TEST_F(Stage3BackgroundTest, CameraCirclesTheGameCameraTargetByAHundredthOfADegreeMoreEachFrame)
{
    start();
    Background* background = new Background;
    game_->getCamera()->setTarget(vesk::vector4(0, 40, 0, 1));
    background->placeCamera();
    EXPECT_EQ(background->getCamera().getPosition(), vesk::vector4(0, 40, 1000, 1));
    EXPECT_EQ(background->getCamera().getTarget(), vesk::vector4(0, 40, 0, 1));
    EXPECT_EQ(background->getFog().getEnd(), 1500);
    const int frames = 9000;
    step(frames);
    game_->getCamera()->setTarget(vesk::vector4(0, 40, 0, 1));
    background->placeCamera();
    const vesk::vector4 eye = background->getCamera().getPosition();
    EXPECT_NEAR(background->getTurn(), 0.01f * frames, 0.01f);
    // 90° after 9000 frames: the camera stands along x at the same distance and height.
    const double angle = std::atan2(eye.x, eye.z) * 180 / 3.14159265358979;
    EXPECT_NEAR(angle, 90, 0.05);
    EXPECT_NEAR(std::sqrt(eye.x * eye.x + eye.z * eye.z), 1000, 0.01);
    EXPECT_NEAR(eye.y, 40, 1e-3);
}

TEST_F(Stage3BackgroundTest, FadesInOverSixtyFramesAndIsGoneAfterItsFadeOut)
{
    expectFadesInAndOut();
}

// Random numbers from a list, then 0.99 (no turn) once it runs out.
struct Script {
    std::vector<float> values;
    std::size_t next = 0;
    float operator()() { return next < values.size() ? values[next++] : 0.99f; }
};

TEST(Lines, HeadStepsAndTheOthersFollow)
{
    auto script = std::make_shared<Script>();
    // Frame 3 turns to (0, step); frame 5 turns back to (step, 0).
    script->values = {0.99f, 0.99f, 0.01f, 0.7f, 0.99f, 0.04f, 0.2f};
    vesk::Ref<Lines> lines(new Lines(4, 1.5f, [script] { return (*script)(); }));
    EXPECT_EQ(lines->getVelocity().x, 1.5f);
    EXPECT_EQ(lines->getVelocity().y, 0.0f);
    const float xs[] = {1.5f, 3, 4.5f, 4.5f, 4.5f, 6};
    const float ys[] = {0, 0, 0, 1.5f, 3, 3};
    std::vector<vesk::vector2> heads;
    for (int f = 0; f < 6; ++f) {
        lines->update();
        const auto& p = lines->getPoints();
        ASSERT_EQ(p.size(), 4u);
        EXPECT_FLOAT_EQ(p[0].x, xs[f]) << "frame " << f + 1;
        EXPECT_FLOAT_EQ(p[0].y, ys[f]) << "frame " << f + 1;
        heads.push_back(p[0]);
        // Point k is where the head was k frames ago (the origin before the start).
        for (std::size_t k = 1; k < p.size(); ++k) {
            const int then = f - static_cast<int>(k);
            const vesk::vector2 expected = then >= 0 ? heads[static_cast<std::size_t>(then)] : vesk::vector2(0, 0);
            EXPECT_FLOAT_EQ(p[k].x, expected.x) << "frame " << f + 1 << " point " << k;
            EXPECT_FLOAT_EQ(p[k].y, expected.y) << "frame " << f + 1 << " point " << k;
        }
    }
}

TEST(Lines, AllPointsGoBackToTheOriginEvery320Frames)
{
    vesk::Ref<Lines> lines(new Lines(30, 1.5f));
    for (int frame = 1; frame <= 960; ++frame) {
        lines->update();
        const auto& p = lines->getPoints();
        bool allHome = true;
        for (const vesk::vector2& q : p)
            allHome = allHome && q.x == 0 && q.y == 0;
        if (frame % 320 == 0) {
            ASSERT_TRUE(allHome) << "frame " << frame;
        } else {
            // Every step is 1.5 along x or y, never back and never both.
            const float dx = p[0].x - p[1].x, dy = p[0].y - p[1].y;
            ASSERT_TRUE((dx == 1.5f && dy == 0) || (dx == 0 && dy == 1.5f)) << "frame " << frame;
        }
        const vesk::vector2& v = lines->getVelocity();
        ASSERT_TRUE((v.x == 1.5f && v.y == 0) || (v.x == 0 && v.y == 1.5f)) << "frame " << frame;
    }
}

TEST(Stage3LineTexture, FiveWalksOfStepOnePointFiveEachWaitingItsOwnDelay)
{
    vesk::Ref<Background::LineTexture> texture(new Background::LineTexture);
    ASSERT_EQ(texture->getWalks().size(), 5u);
    int maxDelay = 0;
    for (int i = 0; i < 5; ++i) {
        EXPECT_GE(texture->getDelay(i), 0);
        EXPECT_LE(texture->getDelay(i), 99);
        EXPECT_EQ(texture->getWalks()[static_cast<std::size_t>(i)]->getStep(), 1.5f);
        maxDelay = std::max(maxDelay, texture->getDelay(i));
    }
    for (int frame = 0; frame < 150; ++frame) {
        texture->update();
        for (int i = 0; i < 5; ++i) {
            const Lines& walk = *texture->getWalks()[static_cast<std::size_t>(i)];
            // After frame + 1 updates, a walk with delay d has moved frame + 1 − d times.
            ASSERT_EQ(walk.getFrame(), std::max(0, frame + 1 - texture->getDelay(i))) << "walk " << i;
        }
    }
}

} // namespace

} // namespace trenzel::test
