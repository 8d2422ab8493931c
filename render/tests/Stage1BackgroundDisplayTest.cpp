// TRENZEL_TEST_DISPLAY
// Stage 1 on the screen under Mesa: the background is black when made, shows its slabs once
// faded in, keeps nothing in the depth buffer for the play field, and is gone after its fade
// out; in the real stage (the game's own archive, ship, hooks and post effects) the enemies'
// engine flames glow where they are. The pictures of the real stage are also written to
// render-shots/ in the build folder (stage1-*.png) for review.

#include "vesk/tests/GLTestWindow.h"
#include "vesk/tests/TempDir.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "content/Fighter.h"
#include "content/LargeCarrier.h"
#include "content/LargeHatch.h"
#include "content/Shell.h"
#include "content/StageHooks.h"
#include "media/Resource.h"
#include "render/Stage1Background.h"
#include "render/tests/GlowScene.h"

using namespace trenzel;
using namespace trenzel::glowtest;

namespace {


// The share of pixels brighter than black in the rectangle.
double litShare(const vesk::Bitmap& picture, unsigned x0 = 0, unsigned y0 = 0, unsigned x1 = 640, unsigned y1 = 480)
{
    int lit = 0;
    for (unsigned y = y0; y < y1; ++y)
        for (unsigned x = x0; x < x1; ++x)
            if (grey(picture(x, y)) > 8)
                ++lit;
    return static_cast<double>(lit) / ((x1 - x0) * (y1 - y0));
}

double meanGrey(const vesk::Bitmap& picture)
{
    double sum = 0;
    for (unsigned y = 0; y < 480; ++y)
        for (unsigned x = 0; x < 640; ++x)
            sum += grey(picture(x, y));
    return sum / (640.0 * 480.0);
}

template <class T>
T* findObject(Game& game)
{
    for (const auto& entry : game.getObjects())
        if (T* o = dynamic_cast<T*>(entry.second); o && !o->isKilled())
            return o;
    return nullptr;
}

// A grey quad over the whole play field at z = 0, drawn with the depth test on as lit objects
// are: it shows only where the background left no nearer depth behind.
class FieldCover : public IEffect {
public:
    FieldCover() { getGame().registerObject(this); }
    const vesk::vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override { return matrix_; }
    void draw() override
    {
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glColor4f(0.5f, 0.5f, 0.5f, 1);
        glBegin(GL_QUADS);
        glVertex3f(-600, -400, 0);
        glVertex3f(600, -400, 0);
        glVertex3f(600, 400, 0);
        glVertex3f(-600, 400, 0);
        glEnd();
        glColor4f(1, 1, 1, 1);
        glEnable(GL_LIGHTING);
    }

    vesk::vector4 position_{0, 0, 0, 1};
    vesk::matrix44 matrix_;
};

class Stage1BackgroundDisplay : public vesk::test::GLTest {
protected:
    void TearDown() override
    {
        scene_.reset();
        GLTest::TearDown();
    }
    Scene& scene()
    {
        if (!scene_)
            scene_ = std::make_unique<Scene>();
        return *scene_;
    }
    // Without the glow, which would add light of its own to the pictures.
    Game& startPlain()
    {
        scene().config_->setShader(false);
        return scene().start();
    }
    // Steps only: drawing is what takes the time under Mesa.
    void steps(int n)
    {
        for (int i = 0; i < n; ++i)
            scene().game_->update();
    }
    vesk::Bitmap draw()
    {
        scene().frame();
        return readPicture();
    }

    std::unique_ptr<Scene> scene_;
};

TEST_F(Stage1BackgroundDisplay, BlackWhenMadeLitOnceFadedInBlackAgainWhenFadedOut)
{
    startPlain();
    auto* background = new stage1::Background;
    EXPECT_LT(litShare(draw()), 0.001);

    steps(59);
    const vesk::Bitmap lit = draw();
    savePicture(lit, "stage1-background-alone");
    // Floor and ceiling of slabs: a good part of the picture, and both halves of it.
    EXPECT_GT(litShare(lit), 0.2);
    EXPECT_GT(litShare(lit, 0, 0, 640, 240), 0.05);
    EXPECT_GT(litShare(lit, 0, 240, 640, 480), 0.05);

    // The slabs come round every 480 frames: half way through a fade that starts 240 frames
    // before that, the same picture at half its brightness.
    steps(239);
    background->fadeOut();
    steps(240);
    const vesk::Bitmap half = draw();
    EXPECT_NEAR(meanGrey(half), meanGrey(lit) / 2, meanGrey(lit) * 0.05);
    steps(245);
    EXPECT_EQ(findObject<stage1::Background>(*scene().game_), nullptr);
    EXPECT_LT(litShare(draw()), 0.001);
}

TEST_F(Stage1BackgroundDisplay, ThePlayFieldDrawsOverItEverywhere)
{
    startPlain();
    new stage1::Background;
    new FieldCover;
    steps(70);
    const vesk::Bitmap picture = draw();
    // The cover fills the screen at z = 0; slabs nearer the background's camera must not
    // show through it.
    for (unsigned y = 20; y < 480; y += 40)
        for (unsigned x = 20; x < 640; x += 40)
            ASSERT_NEAR(grey(picture(x, y)), 128, 2) << x << ", " << y;
}

// --- The real stage ----------------------------------------------------------------------------

// The windowed game's hooks; a dead ship comes back at once and no record is written.
class TourHooks : public PostEffectHooks<StageHooks> {
public:
    void openContinueScreen(Game& game) override { game.spawnPlayer(0); }
    void writeRecord(Game&) override {}
};

class Stage1Tour : public Stage1BackgroundDisplay {
protected:
    void SetUp() override
    {
        Stage1BackgroundDisplay::SetUp();
        // The ship waits in the middle and lets the first scene come; through the second it
        // fires, clearing the blocks that gathered; then it moves up out of the first carrier's
        // way (the camera follows it up).
        scene().input_->script_ = [](int frame) -> std::uint16_t {
            const bool fire = frame >= 3200 && frame < 5700;
            const bool up = frame >= 5700 && frame < 5714;
            return static_cast<std::uint16_t>((fire ? 0x10 : 0) | (up ? 0x1 : 0));
        };
        std::filesystem::copy_file(std::string(TRENZEL_BINARY_DIR) + "/bin/resource/resource.rpk",
                                   dir_ / "resource.rpk");
        media_ = new Resource(dir_.path() + "/");
        Services::setResource(media_.get());
        GameSettings settings;
        settings.mode = 0;
        settings.stage = 1;
        settings.seed = 2026;
        game_ = std::make_unique<Game>(settings, &hooks_);
    }
    void TearDown() override
    {
        game_.reset();
        Stage1BackgroundDisplay::TearDown();
        media_.reset();
    }

    // Steps without drawing until the condition holds (at most limit steps), then draws a few
    // frames, so the blur and the trails have a history, and returns the last picture.
    vesk::Bitmap until(const std::function<bool()>& condition, int limit)
    {
        for (int i = 0; i < limit && !condition(); ++i)
            game_->update();
        EXPECT_TRUE(condition()) << "frame " << game_->getFrame();
        for (int i = 0; i < 4; ++i) {
            frame();
            Scene::swap();
        }
        frame();
        return readPicture();
    }
    void frame() { runFrame(*game_); }
    // Whether the picture holds flame colours (bright, red well over blue) near where the
    // flame's centre lands on the screen.
    bool flameShowsAt(const vesk::Bitmap& picture, const Burner& burner)
    {
        vesk::vector4 s;
        if (!game_->getCamera()->projectToScreen(burner.position, s))
            return false;
        const int cx = static_cast<int>(s.x), cy = static_cast<int>(s.y);
        // The white-hot core may wash out over a lit slab; the orange halo around it does not.
        for (int y = cy - 8; y <= cy + 8; ++y)
            for (int x = cx - 8; x <= cx + 8; ++x) {
                if (x < 0 || y < 0 || x >= 640 || y >= 480)
                    continue;
                const vesk::Bitmap::Pixel& p = picture(static_cast<unsigned>(x), static_cast<unsigned>(y));
                if (p.r > 180 && p.r > p.b + 60)
                    return true;
            }
        return false;
    }
    bool onScreen(GameObject* o)
    {
        vesk::vector4 s;
        return game_->getCamera()->projectToScreen(o->getPosition(), s) && s.x > 20 && s.x < 620 && s.y > 20 &&
               s.y < 460;
    }
    template <class T>
    T* firstOnScreen()
    {
        for (const auto& entry : game_->getObjects())
            if (T* o = dynamic_cast<T*>(entry.second); o && !o->isKilled() && onScreen(o))
                return o;
        return nullptr;
    }

    vesk::test::TempDir dir_;
    vesk::Ref<IResource> media_;
    TourHooks hooks_;
    std::unique_ptr<Game> game_;
};

TEST_F(Stage1Tour, FlamesGlowBehindFightersShellsAndCarriers)
{
    const vesk::Bitmap start = until([&] { return game_->getFrame() >= 30; }, 40);
    savePicture(start, "stage1-fading-in");

    const vesk::Bitmap backdrop = until([&] { return game_->getFrame() >= 110; }, 100);
    savePicture(backdrop, "stage1-background");
    EXPECT_GT(litShare(backdrop), 0.2);

    // The first line of ten fighters, well inside the screen.
    const vesk::Bitmap fighters = until([&] { return game_->getFrame() >= 330; }, 400);
    savePicture(fighters, "stage1-fighters");
    Fighter* fighter = firstOnScreen<Fighter>();
    ASSERT_NE(fighter, nullptr);
    for (const Burner& b : fighter->getBurners())
        EXPECT_TRUE(flameShowsAt(fighters, b));

    // Formations with shells among them; the shells open at their frame 250 (the first pair
    // runs into the blocks beside it, the second pair gets there).
    const vesk::Bitmap formations = until([&] { return game_->getFrame() >= 1390; }, 1200);
    savePicture(formations, "stage1-formations");
    Shell* shell = nullptr;
    const vesk::Bitmap open = until(
        [&] {
            shell = firstOnScreen<Shell>();
            return shell && shell->isOpening() && shell->getFrame() >= 262;
        },
        1000);
    savePicture(open, "stage1-shells-open");
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(flameShowsAt(open, shell->getBurners()[0]));

    // The third scene's first carrier, once its hatches have let fighters out.
    const vesk::Bitmap launch = until(
        [&] {
            LargeCarrier* c = findObject<LargeCarrier>(*game_);
            return c && c->getFrame() >= 340;
        },
        6000);
    savePicture(launch, "stage1-carrier-launching");
    LargeCarrier* carrier = findObject<LargeCarrier>(*game_);
    ASSERT_NE(carrier, nullptr);
    int flames = 0;
    for (const Burner& b : carrier->getBurners())
        flames += flameShowsAt(launch, b) ? 1 : 0;
    EXPECT_GE(flames, 1);
}

// A shell as the scenes make it, alone over the background: it opens in plain view.
TEST_F(Stage1Tour, AShellOpensWithItsFlameBehindIt)
{
    game_.reset();
    scene().start();
    new stage1::Background;
    auto* shell = new Shell;
    shell->setBound(vesk::Box(vesk::vector4(1500, 1000, 1000, 1), vesk::vector4(-600, -1000, -1000, 1)));
    shell->setPosition(vesk::vector4(500, -60, 0, 1));
    shell->setDirection(vesk::vector4(-1, 0, 0, 0));
    shell->setControler(new Shell_Blaster(3));
    game_.reset(scene().game_.release());
    const vesk::Bitmap opening = until([&] { return shell->getFrame() >= 275; }, 300);
    savePicture(opening, "stage1-shell-opening");
    ASSERT_FALSE(shell->isKilled());
    EXPECT_EQ(shell->getHalf(0)->getRelativePosition().y, 12);
    EXPECT_TRUE(flameShowsAt(opening, shell->getBurners()[0]));
}

} // namespace
