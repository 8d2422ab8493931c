// Cost of one pair test of each kind, hit and miss, as the collision phase runs them.

#include <benchmark/benchmark.h>

#include "vesk/Camera.h"
#include "vesk/CollisionDetector.h"
#include "vesk/CollisionModel.h"

using namespace vesk;

namespace {

matrix44 turned(float x, float y, float degrees)
{
    matrix44 m = translationMatrix(x, y, 0);
    m.rotate(degrees, 0.3f, 0.4f, 1);
    return m;
}

// The detector and both models exist before the loop starts, so only detect() is timed.
// DoNotOptimize keeps the compiler from dropping a call whose result is otherwise unused.
void run(benchmark::State& state, const ICollisionModel& a, const ICollisionModel& b)
{
    CollisionDetector d;
    for (auto _ : state)
        benchmark::DoNotOptimize(d.detect(a, b));
}

void SphereSphere(benchmark::State& state)
{
    const SimplePointCollisionModel a(vector4::point(0, 0, 0), 10);
    // Taking 10 and 8 as radii, contact needs a squared distance of at most 18² = 324: the hit
    // gives 15² + 3² = 234, the miss 25² + 3² = 634.
    const SimplePointCollisionModel b(vector4::point(state.range(0) ? 15.0f : 25.0f, 3, 0), 8);
    run(state, a, b);
}
// Argument 0 runs the miss and 1 the hit, reported as hit:0 and hit:1.
BENCHMARK(SphereSphere)->ArgName("hit")->Arg(0)->Arg(1);

void BoxSphere(benchmark::State& state)
{
    const BoxCollisionModel box(Box(vector4(20, 5, 5)), turned(0, 0, 30));
    const SimplePointCollisionModel s(vector4::point(state.range(0) ? 10.0f : 18.0f, 8, 0), 3);
    run(state, s, box);
}
BENCHMARK(BoxSphere)->ArgName("hit")->Arg(0)->Arg(1);

void BoxBox(benchmark::State& state)
{
    const BoxCollisionModel a(Box(vector4(20, 5, 5)), turned(0, 0, 30));
    // Only x changes between hit and miss, so both cases test the same pair of orientations.
    const BoxCollisionModel b(Box(vector4(4, 4, 4)), turned(state.range(0) ? 10.0f : 16.0f, 12, -20));
    run(state, a, b);
}
BENCHMARK(BoxBox)->ArgName("hit")->Arg(0)->Arg(1);

// A visibility test against the game camera's frustum.
void SphereFrustum(benchmark::State& state)
{
    PerspectiveCamera camera;
    camera.setPosition(0, 0, 500, 1);
    camera.setFar(10000);
    const SimplePointCollisionModel s(vector4::point(state.range(0) ? 100.0f : 2000.0f, 0, 0), 10);
    // The frustum is fetched once, as an argument, so that call stays outside the timing.
    run(state, s, camera.getViewFrustum());
}
BENCHMARK(SphereFrustum)->ArgName("hit")->Arg(0)->Arg(1);

} // namespace
