// What the glow costs per frame: the stand-in scene of the post-effect tests (backdrop, bright
// sprites, a ship with its beam) played and drawn frame after frame, with shaders off, with the
// blue blur alone, with blur and bloom, and with an impact's distortion on top; then the bloom
// and the back-buffer copy alone. Each frame ends with glFinish and the buffer swap, so the
// software renderer's work is inside the time. Needs a display:
//     tools/with-xvfb.sh build/bench/bench/GlowBench
// Without one every benchmark reports that it was skipped.

#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <SDL/SDL.h>

#include "render/Bloom.h"
#include "render/FrameDistortion.h"
#include "render/Stage3Background.h"
#include "render/Stage4Background.h"
#include "render/tests/GlowScene.h"

using namespace trenzel;
using namespace trenzel::glowtest;

namespace {

bool openWindow()
{
    static int state = 0; // 0 not tried, 1 open, 2 failed
    if (state == 0) {
        state = 2;
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            if (SDL_SetVideoMode(640, 480, 0, SDL_OPENGL) && glewInit() == GLEW_OK)
                state = 1;
        }
    }
    return state == 1;
}

class Impact : public IEffect {
public:
    Impact() { getGame().registerObject(this); }
    const vesk::vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override { return matrix_; }
    float getDrawPriority() override { return 20.0f; }
    void draw() override { drawImpactDistortion(400, 200, 0.5f); }

    vesk::vector4 position_{0, 0, 0, 1};
    vesk::matrix44 matrix_;
};

void populate(bool impact)
{
    new Backdrop;
    new BrightSprite(200, 120, 16);
    new BrightSprite(260, -60, 10);
    new BrightSprite(-60, 150, 24, 0.8f);
    if (impact)
        new Impact;
}

// Arguments: "shader", "bloom" (0 or 1), an impact (0 or 1).
void Frame(benchmark::State& state)
{
    if (!openWindow()) {
        state.SkipWithError("no display (run under tools/with-xvfb.sh)");
        return;
    }
    Scene scene;
    scene.config_->setShader(state.range(0) != 0);
    scene.config_->setBloom(static_cast<float>(state.range(1)));
    scene.hooks_.withShip_ = true;
    scene.hooks_.beamFrom_ = 0;
    scene.start();
    populate(state.range(2) != 0);
    scene.frames(10);
    for (auto _ : state) {
        scene.frame();
        glFinish();
        Scene::swap();
    }
}
BENCHMARK(Frame)
    ->ArgNames({"shader", "bloom", "impact"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 1, 1})
    ->Args({0, 0, 1})
    ->Unit(benchmark::kMillisecond);

// Stage 3's background played and drawn (with the ship and the post effects of the stand-in
// scene): "shader" off, on, and on with "simplebg" (its cubes alone).
void Stage3Frame(benchmark::State& state)
{
    if (!openWindow()) {
        state.SkipWithError("no display (run under tools/with-xvfb.sh)");
        return;
    }
    Scene scene;
    scene.config_->setShader(state.range(0) != 0);
    scene.config_->setSimpleBg(state.range(1) != 0);
    scene.start();
    new stage3::Background;
    scene.frames(70);
    for (auto _ : state) {
        scene.frame();
        glFinish();
        Scene::swap();
    }
}
BENCHMARK(Stage3Frame)->ArgNames({"shader", "simplebg"})->Args({0, 0})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

// Stage 4's background the same way: its 320 boxes sorted and drawn each frame, and with shaders
// its lit line textures.
void Stage4Frame(benchmark::State& state)
{
    if (!openWindow()) {
        state.SkipWithError("no display (run under tools/with-xvfb.sh)");
        return;
    }
    Scene scene;
    scene.config_->setShader(state.range(0) != 0);
    scene.config_->setSimpleBg(state.range(1) != 0);
    scene.start();
    new stage4::Background;
    scene.frames(70);
    for (auto _ : state) {
        scene.frame();
        glFinish();
        Scene::swap();
    }
}
BENCHMARK(Stage4Frame)->ArgNames({"shader", "simplebg"})->Args({0, 0})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

// The bloom's draw alone, on a picture already in the back buffer: the copy, nine passes and the
// two composites.
void BloomDraw(benchmark::State& state)
{
    if (!openWindow()) {
        state.SkipWithError("no display (run under tools/with-xvfb.sh)");
        return;
    }
    Scene scene;
    Game& game = scene.start();
    populate(false);
    scene.frames(3);
    Bloom* bloom = nullptr;
    for (const auto& entry : game.getObjects())
        if (auto* b = dynamic_cast<Bloom*>(entry.second))
            bloom = b;
    for (auto _ : state) {
        // A new frame number, so that the copy is taken again.
        game.update();
        bloom->draw();
        glFinish();
    }
}
BENCHMARK(BloomDraw)->Unit(benchmark::kMillisecond);

// Taking the 640 × 480 back-buffer copy.
void BackCopy(benchmark::State& state)
{
    if (!openWindow()) {
        state.SkipWithError("no display (run under tools/with-xvfb.sh)");
        return;
    }
    FrameBuffer copy(GL_BACK);
    for (auto _ : state) {
        copy.capture();
        glFinish();
    }
}
BENCHMARK(BackCopy)->Unit(benchmark::kMicrosecond);

} // namespace
