// A blast into 2,000 debris cubes on "future": steps per second with 1 and 4 threads (counter
// steps_per_second), and, when a display is there (run under tools/with-xvfb.sh), the GL draw
// calls the debris batch takes per frame (counter debris_draw_calls).

#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <SDL/SDL.h>

#include <cstdlib>
#include <memory>

#include "config/Config.h"
#include "content/Fraction.h"
#include "content/tests/ContentFixture.h"
#include "content/tests/DebrisScene.h"
#include "world/Game.h"
#include "world/MessageServer.h"
#include "world/Services.h"

namespace {

using namespace trenzel;
using namespace trenzel::test;

// Tries to open the window at most once per process; later calls return the remembered outcome.
bool openWindow()
{
    static int state = 0; // 0 untried, 1 open, 2 none
    if (state == 0) {
        // Set before the attempt, so a failure at any step below leaves "none" and is not retried.
        state = 2;
        if (std::getenv("DISPLAY") && SDL_Init(SDL_INIT_VIDEO) == 0) {
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            // glewInit needs a current GL context, which SDL_SetVideoMode creates, so the order
            // matters.
            if (SDL_SetVideoMode(640, 480, 0, SDL_OPENGL) && glewInit() == GLEW_OK)
                state = 1;
        }
    }
    return state == 1;
}

constexpr int stepsPerRun = 120;

void BM_BlastIntoDebris(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    // The short circuit keeps step-only runs from opening a window.
    const bool draw = state.range(1) != 0 && openWindow();
    // This path returns before any service is set, so it has nothing to clear.
    if (state.range(1) != 0 && !draw) {
        state.SkipWithError("no display");
        return;
    }
    vesk::Ref<MessageServer> server(new MessageServer);
    Services::setMessageServer(server.get());
    Config config("no-config");
    config.setThread(threads);
    Services::setConfig(&config);
    Services::setGraphics(draw);
    ShipHooks hooks;
    long steps = 0;
    double drawCalls = 0;
    long frames = 0;
    for (auto _ : state) {
        // Building the game, the field and the blast, with one step in between, stays outside the
        // measured time and the step count.
        state.PauseTiming();
        Services::setInputClient(std::make_shared<Participants>(1));
        GameSettings settings;
        settings.mode = 4;
        settings.seed = 77;
        auto game = std::make_unique<Game>(settings, &hooks);
        static_cast<ChargeShip*>(game->getPlayer(0))->place(vesk::vector4(-330, 0, 0, 1));
        buildDebrisField(2000);
        game->step();
        standInBlast(game->getPlayer(0), vesk::vector4(-100, 0, 0, 1), 400);
        state.ResumeTiming();
        for (int i = 0; i < stepsPerRun; ++i) {
            game->step();
            if (draw) {
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                game->draw();
                drawCalls += Fraction::Drawer::get().getDrawCalls();
                ++frames;
                SDL_GL_SwapBuffers();
            }
        }
        steps += stepsPerRun;
        state.PauseTiming();
        // The game ends while the hooks, server and config it was built with still exist.
        game->finish();
        game.reset();
        state.ResumeTiming();
    }
    // kIsRate divides the total by the elapsed time: 10 iterations make 1200 steps, and over 2
    // seconds that reads 600.
    state.counters["steps_per_second"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    // A mean per drawn frame; the test on frames avoids dividing by zero.
    if (draw)
        state.counters["debris_draw_calls"] = frames ? drawCalls / frames : 0;
    // Services was given the address of the local config, so this comes before the function
    // returns.
    Services::clear();
}

// Arguments: collision threads, draw (1) or step only (0).
BENCHMARK(BM_BlastIntoDebris)->Args({1, 0})->Args({4, 0})->Args({1, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
