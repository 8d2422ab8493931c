// The title background's layout and motion (no GL: what it draws is checked by the title
// screen's render test).

#include "render/TitleBackground.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vesk/matrix44.h"
#include "world/IMessageServer.h"
#include "world/MessageServer.h"

namespace trenzel::title {
namespace {

class TitleBackgroundTest : public testing::Test {
protected:
    void SetUp() override
    {
        server_ = new MessageServer;
        setMessageServer(server_.get());
        background_ = new Background;
    }
    void TearDown() override
    {
        background_->release();
        setMessageServer(nullptr);
    }
    void update(int n)
    {
        for (int i = 0; i < n; ++i) {
            background_->receive(&message_);
            background_->processMessages();
        }
    }
    static float distanceFromAxis(const vesk::vector4& p) { return std::sqrt(p.x * p.x + p.z * p.z); }

    vesk::Ref<MessageServer> server_;
    Background* background_ = nullptr;
    UpdateMessage message_;
};

// A column of 50 around the vertical axis, then a bowl of 150 that rises outward.
TEST_F(TitleBackgroundTest, LaysOutAColumnAndABowl)
{
    const auto& blocks = background_->getBlocks();
    ASSERT_EQ(blocks.size(), 200u);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        Background::Block& b = *blocks[i];
        const vesk::vector4 p = b.getPosition();
        SCOPED_TRACE(i);
        EXPECT_EQ(b.getBox().maximum(), vesk::vector4(50, 100, 50, 1));
        EXPECT_EQ(b.getBox().minimum(), vesk::vector4(-50, -100, -50, 1));
        EXPECT_EQ(b.getLineTexture(), static_cast<int>(i % 4));
        EXPECT_GE(b.getPhase(), 0);
        EXPECT_LT(b.getPhase(), 360);
        EXPECT_GE(b.getAmplitude(), 0);
        EXPECT_LE(b.getAmplitude(), 75);
        EXPECT_GE(b.getSpeed(), 0);
        EXPECT_LE(b.getSpeed(), 0.1f);
        const float d = distanceFromAxis(p);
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
    // Turned by a random angle each: the column is not a line in one plane.
    int negativeZ = 0;
    for (const auto& b : blocks)
        negativeZ += b->getPosition().z < 0;
    EXPECT_GT(negativeZ, 20);
    EXPECT_LT(negativeZ, 180);
}

// Every block bobs about the height it had at its first update, by its amplitude at most.
TEST_F(TitleBackgroundTest, BlocksBobAboutTheirFirstHeight)
{
    std::vector<vesk::vector4> start;
    for (const auto& b : background_->getBlocks())
        start.push_back(b->getPosition());
    update(1);
    std::vector<float> phases;
    for (const auto& b : background_->getBlocks())
        phases.push_back(b->getPhase());
    update(600);
    const auto& blocks = background_->getBlocks();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        Background::Block& b = *blocks[i];
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(b.getBaseHeight(), start[i].y);
        EXPECT_NEAR(b.getPhase(), phases[i] + 600 * b.getSpeed(), 0.05f);
        const double expected = b.getBaseHeight() + std::sin(b.getPhase() * 3.14159265358979 / 180) * b.getAmplitude();
        EXPECT_NEAR(b.getPosition().y, expected, 0.01);
        EXPECT_EQ(b.getPosition().x, start[i].x);
        EXPECT_EQ(b.getPosition().z, start[i].z);
    }
}

// The camera circles the axis at 0.05° a frame, 500 up and 1200 out, looking at (0, 200, 0).
TEST_F(TitleBackgroundTest, TheCameraCirclesTheAxis)
{
    update(1800);
    const vesk::PerspectiveCamera& camera = background_->getCamera();
    EXPECT_EQ(background_->getFrame(), 1800);
    const vesk::vector4 expected =
        vesk::transformPoint(vesk::rotationMatrix(90, 0, 1, 0), vesk::vector4(0, 500, 1200, 1));
    EXPECT_NEAR(camera.getPosition().x, expected.x, 0.01);
    EXPECT_NEAR(camera.getPosition().y, 500, 0.01);
    EXPECT_NEAR(camera.getPosition().z, expected.z, 0.01);
    EXPECT_NEAR(expected.x, 1200, 0.01);
    EXPECT_EQ(camera.getTarget(), vesk::vector4(0, 200, 0, 1));
    EXPECT_FLOAT_EQ(camera.getFieldOfView(), 60);
    EXPECT_FLOAT_EQ(camera.getFar(), 10000);
    EXPECT_EQ(background_->getDrawPriority(), 0);
}

} // namespace
} // namespace trenzel::title
