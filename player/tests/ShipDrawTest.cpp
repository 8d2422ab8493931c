// The ship and the weapons drawn in a window (TRENZEL_TEST_DISPLAY): the ship, its ring, aim
// line, blast box and gauges, the markers and the beams; and drawing never changes the game.
// Each scene is also written to a PNG beside the test for a look ("ship-*.png").
#include "vesk/tests/GLTestWindow.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "media/Resource.h"
#include "player/Blaster.h"
#include "player/LaserBit.h"
#include "player/RedRayBit.h"
#include "player/tests/ShipFixture.h"
#include "vesk/Bitmap.h"
#include "vesk/tests/TempDir.h"

namespace trenzel::test {
namespace {

using namespace word;

class ShipDrawTest : public ShipTest {
protected:
    static void SetUpTestSuite() { vesk::test::openGLWindow(); }

    // The archive in a directory of its own: the manager unpacks members beside it while it
    // loads, and other tests read the build's resource directory meanwhile.
    ShipDrawTest()
    {
        std::filesystem::create_directory(media_ / "resource");
        std::filesystem::copy_file(TRENZEL_BINARY_DIR "/bin/resource/resource.rpk", media_ / "resource/resource.rpk");
        resource_ = new Resource(media_ / "resource/");
        Services::setResource(resource_.get());
        Services::setGraphics(true);
    }
    ~ShipDrawTest() override
    {
        game_.reset();
        Services::setResource(nullptr);
        Services::setGraphics(false);
    }

    // One frame as the game screen draws it, kept in `picture_` (row 0 at the top) and saved
    // when named.
    void drawFrame(const std::string& name = "")
    {
        glViewport(0, 0, vesk::test::windowWidth, vesk::test::windowHeight);
        glClearColor(0.02f, 0.02f, 0.05f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_NORMALIZE);
        game_->draw();
        glFinish();
        picture_ = vesk::Bitmap(vesk::test::windowWidth, vesk::test::windowHeight);
        std::vector<unsigned char> rgba(static_cast<std::size_t>(vesk::test::windowWidth) * vesk::test::windowHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, vesk::test::windowWidth, vesk::test::windowHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (int y = 0; y < vesk::test::windowHeight; ++y)
            for (int x = 0; x < vesk::test::windowWidth; ++x) {
                const unsigned char* p = &rgba[(static_cast<std::size_t>(vesk::test::windowHeight - 1 - y) * vesk::test::windowWidth + x) * 4];
                picture_(x, y) = vesk::Bitmap::Pixel(p[0], p[1], p[2], 255);
            }
        if (!name.empty())
            picture_.save("ship-" + name + ".png");
        SDL_GL_SwapBuffers();
    }
    // Screen point (y down) of the last frame.
    vesk::Bitmap::Pixel at(int x, int y) { return picture_(static_cast<unsigned>(x), static_cast<unsigned>(y)); }
    // Pixels brighter than `level` in the rectangle.
    int litIn(int left, int top, int right, int bottom, int level = 60)
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const auto p = at(x, y);
                if (p.r + p.g + p.b > level)
                    ++n;
            }
        return n;
    }

    vesk::test::TempDir media_;
    vesk::Ref<Resource> resource_;
    vesk::Bitmap picture_;
};

TEST_F(ShipDrawTest, OneShipWithItsRingAimBlastBoxGaugesMarkersAndBeams)
{
    start(1, 0);
    Player* s = placed(vector4(-150, 0, 0, 1));
    for (int i = 0; i < 3; ++i)
        new Target(vector4(150, -80.0f + 80.0f * static_cast<float>(i), 0, 1));
    auto* emitter = new Target(vector4(-350, -200, 0, 1), 5);
    auto* bit = new LaserBit(vector4(-350, -200, 0, 1), vector4(-300, -200, 0, 1), emitter, 10);
    auto* core = new Target(vector4(300, 220, 0, 1), 5);
    new RedRayBit(vector4(300, 220, 0, 1), vector4(250, 200, 0, 1), core);
    new Blaster(vector4(-350, 150, 0, 1), vector4(1, -0.2f, 0, 0), emitter);
    (void)bit;
    step();
    steps(25, {lock});
    // The three, the emitter and the core: a ring of 100 points, the first five faint.
    ASSERT_EQ(s->getLocks().size(), 5u);
    drawFrame("locks");
    step({});
    steps(6);
    steps(12, {laser | ccw});
    s->setCharge(s->getChargeStep() * 2 + 40);
    steps(8, {laser});
    drawFrame("scene");

    // The gauges: life full in the ship's colour, the charge bar at level 2 with its progress.
    const auto life = at(100, 470);
    EXPECT_GT(life.r + life.g + life.b, 300) << "life bar";
    const auto charge = at(190, 460);
    EXPECT_GT(charge.b, 80) << "level 2 colour past the progress";
    const auto empty = at(100, 440);
    EXPECT_LT(empty.r + empty.g + empty.b, 60) << "nothing above the panel";
    // The ship at screen (256, 240): its body and ring there, and the laser along its aim.
    EXPECT_GT(litIn(226, 210, 286, 270), 200) << "ship and ring";
    EXPECT_GT(litIn(300, 130, 500, 240), 100) << "the laser toward the upper right";
    // The volley and the markers on the right, the enemy beam low on the left.
    EXPECT_GT(litIn(400, 100, 640, 400), 200) << "rays and markers";
    EXPECT_GT(litIn(0, 380, 320, 480), 200) << "the enemy beam";
}

TEST_F(ShipDrawTest, SeveralShipsCarryTheirGaugesBesideThem)
{
    start(2, 1);
    // Fresh ships: invulnerable, so their life bars are blue.
    ship(0)->setPosition(vector4(-100, 100, 0, 1));
    ship(1)->setPosition(vector4(100, -100, 0, 1));
    step();
    drawFrame("pair");
    // Ships at screen (237, 157) and (403, 323): life bars 50 wide 32 below them, from 30 to
    // their left; none in the single panel's place.
    EXPECT_GT(litIn(207, 189, 257, 194), 200) << "life bar beside ship 0";
    EXPECT_GT(litIn(373, 355, 423, 360), 200) << "life bar beside ship 1";
    EXPECT_EQ(litIn(260, 189, 300, 194), 0) << "50 wide";
    EXPECT_EQ(litIn(5, 457, 205, 475), 0) << "no single panel";
}

// A state fingerprint: every object's id (counted from base), kind, position and life.
std::uint64_t fingerprint(Game& game, unsigned base)
{
    std::uint64_t h = 1469598103934665603ull;
    auto add = [&h](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    };
    for (const auto& entry : game.getObjects()) {
        GameObject* o = entry.second;
        const unsigned kind = o->getKind();
        const unsigned id = entry.first - base;
        add(&id, sizeof id);
        add(&kind, sizeof kind);
        add(&o->getPosition(), sizeof(vector4));
        const auto* life = dynamic_cast<const IBreakable*>(o);
        const float l = life ? life->getLife() : 0;
        add(&l, sizeof l);
    }
    return h;
}

TEST_F(ShipDrawTest, DrawingEveryFrameComputesTheSameGameAsNotDrawing)
{
    const std::uint16_t script[] = {lock, lock, lock, 0, laser | ccw, laser | up, laser, blast, cw | right, laser | cw};
    std::uint64_t results[2] = {};
    for (int drawn = 0; drawn < 2; ++drawn) {
        const unsigned base = Object::getLastId();
        start(2, 0);
        for (int i = 0; i < 12; ++i)
            new Target(vector4(100.0f + 15.0f * static_cast<float>(i), -150.0f + 25.0f * static_cast<float>(i), 0, 1), 6);
        for (int i = 0; i < 6; ++i)
            new Debris(vector4(60.0f + 10.0f * static_cast<float>(i), 100, 0, 1), 1);
        ship(0)->setCharge(ship(0)->getChargeStep() + 1);
        for (int frame = 0; frame < 300; ++frame) {
            const std::uint16_t w = script[(frame / 30) % 10];
            step({w, static_cast<std::uint16_t>(script[(frame / 20 + 3) % 10])});
            if (drawn)
                drawFrame();
        }
        // Ids of the two runs differ by a constant: counted from each run's start.
        results[drawn] = fingerprint(*game_, base);
        EXPECT_GT(game_->getObjects().size(), 10u);
    }
    EXPECT_EQ(results[0], results[1]);
}

} // namespace
} // namespace trenzel::test
