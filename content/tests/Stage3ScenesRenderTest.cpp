// TRENZEL_TEST_DISPLAY: stage 3's scenes drawn under a real GL context with the game's own media,
// at their main moments: Scene1's fighter lanes and its field turned a third and then a quarter
// turn, Scene2's block fall, its tilted fighter columns, hatches and the field swung over,
// Scene3's serpentines, heavy fighters and hatches in the horizontal scroll, Scene4's crossing
// heavy fighter, its turned shaft and its last hatch.
// Writes stage3-*.png to render-shots/ in the build folder for review.

#include <sys/stat.h>

#include <string>
#include <vector>

#include "content/stage3/Stage.h"
#include "content/tests/RenderFixture.h"
#include "player/PlayerHooks.h"

namespace trenzel::test {

namespace {

// The real ship, so that the pictures show it among the enemies.
class RealShip : public PlayerHooks {
public:
    EffectHooks& getEffects() override { return effects_; }
    ContentEffects effects_;
};

class Stage3ScenesRenderTest : public ContentRenderTest {
protected:
    ~Stage3ScenesRenderTest() override
    {
        if (game_)
            game_->finish();
        game_.reset();
    }
    void play()
    {
        Services::setInputClient(std::make_shared<Participants>(1));
        GameSettings settings;
        settings.mode = 1;
        settings.seed = 5;
        game_ = std::make_unique<Game>(settings, &ships_);
    }
    // Where a player keeps, and never hurt: the fliers turn and home on it as in play.
    void holdShip()
    {
        IPlayer* p = game_->getPlayer(0);
        ASSERT_NE(p, nullptr);
        p->call("setPosition", boost::any(vesk::vector4(-170, 0, 0, 1)));
        p->call("setInvincible", boost::any(600));
    }
    RealShip ships_;
    static void save(const std::string& name)
    {
        const std::string dir = std::string(TRENZEL_BINARY_DIR) + "/render-shots";
        ::mkdir(dir.c_str(), 0755);
        EXPECT_TRUE(saveBackBuffer(dir + "/stage3-" + name + ".png"));
    }
    // Pixels clearly off the clear colour: something was drawn there.
    static int drawnPixels()
    {
        const std::vector<unsigned char> rgb = backBufferRGB();
        int n = 0;
        for (std::size_t i = 0; i < rgb.size(); i += 3)
            if (rgb[i] > 40 || rgb[i + 1] > 40 || rgb[i + 2] > 60)
                ++n;
        return n;
    }
};

TEST_F(Stage3ScenesRenderTest, TheScenesAtTheirMainMoments)
{
    play();
    holdShip();
    auto* stage = new stage3::Stage;
    struct Shot {
        int scene, frame;
        const char* name;
    };
    const Shot shots[] = {
        {1, 200, "scene1-fighters"},   {1, 1500, "scene1-turning"},  {1, 2300, "scene1-turned"},
        {2, 700, "scene2-blocks"},     {2, 1200, "scene2-tilted"},   {2, 2300, "scene2-hatches"},
        {2, 3300, "scene2-combined"},  {3, 420, "scene3-serpentines"}, {3, 950, "scene3-heavy"},
        {3, 1800, "scene3-hatches"},   {3, 2250, "scene3-bolts"},   {3, 2750, "scene3-together"}, {4, 250, "scene4-heavy"},
        {4, 1300, "scene4-turning"},   {4, 3100, "scene4-laser"},     {4, 3800, "scene4-hatch"},
    };
    for (const Shot& s : shots) {
        while (stage->getSceneIndex() < s.scene || !stage->getScene() || stage->getScene()->getFrame() < s.frame) {
            step();
            holdShip();
        }
        frame();
        save(s.name);
        EXPECT_GT(drawnPixels(), 300) << s.name;
        SDL_GL_SwapBuffers();
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace

} // namespace trenzel::test
