// The last boss's background in the step, without GL: it never draws from the game's generator,
// its boxes stand as the title's column and bowl at fixed turns, they bob and move by their own
// velocities, the fog opens towards 2500, the camera turns about the game camera's target, it
// fades in and (when told) out, and the agitation and brightness the boss sets change the pace
// and the lines' colour.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "render/Stage5Background.h"
#include "render/tests/BackgroundFixture.h"
#include "vesk/Camera.h"
#include "vesk/matrix44.h"
#include "world/IGame.h"

namespace trenzel::test {

namespace {

using stage5::Background;

constexpr double degree = 3.14159265358979323846 / 180;

class Stage5BackgroundTest : public BackgroundTest<Background> {};

TEST_F(Stage5BackgroundTest, BuildingAndRunningItTakesNoGameDraws)
{
    start(1, 1, 1, 31);
    Background* background = new Background;
    step(100);
    background->setAgitation(1.7f);
    background->setBrightness(1.4f);
    background->setBlockVelocity(3, vesk::vector4(2, 1, 0, 0));
    background->setBlockEmission(4, vesk::vector4(1, 0.2f, 0.1f, 1));
    step(300);
    const float after = game_->random();
    game_.reset();
    start(1, 1, 1, 31);
    step(400);
    EXPECT_EQ(game_->random(), after);
}

// A column of 50 around the vertical axis, then a bowl of 150 that rises outward, every box at
// its own turn.
TEST_F(Stage5BackgroundTest, LaysOutTheTitlesColumnAndBowl)
{
    start();
    Background* background = new Background;
    EXPECT_EQ(findBackground(), background);
    const auto& blocks = background->getBlocks();
    ASSERT_EQ(blocks.size(), 200u);
    std::set<float> turns;
    int negativeZ = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        Background::Block& b = *blocks[i];
        SCOPED_TRACE(i);
        const vesk::vector4 p = b.getPosition();
        EXPECT_EQ(b.getBox().maximum(), vesk::vector4(50, 100, 50, 1));
        EXPECT_EQ(b.getBox().minimum(), vesk::vector4(-50, -100, -50, 1));
        EXPECT_EQ(b.getLineTexture(), static_cast<int>(i % 4));
        EXPECT_GE(b.getPhase(), 0);
        EXPECT_LT(b.getPhase(), 360);
        EXPECT_GE(b.getAmplitude(), 0);
        EXPECT_LE(b.getAmplitude(), 75);
        EXPECT_GE(b.getSpeed(), 0);
        EXPECT_LE(b.getSpeed(), 0.1f);
        EXPECT_GE(b.getTurn(), 0);
        EXPECT_LT(b.getTurn(), 360);
        EXPECT_FALSE(b.isEmitting());
        EXPECT_EQ(b.getVelocity(), vesk::vector4(0, 0, 0, 0));
        turns.insert(b.getTurn());
        negativeZ += p.z < 0;
        const float d = std::sqrt(p.x * p.x + p.z * p.z);
        if (i < 50) {
            EXPECT_LE(d, 250.01f);
            EXPECT_GE(p.y, -1000);
            EXPECT_LE(p.y, 1000);
        } else {
            EXPECT_GE(d, 249.99f);
            EXPECT_LE(d, 1750.01f);
            const float floor = -500 + d * d / 5000;
            EXPECT_GE(p.y, floor - 0.01f);
            EXPECT_LE(p.y, floor + 100.01f);
        }
    }
    // Turned round the axis by a random angle each: not a line in one plane.
    EXPECT_GT(negativeZ, 20);
    EXPECT_LT(negativeZ, 180);
    EXPECT_GT(turns.size(), 190u);
    EXPECT_EQ(background->getDrawPriority(), 0);
}

TEST_F(Stage5BackgroundTest, ATurnTurnsTheBoxInPlaceAboutTheVerticalAxis)
{
    start();
    Background* background = new Background;
    Background::Block& b = *background->getBlocks()[11];
    const vesk::vector4 centre = vesk::transformPoint(b.getMatrix(), vesk::vector4(0, 0, 0, 1));
    EXPECT_NEAR(centre.x, b.getPosition().x, 1e-3);
    EXPECT_NEAR(centre.y, b.getPosition().y, 1e-3);
    EXPECT_NEAR(centre.z, b.getPosition().z, 1e-3);
    const vesk::vector4 side = vesk::transformPoint(b.getMatrix(), vesk::vector4(50, 0, 0, 1)) - centre;
    EXPECT_NEAR(side.x, 50 * std::cos(b.getTurn() * degree), 1e-2);
    EXPECT_NEAR(side.z, -50 * std::sin(b.getTurn() * degree), 1e-2);
    // Still standing upright.
    const vesk::vector4 up = vesk::transformPoint(b.getMatrix(), vesk::vector4(0, 100, 0, 1)) - centre;
    EXPECT_NEAR(up.y, 100, 1e-3);
}

struct StepCase {
    float phase, amplitude, speed, pace;
    vesk::vector4 velocity;
};

// y changes by the sine's change times the amplitude, the phase running speed × pace on; the
// box's own velocity comes on top.
TEST(Stage5BackgroundBlock, BobsByTheSinesChangeAndMovesByItsVelocity)
{
    const StepCase cases[] = {
        {0, 50, 0.1f, 1, {0, 0, 0, 0}},
        {89.95f, 75, 0.1f, 1, {0, 0, 0, 0}},
        {30, 40, 0.05f, 4, {0, 0, 0, 0}},
        {200, 60, 0.08f, 2.25f, {3, -1, 0.5f, 0}},
        // Past a whole turn: the sine goes on without a jump.
        {359.98f, 70, 0.1f, 1, {0, 0, 0, 0}},
        {10, 0, 0.1f, 1, {-2, 0, 0, 0}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.phase);
        const vesk::vector4 at(100, 200, -300, 1);
        vesk::Ref<Background::Block> block(new Background::Block(at, 30, c.phase, c.amplitude, c.speed, 0));
        block->setVelocity(c.velocity);
        block->advance(c.pace);
        const double newPhase = c.phase + static_cast<double>(c.speed) * c.pace;
        const double dy = (std::sin(newPhase * degree) - std::sin(c.phase * degree)) * c.amplitude;
        const vesk::vector4 p = block->getPosition();
        EXPECT_NEAR(p.x, at.x + c.velocity.x, 1e-3);
        EXPECT_NEAR(p.y, at.y + c.velocity.y + dy, 1e-3);
        EXPECT_NEAR(p.z, at.z + c.velocity.z, 1e-3);
        EXPECT_NEAR(std::sin(block->getPhase() * degree), std::sin(newPhase * degree), 1e-5);
        EXPECT_GE(block->getPhase(), 0);
        EXPECT_LT(block->getPhase(), 360);
    }
}

TEST_F(Stage5BackgroundTest, EveryBoxBobsAboutWhereItWasMadeAndPushedOnesMoveOn)
{
    start();
    Background* background = new Background;
    std::vector<vesk::vector4> before;
    std::vector<float> phases;
    for (const auto& b : background->getBlocks()) {
        before.push_back(b->getPosition());
        phases.push_back(b->getPhase());
    }
    const vesk::vector4 push(1.5f, -0.25f, 0.5f, 0);
    background->setBlockVelocity(7, push);
    background->setBlockVelocity(150, push);
    // Past the end: nothing.
    background->setBlockVelocity(200, push);
    const int frames = 600;
    step(frames);
    const auto& blocks = background->getBlocks();
    int bobbed = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        Background::Block& b = *blocks[i];
        const vesk::vector4 moved = (i == 7 || i == 150) ? push * static_cast<float>(frames) : vesk::vector4(0, 0, 0, 0);
        const double bob = (std::sin(b.getPhase() * degree) - std::sin(phases[i] * degree)) * b.getAmplitude();
        const vesk::vector4 p = b.getPosition();
        EXPECT_NEAR(p.x, before[i].x + moved.x, 0.05);
        EXPECT_NEAR(p.y, before[i].y + moved.y + bob, 0.05);
        EXPECT_NEAR(p.z, before[i].z + moved.z, 0.05);
        EXPECT_NEAR(std::fmod(b.getPhase() - phases[i] + 720, 360.0), frames * b.getSpeed(), 0.05);
        bobbed += std::abs(bob) > 1;
    }
    EXPECT_GT(bobbed, 100);
    EXPECT_EQ(background->getFrame(), frames);
}

TEST_F(Stage5BackgroundTest, TheFogOpensTowardsTwentyFiveHundredByAShareOfTheGapEachFrame)
{
    start();
    Background* background = new Background;
    EXPECT_EQ(background->getFog().getEnd(), Background::fogStart);
    step();
    EXPECT_NEAR(background->getFog().getEnd(), 900 + 1600 * 0.004, 1e-3);
    float last = background->getFog().getEnd();
    for (int n = 2; n <= 1200; ++n) {
        step();
        const float end = background->getFog().getEnd();
        ASSERT_GT(end, last) << "frame " << n;
        ASSERT_LT(end, 2500) << "frame " << n;
        last = end;
    }
    EXPECT_NEAR(last, 2500 - 1600 * std::pow(0.996, 1200), 0.5);
}

// 500 above and 1200 behind the game camera's target, turned 0.05° a frame about the vertical
// axis through the target; looking at the target.
TEST_F(Stage5BackgroundTest, TheCameraTurnsAboutTheGameCamerasTarget)
{
    start();
    Background* background = new Background;
    const vesk::vector4 targets[] = {{0, 0, 0, 1}, {120, -40, 0, 1}, {-300, 75, 10, 1}};
    const int frames[] = {0, 600, 1800, 3600};
    int done = 0;
    for (int f : frames) {
        step(f - done);
        done = f;
        const vesk::vector4 offset =
            vesk::transformPoint(vesk::rotationMatrix(0.05f * static_cast<float>(f), 0, 1, 0), vesk::vector4(0, 500, 1200, 1));
        for (const vesk::vector4& target : targets) {
            SCOPED_TRACE(f);
            game_->getCamera()->setTarget(target);
            background->placeCamera();
            const vesk::vector4 eye = background->getCamera().getPosition();
            EXPECT_NEAR(eye.x, target.x + offset.x, 0.05);
            EXPECT_NEAR(eye.y, target.y + 500, 1e-3);
            EXPECT_NEAR(eye.z, target.z + offset.z, 0.05);
            EXPECT_EQ(background->getCamera().getTarget(), target);
        }
    }
    // A quarter turn at frame 1800: the camera stands out along +x; at 3600 behind the hall.
    EXPECT_NEAR(background->getOrbitAngle(), 180, 0.05);
    game_->getCamera()->setTarget(vesk::vector4(0, 0, 0, 1));
    background->placeCamera();
    EXPECT_NEAR(background->getCamera().getPosition().z, -1200, 0.5);
    EXPECT_FLOAT_EQ(background->getCamera().getFieldOfView(), 60);
    EXPECT_FLOAT_EQ(background->getCamera().getFar(), 10000);
}

TEST_F(Stage5BackgroundTest, FadesInOverSixtyFramesAndIsGoneAfterItsFadeOut)
{
    expectFadesInAndOut();
}

TEST_F(Stage5BackgroundTest, ABoxGlowsWithTheEmissionItIsGiven)
{
    start();
    Background* background = new Background;
    const vesk::vector4 red(1, 0.2f, 0.1f, 1);
    background->setBlockEmission(9, red);
    background->setBlockEmission(250, red);
    int emitting = 0;
    for (const auto& b : background->getBlocks())
        emitting += b->isEmitting();
    EXPECT_EQ(emitting, 1);
    EXPECT_EQ(background->getBlocks()[9]->getEmission(), red);
    // Only a positive colour glows: alpha alone or a colour put back to black does not.
    background->setBlockEmission(9, vesk::vector4(0, 0, 0, 1));
    EXPECT_FALSE(background->getBlocks()[9]->isEmitting());
    background->setBlockEmission(9, vesk::vector4(0, 0.5f, 0, 0));
    EXPECT_TRUE(background->getBlocks()[9]->isEmitting());
    // The material the boxes are lit with.
    EXPECT_EQ(background->getMaterial().getAmbient(), vesk::vector4(0.5f, 0.5f, 0.7f, 1));
    EXPECT_EQ(background->getMaterial().getDiffuse(), vesk::vector4(0.9f, 0.9f, 1, 1));
    EXPECT_EQ(background->getMaterial().getShininess(), 30);
    EXPECT_EQ(background->getMaterial().getEmission(), vesk::vector4(0, 0, 0, 0));
}

struct LifeCase {
    float agitation, brightness;
    float pace;
    vesk::vector4 baseColor;
    float plainFaces, shadedFaces;
};

// Full life (agitation 1, brightness 2.2) against an empty core (2, 1): the bobbing and the
// light's "freq" run at agitation², the lines are lit in the title's colour times the
// brightness, and the faces take a share of the material's light that falls with it.
TEST_F(Stage5BackgroundTest, TheCoresLifeSetsThePaceAndTheLinesColour)
{
    const LifeCase cases[] = {
        {1, 2.2f, 1, {2.2f, 2.2f, 4.4f, 1}, 0.65f, 0.5f},
        {1.5f, 1.6f, 2.25f, {1.6f, 1.6f, 3.2f, 1}, 0.65f * 1.6f / 2.2f, 0.5f * 1.6f / 2.2f},
        {2, 1, 4, {1, 1, 2, 1}, 0.65f / 2.2f, 0.5f / 2.2f},
    };
    for (const LifeCase& c : cases) {
        SCOPED_TRACE(c.agitation);
        resetWorld();
        start();
        Background* background = new Background;
        EXPECT_EQ(background->getAgitation(), 1.0f);
        EXPECT_EQ(background->getBrightness(), 2.2f);
        std::vector<float> phases;
        for (const auto& b : background->getBlocks())
            phases.push_back(b->getPhase());
        background->setAgitation(c.agitation);
        background->setBrightness(c.brightness);
        EXPECT_FLOAT_EQ(background->getPace(), c.pace);
        const vesk::vector4 colour = background->getBaseColor();
        EXPECT_FLOAT_EQ(colour.x, c.baseColor.x);
        EXPECT_FLOAT_EQ(colour.y, c.baseColor.y);
        EXPECT_FLOAT_EQ(colour.z, c.baseColor.z);
        EXPECT_FLOAT_EQ(colour.w, c.baseColor.w);
        EXPECT_FLOAT_EQ(background->getFaceLight(false), c.plainFaces);
        EXPECT_FLOAT_EQ(background->getFaceLight(true), c.shadedFaces);
        const int frames = 100;
        step(frames);
        EXPECT_NEAR(background->getShaderClock(), frames * c.pace, 1e-2);
        const auto& blocks = background->getBlocks();
        for (std::size_t i = 0; i < blocks.size(); ++i)
            ASSERT_NEAR(std::fmod(blocks[i]->getPhase() - phases[i] + 720, 360.0), frames * c.pace * blocks[i]->getSpeed(),
                        0.02)
                << "box " << i;
        game_->finish();
        game_.reset();
    }
}

TEST_F(Stage5BackgroundTest, AChangeOfAgitationSpeedsTheLightUpWithoutAJump)
{
    start();
    Background* background = new Background;
    step(10);
    EXPECT_NEAR(background->getShaderClock(), 10, 1e-4);
    background->setAgitation(2);
    step(10);
    EXPECT_NEAR(background->getShaderClock(), 10 + 40, 1e-4);
    background->setAgitation(1);
    step();
    EXPECT_NEAR(background->getShaderClock(), 51, 1e-4);
}

} // namespace

} // namespace trenzel::test
