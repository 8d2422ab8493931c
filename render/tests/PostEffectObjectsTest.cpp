// The post effects as game objects, without a GL context: the one blur per game and its list of
// drawers, the bloom every game makes, and the bloom's composite rectangle.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "render/Bloom.h"
#include "render/BlueBlur.h"
#include "render/FrameBuffer.h"
#include "render/FrameDistortion.h"
#include "render/PostEffectHooks.h"
#include "world/tests/GameFixture.h"

using namespace trenzel;

namespace {

template <class T>
int countObjects(Game& game)
{
    int n = 0;
    for (const auto& entry : game.getObjects())
        n += dynamic_cast<T*>(entry.second) != nullptr;
    return n;
}

// Registers itself with the blur in the steps it is told to.
class Drawer : public IEffect {
public:
    Drawer() { getGame().registerObject(this); }
    const vesk::vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override { return matrix_; }
    void onUpdate(UpdateMessage* m) override
    {
        IEffect::onUpdate(m);
        if (registering_)
            getBlueBlur()->addDrawer(this);
    }
    void draw() override {}

    bool registering_ = true;
    vesk::vector4 position_{0, 0, 0, 1};
    vesk::matrix44 matrix_;
};

class PostEffectObjects : public test::GameTest {};

TEST_F(PostEffectObjects, OneBlurPerGameMadeOnFirstRequest)
{
    Game& game = start();
    EXPECT_EQ(countObjects<BlueBlur>(game), 0);
    BlueBlur* blur = getBlueBlur();
    EXPECT_EQ(getBlueBlur(), blur);
    EXPECT_EQ(game.findObject(blur->getId()), blur);
    try {
        new BlueBlur;
        ADD_FAILURE() << "a second blur was made";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "BlueBlur::BlueBlur()");
    }
    EXPECT_EQ(countObjects<BlueBlur>(game), 1);
    EXPECT_FLOAT_EQ(blur->getDrawPriority(), 1.1f);

    // Destroys do not end it; the game's end does, and the next game gets its own.
    getMessageServer()->sendDestroy(nullptr, blur, 0);
    runTo(3);
    EXPECT_EQ(game.findObject(blur->getId()), blur);
    const unsigned first = blur->getId();
    game_.reset();
    Game& next = start();
    BlueBlur* second = getBlueBlur();
    EXPECT_GT(second->getId(), first);
    EXPECT_EQ(next.findObject(second->getId()), second);
}

// The game walks objects in id order and the blur usually comes after the ship that asked for
// it: what a drawer registers in a step reaches that step's draw whether its id is smaller or
// larger than the blur's, and is forgotten after the next step.
TEST_F(PostEffectObjects, DrawersRegisteredInAStepReachItsDraw)
{
    start();
    Drawer* before = new Drawer;
    runTo(1);
    BlueBlur* blur = getBlueBlur();
    Drawer* after = new Drawer;
    ASSERT_LT(before->getId(), blur->getId());
    ASSERT_GT(after->getId(), blur->getId());

    runTo(2);
    EXPECT_EQ(blur->getDrawers(), (std::vector<GameObject*>{before, after}));
    runTo(3);
    EXPECT_EQ(blur->getDrawers(), (std::vector<GameObject*>{before, after}));

    before->registering_ = false;
    runTo(4);
    EXPECT_EQ(blur->getDrawers(), (std::vector<GameObject*>{after}));
    after->registering_ = false;
    runTo(5);
    EXPECT_TRUE(blur->getDrawers().empty());
}

// A killed drawer is deleted one step after its kill; by then it has not registered for a step.
TEST_F(PostEffectObjects, AKilledDrawerIsNotListed)
{
    start();
    Drawer* drawer = new Drawer;
    runTo(2);
    BlueBlur* blur = getBlueBlur();
    kill(drawer);
    runTo(3);
    EXPECT_TRUE(blur->getDrawers().empty());
}

class PostEffectGame : public test::GameTest {
protected:
    // The game goes before the hooks it calls at its end.
    ~PostEffectGame() override { game_.reset(); }
    Game& startWithPostEffects()
    {
        game_ = std::make_unique<Game>(GameSettings(), &postHooks_);
        return *game_;
    }
    PostEffectHooks<> postHooks_;
};

// Headless games (the runner, a network peer's replay check) make the same objects as windowed
// ones and draw nothing.
TEST_F(PostEffectGame, EveryGameMakesItsBloomAndHeadlessOnesDrawNothing)
{
    config_->setShader(true);
    config_->setBloom(1.0f);
    Game& game = startWithPostEffects();
    ASSERT_EQ(countObjects<Bloom>(game), 1);
    runTo(3);
    // A headless draw must not reach the drawers (this one would crash).
    getBlueBlur()->addDrawer(nullptr);
    game.draw();
    Bloom* bloom = nullptr;
    for (const auto& entry : game.getObjects())
        if (auto* b = dynamic_cast<Bloom*>(entry.second))
            bloom = b;
    EXPECT_FALSE(bloom->hasGLObjects());
    EXPECT_FLOAT_EQ(bloom->getDrawPriority(), 10.0f);
    EXPECT_EQ(getBlueBlur()->getBuffer(), nullptr);
    EXPECT_EQ(game.getBackCopy(), nullptr);
    EXPECT_EQ(postHooks_.getFrameCopies().get(false), nullptr);
    EXPECT_FALSE(isFrameDistortionOn());
    drawImpactDistortion(320, 240, 1.0f);
    EXPECT_EQ(postHooks_.getFrameCopies().get(false), nullptr);
}

// Only a stand-in for the copy's sizes.
class Sizes : public IFrameBuffer {
public:
    Sizes(int aw, int ah, int w, int h) : aw_(aw), ah_(ah), w_(w), h_(h) {}
    void bind() override {}
    void unbind() override {}
    int getAllocatedWidth() const override { return aw_; }
    int getAllocatedHeight() const override { return ah_; }
    int getWidth() const override { return w_; }
    int getHeight() const override { return h_; }
    int aw_, ah_, w_, h_;
};

struct RectCase {
    Sizes copy;
    bool npot;
    Bloom::Rect rect;
};

class CompositeRect : public testing::TestWithParam<RectCase> {};

TEST_P(CompositeRect, PutsThePictureOfTheCopyOnTheScreen)
{
    const Bloom::Rect r = Bloom::compositeRect(GetParam().copy, GetParam().npot);
    EXPECT_FLOAT_EQ(r.x0, GetParam().rect.x0);
    EXPECT_FLOAT_EQ(r.y0, GetParam().rect.y0);
    EXPECT_FLOAT_EQ(r.x1, GetParam().rect.x1);
    EXPECT_FLOAT_EQ(r.y1, GetParam().rect.y1);
}

INSTANTIATE_TEST_SUITE_P(Table, CompositeRect,
                         testing::Values(RectCase{Sizes(640, 480, 640, 480), true, {0, 0, 640, 480}},
                                         RectCase{Sizes(1024, 512, 640, 480), false, {0, -32, 1024, 480}},
                                         RectCase{Sizes(1024, 1024, 800, 600), false, {0, -339.2f, 819.2f, 480}},
                                         RectCase{Sizes(1024, 1024, 1024, 1024), false, {0, 0, 640, 480}},
                                         // A copy never sized (no viewport) draws over the screen.
                                         RectCase{Sizes(16, 16, 0, 0), false, {0, 0, 640, 480}}));

} // namespace
