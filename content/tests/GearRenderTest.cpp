// TRENZEL_TEST_DISPLAY: the gears under a real GL context with the game's own media: a large gear
// driven by a sliding block, a small one meshing with it turning the other way, and a laser gear
// whose amps glow as they warm up and then fire two beams sweeping as it turns. Writes
// gear-*.png to render-shots/ in the build folder for review.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Gear.h"
#include "content/stage4/Linkage.h"
#include "content/tests/RenderFixture.h"
#include "player/Laser.h"

namespace trenzel::test {

namespace {

class GearRenderTest : public ContentRenderTest {
protected:
    void TearDown() override
    {
        ContentRenderTest::TearDown();
        resetWorld();
    }
    static void save(const std::string& name) { saveShot("gear-" + name); }
    // Pixels of the box brighter than the clear colour by more than a shade; with warm, only the
    // ones where red leads (the amps' glow).
    static int lit(int left, int top, int right, int bottom, bool warm = false)
    {
        const std::vector<unsigned char> rgb = backBufferRGB(left, top, right, bottom);
        int n = 0;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            if (rgb[i] + rgb[i + 1] + rgb[i + 2] > 60 && (!warm || rgb[i] > rgb[i + 2] + 40))
                ++n;
        return n;
    }
};

} // namespace

// Screen boxes: the camera looks at the origin, x to the right and y up, about a unit a pixel.
TEST_F(GearRenderTest, LinkedGearsTurnAndTheLaserGearWarmsThenFires)
{
    start();
    setScrollVelocity(vesk::vector4(0, 0, 0, 0));
    auto* field = new ScrolledLayer;
    auto* slider = new Ground;
    slider->setBox(vesk::Box(vesk::vector4(40, 12, 12, 0)));
    slider->setPosition(vesk::vector4(-250, -170, 0, 1));
    auto* bigLayer = makeGearLayer(field, vesk::vector4(-150, 60, 0, 1));
    (new LargeGear)->setParent(bigLayer);
    auto* smallLayer = makeGearLayer(field, vesk::vector4(-12, 60, 0, 1));
    (new SmallGear)->setParent(smallLayer);
    auto* laserLayer = makeGearLayer(field, vesk::vector4(200, -40, 0, 1));
    auto* laserGear = new LaserGear(40);
    laserGear->setParent(laserLayer);
    // Meshing gears turn the other way, faster by the ratio of their radii.
    new stage4::Linkage1(slider, bigLayer, 1.0f);
    new stage4::Linkage1(slider, smallLayer, -1.0f * LargeGear::radius / SmallGear::radius);
    new stage4::Linkage1(slider, laserLayer, 0.05f);
    vesk::vector4 at = slider->getPosition();
    auto run = [&](int n) {
        for (int k = 0; k < n; ++k) {
            at = at + vesk::vector4(2, 0, 0, 0);
            slider->setPosition(at);
            step();
        }
    };
    run(30);
    frame();
    save("cold");
    const int coldAmps = lit(440, 200, 640, 360, true);
    SDL_GL_SwapBuffers();
    run(10 + 85);
    EXPECT_GT(laserGear->getAmps()[0]->getWarmth(), 0.9f);
    frame();
    save("warm");
    // The gears stand out of the clear colour; the amps glow warmer than before.
    EXPECT_GT(lit(20, 60, 300, 300), 8000);
    EXPECT_GT(lit(440, 200, 640, 360, true), coldAmps + 100);
    const int before = lit(0, 250, 440, 320);
    SDL_GL_SwapBuffers();
    run(60);
    EXPECT_EQ(laserGear->getCycleFrame(), LaserGear::warmUpFrames + 54);
    frame();
    save("fire");
    // The left beam crosses the field below the gears.
    EXPECT_GT(lit(0, 250, 440, 320), before + 400);
    SDL_GL_SwapBuffers();
}

} // namespace trenzel::test
