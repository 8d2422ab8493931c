// TRENZEL_TEST_DISPLAY
// The post effects in a game under Mesa: bloom around bright things only, and where their source
// is whether or not textures may have any size; blue afterimages behind the ship and its beam;
// the options that switch them off; the blur's feedback without drawers; one copy per frame;
// the impacts' distortion. The pictures are also written to render-shots/ in the build folder.

#include "vesk/tests/GLTestWindow.h"
#include "vesk/tests/TempDir.h"

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "content/Impact.h"
#include "media/Resource.h"
#include "render/Bloom.h"
#include "render/BlueBlur.h"
#include "render/FrameDistortion.h"
#include "render/tests/GlowScene.h"
#include "vesk/GLCapability.h"
#include "vesk/CollisionModel.h"
#include "vesk/ScreenMatrix.h"

using namespace trenzel;
using namespace trenzel::glowtest;

namespace {

int blueExcess(const vesk::Bitmap::Pixel& p) { return p.b - (p.r + p.g) / 2; }

// World units at z = 0 per screen pixel, for the game's camera (eye at z = 500, 60° field).
const float unitsPerPixel = 2.0f * 500.0f * std::tan(3.14159265f / 6.0f) / 480.0f;

template <class T>
T* findObject(Game& game)
{
    for (const auto& entry : game.getObjects())
        if (T* o = dynamic_cast<T*>(entry.second))
            return o;
    return nullptr;
}

// A rectangle in screen units, drawn over the scene (priority 5).
class ScreenBar : public IEffect {
public:
    ScreenBar(float x0, float y0, float x1, float y1) : x0_(x0), y0_(y0), x1_(x1), y1_(y1)
    {
        getGame().registerObject(this);
    }
    const vesk::vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override { return matrix_; }
    float getDrawPriority() override { return 5.0f; }
    void draw() override
    {
        vesk::ScreenMatrix screen(640, 480);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glColor4f(1, 1, 1, 1);
        glRectf(x0_, y0_, x1_, y1_);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
    }

    float x0_, y0_, x1_, y1_;
    vesk::vector4 position_{0, 0, 0, 1};
    vesk::matrix44 matrix_;
};

// Draws what an impact draws at the top of the frame: the distortion about (x, y), and it asks
// for both copies as many times as it likes.
class CopyUser : public IEffect {
public:
    CopyUser(float priority, float x, float y, float alpha) : priority_(priority), x_(x), y_(y), alpha_(alpha)
    {
        getGame().registerObject(this);
    }
    const vesk::vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override { return matrix_; }
    float getDrawPriority() override { return priority_; }
    void draw() override
    {
        if (alpha_ > 0)
            drawImpactDistortion(x_, y_, alpha_);
        else {
            getGame().getBackCopy();
            getGame().getFrontCopy();
            getGame().getBackCopy();
        }
    }

    float priority_, x_, y_, alpha_;
    vesk::vector4 position_{0, 0, 0, 1};
    vesk::matrix44 matrix_;
};

// Registers a white square with the blur during its first `steps` steps only.
class BriefDrawer : public IEffect {
public:
    explicit BriefDrawer(int steps) : steps_(steps) { getGame().registerObject(this); }
    const vesk::vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override { return matrix_; }
    float getDrawPriority() override { return -1.0f; }
    void onUpdate(UpdateMessage* m) override
    {
        IEffect::onUpdate(m);
        if (steps_-- > 0)
            getBlueBlur()->addDrawer(this);
    }
    void draw() override { drawQuad(-40, -40, 40, 40, 1, 1, 1); }

    int steps_;
    vesk::vector4 position_{0, 0, 0, 1};
    vesk::matrix44 matrix_;
};

class PostEffects : public vesk::test::GLTest {
protected:
    void TearDown() override
    {
        scene_.reset();
        vesk::setNpotTexturesAllowed(true);
        GLTest::TearDown();
    }
    Scene& scene()
    {
        if (!scene_)
            scene_ = std::make_unique<Scene>();
        return *scene_;
    }
    // A new game with what `populate` adds, `frames` frames; the last one's picture.
    vesk::Bitmap play(const std::function<void(Game&)>& populate, int frames)
    {
        Game& game = scene().start();
        populate(game);
        scene().frames(frames - 1);
        scene().frame();
        return readPicture();
    }

    std::unique_ptr<Scene> scene_;
};

// --- Bloom ------------------------------------------------------------------------------------

TEST_F(PostEffects, BloomGlowsAroundBrightSpritesAndNotAroundDimOnes)
{
    auto sprites = [](Game&) {
        new BrightSprite(0, 0, 20);
        new BrightSprite(-200, 0, 20, 0.3f);
    };
    const vesk::Bitmap glowing = play(sprites, 3);
    savePicture(glowing, "bloom-on");
    scene().config_->setBloom(0.0f);
    const vesk::Bitmap plain = play(sprites, 3);
    savePicture(plain, "bloom-off");

    // The bright square covers about 312–328 × 232–248.
    EXPECT_GT(grey(glowing(338, 240)), grey(plain(338, 240)) + 20);
    EXPECT_GT(grey(glowing(320, 258)), grey(plain(320, 258)) + 20);
    EXPECT_GT(grey(glowing(338, 240)), grey(glowing(350, 240)));
    EXPECT_EQ(grey(plain(338, 240)), 0);
    // The dim one (about 154 across) stays as it was.
    const int dimX = 320 - static_cast<int>(200 / unitsPerPixel);
    EXPECT_EQ(grey(glowing(dimX + 20, 240)), 0);
    EXPECT_NEAR(grey(glowing(dimX, 240)), grey(plain(dimX, 240)), 1);
}

// The game's own resource manager hands out the packed "bloom.fsh", and it links. (From a copy of
// the archive: the manager unpacks members beside it, which other test programs must not see.)
TEST_F(PostEffects, BloomsWithTheGamesOwnShader)
{
    vesk::test::TempDir dir;
    std::filesystem::copy_file(std::string(TRENZEL_BINARY_DIR) + "/bin/resource/resource.rpk", dir / "resource.rpk");
    vesk::Ref<IResource> media(new Resource(dir.path() + "/"));
    Services::setResource(media.get());
    const vesk::Bitmap picture = play([](Game&) { new BrightSprite(0, 0, 20); }, 2);
    const Bloom* bloom = findObject<Bloom>(*scene().game_);
    ASSERT_NE(bloom, nullptr);
    EXPECT_TRUE(bloom->hasGLObjects());
    EXPECT_GT(grey(picture(338, 240)), 20);
    scene().end();
}

struct OffCase {
    const char* name;
    bool shader;
    float bloom;
};

class BloomOff : public PostEffects, public testing::WithParamInterface<OffCase> {};

// The one copy there is, the first frame's, readies the distortion's copy path (the impacts'
// test shows that "noblur" leaves it out); the bloom takes none of its own.
TEST_P(BloomOff, DrawsNothingMakesNoGLObjectsAndTakesNoCopy)
{
    scene().config_->setShader(GetParam().shader);
    scene().config_->setBloom(GetParam().bloom);
    Bloom* bloom = nullptr;
    const vesk::Bitmap picture = play(
        [&](Game& game) {
            bloom = findObject<Bloom>(game);
            new BrightSprite(0, 0, 20);
        },
        3);
    ASSERT_NE(bloom, nullptr) << "the game makes its bloom whatever the settings";
    EXPECT_FALSE(bloom->hasGLObjects());
    EXPECT_EQ(bloom->getBase(), nullptr);
    EXPECT_EQ(scene().resource_->fragmentShaders_, 0);
    const FrameBuffer* back = scene().hooks_.getFrameCopies().get(false);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getCaptureCount(), 1);
    EXPECT_EQ(grey(picture(338, 240)), 0);
    EXPECT_EQ(grey(picture(320, 240)), 255);
}

INSTANTIATE_TEST_SUITE_P(Table, BloomOff,
                         testing::Values(OffCase{"BloomZero", true, 0.0f}, OffCase{"BloomAtTheThreshold", true, 0.001f},
                                         OffCase{"ShaderOff", false, 1.0f}),
                         [](const testing::TestParamInfo<OffCase>& info) { return std::string(info.param.name); });

// Brightness-weighted mean position of the glow in a window about (cx, cy), leaving out the
// sprite itself.
void glowCentre(const vesk::Bitmap& p, int cx, int cy, float& x, float& y)
{
    double sx = 0, sy = 0, sum = 0;
    for (int j = cy - 40; j <= cy + 40; ++j)
        for (int i = cx - 40; i <= cx + 40; ++i) {
            if (std::abs(i - cx) <= 14 && std::abs(j - cy) <= 14)
                continue;
            const double w = grey(p(static_cast<unsigned>(i), static_cast<unsigned>(j)));
            sx += w * i;
            sy += w * j;
            sum += w;
        }
    x = static_cast<float>(sx / sum);
    y = static_cast<float>(sy / sum);
}

TEST_F(PostEffects, WithoutNpotTexturesTheCopyIsRoundedUpAndTheGlowStaysOnItsSource)
{
    // Off the centre, so that a stretch in the wrong place would move the glow.
    const float wx = 150, wy = 80;
    const int cx = 320 + static_cast<int>(std::lround(wx / unitsPerPixel));
    const int cy = 240 - static_cast<int>(std::lround(wy / unitsPerPixel));
    auto sprite = [&](Game&) { new BrightSprite(wx, wy, 20); };

    vesk::setNpotTexturesAllowed(false);
    const vesk::Bitmap rounded = play(sprite, 3);
    savePicture(rounded, "bloom-npot-off");
    Game& game = *scene().game_;
    const FrameBuffer* back = scene().hooks_.getFrameCopies().get(false);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getAllocatedWidth(), 1024);
    EXPECT_EQ(back->getAllocatedHeight(), 512);
    EXPECT_EQ(back->getWidth(), 640);
    EXPECT_EQ(back->getHeight(), 480);
    const Bloom* bloom = findObject<Bloom>(game);
    ASSERT_NE(bloom, nullptr);
    EXPECT_FLOAT_EQ(bloom->getLastRect().x0, 0);
    EXPECT_FLOAT_EQ(bloom->getLastRect().y0, -32);
    EXPECT_FLOAT_EQ(bloom->getLastRect().x1, 1024);
    EXPECT_FLOAT_EQ(bloom->getLastRect().y1, 480);
    EXPECT_EQ(bloom->getLevel(0, false)->getAllocatedWidth(), 256);
    EXPECT_EQ(bloom->getLevel(2, true)->getAllocatedHeight(), 64);
    float rx, ry;
    glowCentre(rounded, cx, cy, rx, ry);

    scene().end();
    vesk::setNpotTexturesAllowed(true);
    const vesk::Bitmap exact = play(sprite, 3);
    EXPECT_EQ(scene().hooks_.getFrameCopies().get(false)->getAllocatedWidth(), 640);
    EXPECT_FLOAT_EQ(findObject<Bloom>(*scene().game_)->getLastRect().y0, 0);
    float ex, ey;
    glowCentre(exact, cx, cy, ex, ey);

    EXPECT_NEAR(rx, cx, 3.0f);
    EXPECT_NEAR(ry, cy, 3.0f);
    EXPECT_NEAR(ex, cx, 3.0f);
    EXPECT_NEAR(ey, cy, 3.0f);
    EXPECT_GT(grey(rounded(static_cast<unsigned>(cx + 20), static_cast<unsigned>(cy))), 20);
}

// --- Blue blur --------------------------------------------------------------------------------

// Where the stand-in ship was after `frame` steps, on the screen.
void shipOnScreen(int frame, int& x, int& y)
{
    const float t = static_cast<float>(frame) * 0.05f;
    x = 320 + static_cast<int>(std::lround((-150 + 120 * std::cos(t)) / unitsPerPixel));
    y = 240 - static_cast<int>(std::lround(90 * std::sin(2 * t) / unitsPerPixel));
}

TEST_F(PostEffects, TheShipAndItsBeamLeaveBlueAfterimagesOnlyWithShaders)
{
    constexpr int frames = 48;
    auto populate = [](Game&) {
        new Backdrop;
        new BrightSprite(200, 120, 16);
        new BrightSprite(260, -60, 10);
    };
    scene().hooks_.withShip_ = true;
    scene().hooks_.beamFrom_ = 30;
    const vesk::Bitmap on = play(populate, frames);
    savePicture(on, "blur-on");
    ASSERT_NE(findObject<BlueBlur>(*scene().game_), nullptr);
    scene().end();
    scene().config_->setShader(false);
    const vesk::Bitmap off = play(populate, frames);
    savePicture(off, "blur-off");
    EXPECT_EQ(findObject<Bloom>(*scene().game_)->hasGLObjects(), false);

    // The ship itself, made before the blur existed, is in the afterimage.
    for (int back : {4, 8, 12}) {
        int x, y;
        shipOnScreen(frames - back, x, y);
        EXPECT_GT(blueExcess(on(x, y)), blueExcess(off(x, y)) + 25) << back << " frames back at " << x << ", " << y;
    }
    // The beam's trail, above and below where it is now (the ship moves up and down).
    int x, y, oldX, oldY;
    shipOnScreen(frames, x, y);
    shipOnScreen(frames - 6, oldX, oldY);
    ASSERT_GT(std::abs(oldY - y), 6);
    const unsigned beamX = static_cast<unsigned>(oldX + 150);
    EXPECT_GT(blueExcess(on(beamX, oldY)), blueExcess(off(beamX, oldY)) + 25);
}

// Pixels that are clearly blue rather than white or grey.
int bluePixels(const vesk::Bitmap& p)
{
    int n = 0;
    for (unsigned y = 0; y < p.height(); ++y)
        for (unsigned x = 0; x < p.width(); ++x)
            n += blueExcess(p(x, y)) > 40;
    return n;
}

// The game's own ship, flown up and down with its laser on, with the game's textures.
TEST_F(PostEffects, TheRealShipAndItsLaserLeaveBlueAfterimages)
{
    vesk::test::TempDir dir;
    std::filesystem::copy_file(std::string(TRENZEL_BINARY_DIR) + "/bin/resource/resource.rpk", dir / "resource.rpk");
    vesk::Ref<IResource> media(new Resource(dir.path() + "/"));
    auto fly = [&](bool shader) {
        Scene& s = scene();
        Services::setResource(media.get());
        s.config_->setShader(shader);
        s.hooks_.realShip_ = true;
        s.input_ = std::make_shared<SceneInput>();
        s.input_->script_ = [](int frame) {
            return static_cast<std::uint16_t>(0x10 | ((frame / 24) % 2 ? 0x1 : 0x2));
        };
        Services::setInputClient(s.input_);
        vesk::Bitmap picture = play([](Game&) {}, 60);
        EXPECT_NE(findObject<BlueBlur>(*s.game_), nullptr) << "the ship asks for the blur";
        savePicture(picture, shader ? "real-ship-blur-on" : "real-ship-blur-off");
        return picture;
    };
    const int on = bluePixels(fly(true));
    scene().end();
    const int off = bluePixels(fly(false));
    scene().end();
    EXPECT_GT(on, off + 500) << on << " blue pixels with shaders, " << off << " without";
}

// Reads the blur's buffer at a point of the 640 × 480 screen, y downward.
int blurValue(const vesk::FrameBufferObject& buffer, int x, int y)
{
    unsigned char rgba[4] = {0, 0, 0, 0};
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, buffer.getName());
    const int bx = x * buffer.getAllocatedWidth() / 640;
    const int by = (479 - y) * buffer.getAllocatedHeight() / 480;
    glReadPixels(bx, by, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    return rgba[0];
}

// The square's rightmost lit column on row y, in screen units.
int litRight(const vesk::FrameBufferObject& buffer, int y)
{
    int right = -1;
    for (int x = 320; x < 480; x += 2)
        if (blurValue(buffer, x, y) > 40)
            right = x;
    return right;
}

TEST_F(PostEffects, FramesWithoutDrawersStillZoomAndFadeTheAfterimage)
{
    Game& game = scene().start();
    new BriefDrawer(3);
    scene().frames(3);
    BlueBlur* blur = findObject<BlueBlur>(game);
    ASSERT_NE(blur, nullptr);
    blur->setCenter(100, 100);
    const int start = blurValue(*blur->getBuffer(), 320, 240);
    const int startRight = litRight(*blur->getBuffer(), 240);
    EXPECT_GT(start, 200);

    constexpr int quiet = 10;
    scene().frames(quiet);
    EXPECT_TRUE(blur->getDrawers().empty());
    const int faded = blurValue(*blur->getBuffer(), 320, 240);
    EXPECT_NEAR(faded, start * std::pow(1.0 - BlueBlur::fade, quiet), 8.0);
    // Growing away from (100, 100): the square's right edge moves right.
    EXPECT_GT(litRight(*blur->getBuffer(), 240), startRight + 4);
}

// --- Copies and distortion --------------------------------------------------------------------

TEST_F(PostEffects, EachCopyIsTakenAtMostOncePerFrame)
{
    Game& game = scene().start();
    new BrightSprite(0, 0, 20);
    new CopyUser(12, 0, 0, 0);
    new CopyUser(20, 0, 0, 0);
    scene().frames(5);
    const FrameCopies& copies = scene().hooks_.getFrameCopies();
    ASSERT_NE(copies.get(false), nullptr);
    ASSERT_NE(copies.get(true), nullptr);
    EXPECT_EQ(copies.get(false)->getCaptureCount(), 5);
    EXPECT_EQ(copies.get(true)->getCaptureCount(), 5);

    // A paused game draws the same frame again: nothing new to copy.
    game.setPaused(true);
    scene().frames(3);
    EXPECT_EQ(copies.get(false)->getCaptureCount(), 5);
    game.setPaused(false);
    scene().frames(1);
    EXPECT_EQ(copies.get(false)->getCaptureCount(), 6);
}

class Distortion : public PostEffects, public testing::WithParamInterface<bool> {};

// The frame shows a bar at 100–104 across; an impact at the centre draws that picture grown by
// 10 units about (320, 240), opaque over it, which moves the bar to 96.6–100.6.
TEST_P(Distortion, GrowsThePictureAboutTheImpactUnlessNoblur)
{
    const bool noblur = GetParam();
    scene().config_->setNoBlur(noblur);
    // No glow about the bar, and the distortion is the only one to want a copy.
    scene().config_->setBloom(0.0f);
    const vesk::Bitmap picture = play(
        [](Game&) {
            new ScreenBar(100, 0, 104, 480);
            new CopyUser(20, 320, 240, 1.0f);
        },
        4);
    savePicture(picture, noblur ? "distortion-noblur" : "distortion");
    EXPECT_EQ(grey(picture(98, 240)) > 128, !noblur);
    EXPECT_EQ(grey(picture(102, 240)) > 128, noblur);
    EXPECT_EQ(scene().hooks_.getFrameCopies().get(false) != nullptr, !noblur);
    EXPECT_EQ(scene().hooks_.getFrameCopies().get(true), nullptr);
    EXPECT_EQ(isFrameDistortionOn(), !noblur);
}

INSTANTIATE_TEST_SUITE_P(Table, Distortion, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Noblur" : "Blur");
                         });

// A solid that counts the pushes it gets.
class Pushable : public IEnemy {
public:
    explicit Pushable(const vesk::vector4& at) : position_(at)
    {
        model_.setRadius(5);
        model_.setCenter(position_);
        getGame().registerObject(this);
    }
    const vesk::vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override { return matrix_; }
    vesk::ICollisionModel* getCollisionModel() override { return &model_; }
    float getVolume() override { return 500; }
    float getDrawPriority() override { return -1; }
    void onAccel(AccelMessage* m) override
    {
        IEnemy::onAccel(m);
        ++pushes_;
    }
    void draw() override {}

    int pushes_ = 0;
    vesk::vector4 position_;
    vesk::matrix44 matrix_;
    vesk::SimplePointCollisionModel model_;
};

class RealImpact : public PostEffects, public testing::WithParamInterface<bool> {};

// The game's own big impact at the centre of the screen: with "noblur" it still lights the scene
// and pushes what is near, but the picture stays as it is.
TEST_P(RealImpact, NoblurSkipsOnlyTheDistortion)
{
    const bool noblur = GetParam();
    scene().config_->setNoBlur(noblur);
    scene().config_->setBloom(0.0f);
    Pushable* near = nullptr;
    vesk::Bitmap picture = play(
        [&](Game&) {
            new ScreenBar(100, 0, 104, 480);
            near = new Pushable(vesk::vector4(100, 0, 0, 1));
        },
        2);
    scene().swap();
    ImpactBase* impact = new BigImpact(vesk::vector4(0, 0, 0, 1));
    scene().frames(2);
    scene().frame();
    picture = readPicture();
    savePicture(picture, noblur ? "impact-noblur" : "impact");

    EXPECT_GT(near->pushes_, 0);
    EXPECT_GT(impact->getLightDiffuse().x, 0.9f);
    EXPECT_EQ(grey(picture(98, 240)) > 128, !noblur);
    EXPECT_EQ(grey(picture(102, 240)) > 128, noblur);
}

INSTANTIATE_TEST_SUITE_P(Table, RealImpact, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Noblur" : "Blur");
                         });

} // namespace
