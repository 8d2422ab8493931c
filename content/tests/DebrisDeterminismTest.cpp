// The debris scene computes the same frames with and without collision threads.

#include <gtest/gtest.h>

#include <vector>

#include "content/tests/ContentFixture.h"
#include "content/tests/DebrisScene.h"

namespace trenzel::test {

class DebrisDeterminismTest : public ContentTest {
protected:
    std::vector<std::uint64_t> run(int threads, int mode)
    {
        const unsigned firstId = Object::getLastId();
        start(mode, 1, threads, 31);
        ship()->place(vesk::vector4(-330, 0, 0, 1));
        buildDebrisField(600);
        std::vector<std::uint64_t> hashes;
        for (int i = 0; i < 240; ++i) {
            scriptFrame(*game_, ship());
            step();
            if (game_->getFrame() % 10 == 0)
                hashes.push_back(sceneHash(*game_, firstId));
        }
        score_ = game_->getScore();
        combo_ = game_->getCombo();
        game_->finish();
        game_.reset();
        return hashes;
    }
    float score_ = 0;
    int combo_ = 0;
};

TEST_F(DebrisDeterminismTest, SameFramesWithOneAndFourThreads)
{
    const std::vector<std::uint64_t> single = run(1, 4);
    const float score = score_;
    // The scene is busy enough to mean something: cubes were flung, struck and scored.
    EXPECT_GT(score, 0.0f);
    EXPECT_GT(combo_, 0);
    EXPECT_EQ(run(4, 4), single);
    EXPECT_EQ(score_, score);
    EXPECT_EQ(run(1, 4), single);
}

} // namespace trenzel::test
