#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "world/MessageServer.h"
#include "world/World.h"
#include "world/tests/Scene.h"

namespace trenzel {
namespace {

struct Outcome {
    std::map<unsigned, std::uint64_t> hashes;
    std::uint64_t messages;
    int killed;
};

// Runs the scene for a number of steps with the given "thread" setting.
Outcome run(int threads, int seed, int population, int steps)
{
    vesk::Ref<MessageServer> server(new MessageServer);
    setMessageServer(server.get());
    Outcome out;
    {
        World world(threads);
        auto* scene = new test::Scene(seed, population);
        for (int i = 0; i < steps; ++i)
            world.step();
        world.deliverCollisions();
        out = Outcome{scene->hashes_, scene->messages_, scene->killed_};
    }
    setMessageServer(nullptr);
    return out;
}

TEST(CollisionSceneTest, EveryReceiverGetsTheSameMessagesWithAnyThreadCount)
{
    const int seed = 20240607, population = 3000, steps = 40;
    const Outcome reference = run(1, seed, population, steps);
    // The scene must be busy enough to tell orders apart: many hits, deaths and replacements.
    ASSERT_GT(reference.messages, 20000u);
    ASSERT_GT(reference.killed, 500);
    ASSERT_GT(reference.hashes.size(), 2000u);
    for (int threads : {2, 4, 8, 1, 8}) {
        SCOPED_TRACE(threads);
        const Outcome o = run(threads, seed, population, steps);
        EXPECT_EQ(o.messages, reference.messages);
        EXPECT_EQ(o.killed, reference.killed);
        EXPECT_TRUE(o.hashes == reference.hashes);
    }
    // And the seed matters, so equal hashes are not an accident of the scene.
    EXPECT_FALSE(run(4, seed + 1, population, steps).hashes == reference.hashes);
}

} // namespace
} // namespace trenzel
