// Stage 4's background in the step, without GL: it never draws from the game's generator, its
// four groups of boxes stand where they are laid out at fixed tilts, they move by twice the
// world's scroll and come round the field, its camera stands 1000 in front of the game camera's
// target, and it fades in and (when told) out.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "render/Stage4Background.h"
#include "render/tests/BackgroundFixture.h"
#include "vesk/Camera.h"
#include "world/IGame.h"

namespace trenzel::test {

namespace {

using stage4::Background;

class Stage4BackgroundTest : public BackgroundTest<Background> {};

TEST_F(Stage4BackgroundTest, BuildingAndRunningItTakesNoGameDraws)
{
    start(1, 1, 1, 23);
    setScrollVelocity(vesk::vector4(-1.5f, 0.5f, 0, 0));
    new Background;
    step(400);
    const float after = game_->random();
    game_.reset();
    start(1, 1, 1, 23);
    setScrollVelocity(vesk::vector4(-1.5f, 0.5f, 0, 0));
    step(400);
    EXPECT_EQ(game_->random(), after);
}

struct GroupCase {
    int first, count;
    float xLow, xHigh, yLow, yHigh;
};

TEST_F(Stage4BackgroundTest, FourGroupsOfBoxesStandWhereLaidOut)
{
    start();
    const Background* background = new Background;
    EXPECT_EQ(findBackground(), background);
    const auto& blocks = background->getBlocks();
    ASSERT_EQ(blocks.size(), 320u);
    const GroupCase groups[] = {
        {0, 90, -2000, -1000, -1500, 1500},
        {90, 90, 0, 1000, -1500, 1500},
        {180, 70, -2000, 2000, -2575, -1825},
        {250, 70, -2000, 2000, -1075, -325},
    };
    std::set<float> tilts;
    for (const GroupCase& g : groups) {
        float xMin = 1e9f, xMax = -1e9f, yMin = 1e9f, yMax = -1e9f;
        for (int i = g.first; i < g.first + g.count; ++i) {
            Background::Block& b = *blocks[static_cast<std::size_t>(i)];
            const vesk::vector4 p = b.getPosition();
            EXPECT_GE(p.x, g.xLow) << "box " << i;
            EXPECT_LT(p.x, g.xHigh) << "box " << i;
            EXPECT_GE(p.y, g.yLow) << "box " << i;
            EXPECT_LT(p.y, g.yHigh) << "box " << i;
            EXPECT_GE(p.z, -1000) << "box " << i;
            EXPECT_LT(p.z, 0) << "box " << i;
            EXPECT_EQ(b.getBox().maximum(), vesk::vector4(100, 50, 50, 1)) << "box " << i;
            EXPECT_EQ(b.getLineTexture(), i % 4) << "box " << i;
            for (float angle : {b.getTilt().x, b.getTilt().y, b.getTilt().z}) {
                EXPECT_GE(angle, 0) << "box " << i;
                EXPECT_LT(angle, 360) << "box " << i;
                tilts.insert(angle);
            }
            xMin = std::min(xMin, p.x);
            xMax = std::max(xMax, p.x);
            yMin = std::min(yMin, p.y);
            yMax = std::max(yMax, p.y);
        }
        // Spread over the group's whole range, not bunched at one end of it.
        EXPECT_LT(xMin, g.xLow + (g.xHigh - g.xLow) * 0.2f) << "group at " << g.first;
        EXPECT_GT(xMax, g.xHigh - (g.xHigh - g.xLow) * 0.2f) << "group at " << g.first;
        EXPECT_LT(yMin, g.yLow + (g.yHigh - g.yLow) * 0.2f) << "group at " << g.first;
        EXPECT_GT(yMax, g.yHigh - (g.yHigh - g.yLow) * 0.2f) << "group at " << g.first;
    }
    // Every box its own tilt.
    EXPECT_GT(tilts.size(), 900u);
}

TEST_F(Stage4BackgroundTest, ATiltTurnsTheBoxInPlace)
{
    start();
    Background* background = new Background;
    Background::Block& b = *background->getBlocks()[7];
    const vesk::vector4 centre = vesk::transformPoint(b.getMatrix(), vesk::vector4(0, 0, 0, 1));
    EXPECT_NEAR(centre.x, b.getPosition().x, 1e-3);
    EXPECT_NEAR(centre.y, b.getPosition().y, 1e-3);
    EXPECT_NEAR(centre.z, b.getPosition().z, 1e-3);
    // Its long axis no longer lies along x.
    const vesk::vector4 end = vesk::transformPoint(b.getMatrix(), vesk::vector4(100, 0, 0, 1)) - centre;
    EXPECT_NEAR(end.x * end.x + end.y * end.y + end.z * end.z, 100 * 100, 0.5);
    EXPECT_LT(end.x, 99.9f);
}

struct MoveCase {
    vesk::vector4 at, scroll, after;
};

TEST(Stage4BackgroundBlock, MovesByTwiceTheScrollAndComesRoundTheField)
{
    const MoveCase cases[] = {
        {{0, 0, -500, 1}, {-1.5f, 0, 0, 0}, {-3, 0, -500, 1}},
        {{100, 200, -300, 1}, {0.25f, -0.5f, 0.5f, 0}, {100.5f, 199, -299, 1}},
        // Out on the left: back in on the right.
        {{-1999, 0, -100, 1}, {-1, 0, 0, 0}, {-2001 + 4000, 0, -100, 1}},
        {{-2000, 0, -100, 1}, {0, 0, 0, 0}, {-2000, 0, -100, 1}},
        // Out at the bottom: back in at the top.
        {{0, -1499, -100, 1}, {0, -1, 0, 0}, {0, -1501 + 3000, -100, 1}},
        // The lower band is laid out below the field and comes in at once.
        {{300, -2000, -100, 1}, {0, 0, 0, 0}, {300, 1000, -100, 1}},
        {{-1999.5f, -1499.5f, -100, 1}, {-1, -1, 0, 0}, {2000 - 1.5f, 1500 - 1.5f, -100, 1}},
        // A scroll the other way comes round too.
        {{1999, 1499, -100, 1}, {1, 1, 0, 0}, {2001 - 4000, 1501 - 3000, -100, 1}},
    };
    for (const MoveCase& c : cases) {
        vesk::Ref<Background::Block> block(new Background::Block(c.at, vesk::vector4(10, 20, 30, 0), 0));
        block->advance(c.scroll);
        const vesk::vector4 p = block->getPosition();
        EXPECT_NEAR(p.x, c.after.x, 1e-3) << "from " << c.at.x << ", " << c.at.y;
        EXPECT_NEAR(p.y, c.after.y, 1e-3) << "from " << c.at.x << ", " << c.at.y;
        EXPECT_NEAR(p.z, c.after.z, 1e-3) << "from " << c.at.x << ", " << c.at.y;
        EXPECT_EQ(block->getTilt(), vesk::vector4(10, 20, 30, 0));
    }
}

TEST_F(Stage4BackgroundTest, EveryBoxMovesByTwiceTheWorldScrollEachFrame)
{
    start();
    const vesk::vector4 scroll(-1.25f, 0.5f, 0, 0);
    setScrollVelocity(scroll);
    Background* background = new Background;
    // The first frame brings the lower band in; the motion is measured from the second.
    step();
    std::vector<vesk::vector4> before;
    for (const auto& b : background->getBlocks())
        before.push_back(b->getPosition());
    const int frames = 10;
    step(frames);
    int checked = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const vesk::vector4 p = background->getBlocks()[i]->getPosition();
        const float x = before[i].x + 2 * scroll.x * frames, y = before[i].y + 2 * scroll.y * frames;
        if (x < -2000 || y > 1500)
            continue;
        EXPECT_NEAR(p.x, x, 1e-3) << "box " << i;
        EXPECT_NEAR(p.y, y, 1e-3) << "box " << i;
        EXPECT_EQ(p.z, before[i].z) << "box " << i;
        ++checked;
    }
    EXPECT_GT(checked, 290);
    EXPECT_EQ(background->getFrame(), frames + 1);
}

TEST_F(Stage4BackgroundTest, CameraStandsAThousandInFrontOfTheGameCameraTarget)
{
    start();
    Background* background = new Background;
    const vesk::vector4 targets[] = {{0, 0, 0, 1}, {120, -40, 0, 1}, {-300, 75, 10, 1}};
    for (const vesk::vector4& target : targets) {
        game_->getCamera()->setTarget(target);
        background->placeCamera();
        EXPECT_EQ(background->getCamera().getPosition(), target + vesk::vector4(0, 0, 1000, 0));
        EXPECT_EQ(background->getCamera().getTarget(), target);
    }
    EXPECT_EQ(background->getFog().getEnd(), 2000);
}

TEST_F(Stage4BackgroundTest, FadesInOverSixtyFramesAndIsGoneAfterItsFadeOut)
{
    expectFadesInAndOut();
}

TEST(Stage4LineTexture, WalksMostlyAlongXTurningDownAboutOneTurnInThree)
{
    EXPECT_EQ(Background::LineTexture::width, 128);
    EXPECT_EQ(Background::LineTexture::height, 64);
    const LineWalkRule& rule = Background::LineTexture::rule;
    EXPECT_EQ(rule.firstChance, 0.35f);
    EXPECT_EQ(rule.first.x, 0.0f);
    EXPECT_EQ(rule.first.y, 1.0f);
    EXPECT_EQ(rule.other.x, 1.0f);
    EXPECT_EQ(rule.other.y, 0.0f);
}

} // namespace

} // namespace trenzel::test
