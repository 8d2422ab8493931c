// TRENZEL_TEST_DISPLAY: stage 3's background and terrain under a real GL context with the
// game's own media: the background black when made, its shaft of cubes once faded in, with
// shaders its line walks glowing and trailing (and none of that with "simplebg"); the terrain
// pieces on a turned layer, the cover slab bluish beside grey ground, the default material
// back after it. Writes stage3-*.png to render-shots/ in the build folder for review.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/DynamicBlock.h"
#include "content/DynamicGround.h"
#include "content/StaticGround.h"
#include "content/tests/RenderFixture.h"
#include "render/Stage3Background.h"
#include "world/Layer.h"

namespace trenzel::test {

namespace {

using stage3::Background;

class Stage3RenderTest : public StageLookTest {
protected:
    static void save(const std::string& name) { saveShot("stage3-" + name); }
};

TEST_F(Stage3RenderTest, BackgroundIsBlackFirstThenItsCubesPlainWithoutShadersAndGlowingWithThem)
{
    start();
    setScrollVelocity(vesk::vector4(0, 0.4f, 0, 0));
    Background* background = new Background;
    step();
    frame();
    save("fading-in");
    const Light first = light(0, 0, 640, 480);
    EXPECT_LT(first.share, 0.01);
    SDL_GL_SwapBuffers();

    step(59);
    frame();
    save("background-plain");
    EXPECT_FALSE(background->drewShaderPath());
    const Light plain = light(0, 0, 640, 480);
    EXPECT_GT(plain.share, 0.1);
    SDL_GL_SwapBuffers();

    config_->setShader(true);
    const int shaderFrames = 200;
    // Long enough for every walk to have started and run across its texture.
    run(shaderFrames);
    save("background-glow");
    EXPECT_TRUE(background->drewShaderPath());
    EXPECT_EQ(background->getShaderFrames(), shaderFrames);
    const Light glowing = light(0, 0, 640, 480);
    SDL_GL_SwapBuffers();

    // The same frame once more with "simplebg": the plain boxes only.
    config_->setSimpleBg(true);
    frame();
    save("background-simple");
    EXPECT_FALSE(background->drewShaderPath());
    EXPECT_EQ(background->getShaderFrames(), shaderFrames);
    const Light simple = light(0, 0, 640, 480);
    // The lit walks, their trails and the pale blue glow add to the plain boxes. The walks are
    // the line generator's, new each run: in the runs measured they added 8 to 9 %.
    EXPECT_GT(glowing.sum, simple.sum * 1.04);
    EXPECT_GT(glowing.meanBlue(), simple.meanBlue());
    SDL_GL_SwapBuffers();
}

TEST_F(Stage3RenderTest, TerrainOnATurnedLayerWithTheCoverSlabBluishAndTheMaterialPutBack)
{
    start();
    setScrollVelocity(vesk::vector4(0, 0, 0, 0));
    auto* layer = new RotLayer;
    layer->setRotate(20);
    step();
    auto* wall = new StaticGround;
    wall->setParent(layer);
    wall->setBox(vesk::Box(vesk::vector4(40, 150, 30, 0)));
    wall->setPosition(vesk::vector4(-220, 0, 0, 1));
    auto* cover = new CoverGround;
    cover->setParent(layer);
    cover->setBox(vesk::Box(vesk::vector4(40, 150, 30, 0)));
    cover->setPosition(vesk::vector4(-110, 0, 0, 1));
    auto* moving = new DynamicGround;
    moving->setParent(layer);
    moving->setBox(vesk::Box(vesk::vector4(100, 20, 30, 0)));
    moving->setPosition(vesk::vector4(60, -170, 0, 1));
    auto* block = new DynamicBlock;
    block->setParent(layer);
    block->setPosition(vesk::vector4(40, 120, 0, 1));
    block->setAcceleration(vesk::vector4(0, 0, 0, 0));
    auto* pillar = new PillerBlock;
    pillar->setParent(layer);
    pillar->setPosition(vesk::vector4(200, 40, 0, 1));
    pillar->setAcceleration(vesk::vector4(0, 0, 0, 0));
    step();
    frame();
    save("terrain");
    // Sample the middle of each slab where it sits after the turn.
    auto screenBox = [](GameObject* g) {
        const vesk::vector4 p = g->getPosition();
        const int x = 320 + static_cast<int>(p.x), y = 240 - static_cast<int>(p.y);
        return light(x - 5, y - 20, x + 5, y + 20);
    };
    const Light grey = screenBox(wall);
    const Light blue = screenBox(cover);
    EXPECT_GT(grey.share, 0.9);
    EXPECT_GT(blue.share, 0.5);
    EXPECT_GT(blue.meanBlue(), grey.meanBlue() + 12);
    float ambient[4], diffuse[4];
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    EXPECT_FLOAT_EQ(ambient[0], 0.2f);
    EXPECT_FLOAT_EQ(ambient[2], 0.2f);
    EXPECT_FLOAT_EQ(diffuse[0], 0.8f);
    SDL_GL_SwapBuffers();
}

} // namespace

} // namespace trenzel::test
