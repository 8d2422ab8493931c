// TRENZEL_TEST_DISPLAY: the stages' scenes drawn under a real GL context with the game's own
// media, at their main moments, with the real ship held in place and unhurt.
// Stage 2: Scene1's block rain, fighters, heavy fighter and missile shells from the left, and
// Scene2's slanting rain, fighter columns, the passage of slabs and its nests, gravity wells, the
// turtle, the corridor of the fast surge, the gates, the heavy fliers, the last rain and the lanes
// of turning fighters. Stage 3: Scene1's fighter lanes and its field turned a third and then a
// quarter turn, Scene2's block fall, its tilted fighter columns, hatches and the field swung
// over, Scene3's serpentines, heavy fighters and hatches in the horizontal scroll, Scene4's
// crossing heavy fighter, its turned shaft and its last hatch. Stage 4: Scene1's hall, gear train,
// lift turret and laser gear warming and firing, Scene2's sliding block, fighter hatches, presses
// and carrier, Scene3's zabs, eggs, heavy fighters and platform, Scene4's turtles in the shaft.
// Stage 5: Scene1's falling blocks over the dark field and its weak iterators, the boss's warning
// and its hall. Writes stage2-*.png to stage5-*.png to render-shots/ in the build folder for
// review.

#include <cstddef>
#include <string>
#include <vector>

#include "content/stage2/Stage.h"
#include "content/stage3/Stage.h"
#include "content/stage4/Stage.h"
#include "content/stage5/Stage.h"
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

class StageScenesRenderTest : public ContentRenderTest {
protected:
    ~StageScenesRenderTest() override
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
    static void save(const std::string& name) { saveShot("" + name); }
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
    struct Shot {
        int scene, frame;
        const char* name;
    };
    // Plays the stage to each shot's scene and frame, the ship held, and keeps the picture as
    // prefix-name.png.
    template <std::size_t N>
    void shoot(StageBase* stage, const std::string& prefix, const Shot (&shots)[N])
    {
        for (const Shot& s : shots) {
            while (stage->getSceneIndex() < s.scene || !stage->getScene() || stage->getScene()->getFrame() < s.frame) {
                step();
                holdShip();
            }
            frame();
            save(prefix + s.name);
            EXPECT_GT(drawnPixels(), 300) << s.name;
            SDL_GL_SwapBuffers();
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
};

TEST_F(StageScenesRenderTest, Stage2AtItsMainMoments)
{
    play();
    holdShip();
    auto* stage = new stage2::Stage;
    const Shot shots[] = {
        {1, 200, "scene1-fighters"},      {1, 560, "scene1-heavy"},         {1, 720, "scene1-shells"},
        {2, 400, "scene2-slanting-rain"}, {2, 960, "scene2-column"},        {2, 1900, "scene2-both-sides"},
        {2, 2800, "scene2-passage"},      {2, 3250, "scene2-nests"},        {2, 3900, "scene2-gravity"},
        {2, 4560, "scene2-turtle"},       {2, 5300, "scene2-corridor"},     {2, 6150, "scene2-gates"},
        {2, 7280, "scene2-heavy"},        {2, 8260, "scene2-together"},     {2, 9000, "scene2-last-rain"},
        {2, 9330, "scene2-lanes"},
    
    };
    shoot(stage, "stage2-", shots);
}

TEST_F(StageScenesRenderTest, Stage3AtItsMainMoments)
{
    play();
    holdShip();
    auto* stage = new stage3::Stage;
    const Shot shots[] = {
        {1, 200, "scene1-fighters"},   {1, 1500, "scene1-turning"},  {1, 2300, "scene1-turned"},
        {2, 700, "scene2-blocks"},     {2, 1200, "scene2-tilted"},   {2, 2300, "scene2-hatches"},
        {2, 3300, "scene2-combined"},  {3, 420, "scene3-serpentines"}, {3, 950, "scene3-heavy"},
        {3, 1800, "scene3-hatches"},   {3, 2250, "scene3-bolts"},   {3, 2750, "scene3-together"}, {4, 250, "scene4-heavy"},
        {4, 1300, "scene4-turning"},   {4, 3100, "scene4-laser"},     {4, 3800, "scene4-hatch"},
    
    };
    shoot(stage, "stage3-", shots);
}

TEST_F(StageScenesRenderTest, Stage4AtItsMainMoments)
{
    play();
    holdShip();
    auto* stage = new stage4::Stage;
    const Shot shots[] = {
        {1, 150, "scene1-hall"},         {1, 1150, "scene1-gears"},      {1, 2200, "scene1-lift"},
        {1, 2600, "scene1-laser-warm"},  {1, 2700, "scene1-laser-gear"}, {2, 900, "scene2-slider"},
        {2, 1700, "scene2-hatches"},     {2, 2000, "scene2-carrier"},    {2, 2900, "scene2-press"},
        {2, 3500, "scene2-dog-leg"},     {3, 1100, "scene3-zabs"},       {3, 2050, "scene3-eggs"},
        {3, 2550, "scene3-heavy"},       {3, 3000, "scene3-heavy-turns"}, {3, 3350, "scene3-together"},
        {3, 3500, "scene3-platform"},
        {4, 600, "scene4-turtles"},      {4, 1600, "scene4-shaft"},
    };
    shoot(stage, "stage4-", shots);
}

TEST_F(StageScenesRenderTest, Stage5AtItsMainMoments)
{
    play();
    holdShip();
    auto* stage = new stage5::Stage;
    const Shot shots[] = {
        {1, 240, "scene1-blocks"},
        {1, 700, "scene1-iterator"},
        {1, 2400, "scene1-late"},
        {2, 120, "warning"},
        {2, 250, "hall"},
    };
    shoot(stage, "stage5-", shots);
}

} // namespace

} // namespace trenzel::test
