// What the last boss's hall costs per frame: its 200 boxes sorted and drawn with the ship and the
// post effects of the glow benchmark's stand-in scene, "shader" off, on, and on with "simplebg";
// with shaders at the core's full life and with it nearly empty (the pace and colour change, the
// work should not). Each frame ends with glFinish and the buffer swap. Needs a display:
//     tools/with-xvfb.sh build/bench/bench/Stage5BackgroundBench
// Without one every benchmark reports that it was skipped.

#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <SDL/SDL.h>

#include "render/Stage5Background.h"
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

// Arguments: "shader", "simplebg", the core's life in percent.
void Stage5Frame(benchmark::State& state)
{
    if (!openWindow()) {
        state.SkipWithError("no display (run under tools/with-xvfb.sh)");
        return;
    }
    Scene scene;
    scene.config_->setShader(state.range(0) != 0);
    scene.config_->setSimpleBg(state.range(1) != 0);
    scene.start();
    auto* background = new stage5::Background;
    const float life = static_cast<float>(state.range(2)) / 100;
    background->setAgitation(2 - life);
    background->setBrightness(1 + 1.2f * life);
    scene.frames(70);
    for (auto _ : state) {
        scene.frame();
        glFinish();
        Scene::swap();
    }
}
BENCHMARK(Stage5Frame)
    ->ArgNames({"shader", "simplebg", "life"})
    ->Args({0, 0, 100})
    ->Args({1, 0, 100})
    ->Args({1, 0, 10})
    ->Args({1, 1, 100})
    ->Unit(benchmark::kMillisecond);

} // namespace
