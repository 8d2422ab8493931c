// Stage 5's families in one busy field (sliding iterators and their beams, a defender, moving
// grounds, a launcher shell, an iterator broken into debris that is flung about) compute the same
// frames with and without collision threads.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "content/MoveGround.h"
#include "content/Shell.h"
#include "content/WeakIterator.h"
#include "content/tests/ContentFixture.h"
#include "content/tests/DebrisScene.h"

namespace trenzel::test {

// Plays one scripted scene twice in the same process and compares the two runs' hashes. run()
// builds the field, drives 700 frames with spawns, a kill and blasts at set frames, and returns
// the sampled hashes. The debris count travels beside them in fractions_, which each run
// overwrites. The thread count is the only input that differs between the runs.
class Stage5FamiliesDeterminismTest : public ContentTest {
protected:
    std::vector<std::uint64_t> run(int threads)
    {
        // Read before start() makes anything, because the id counter carries on from one run to
        // the next; sceneHash() gets this run's own starting point.
        const unsigned firstId = Object::getLastId();
        start(1, 1, threads, 17);
        ship()->place(vesk::vector4(-40, -170, 0, 1));
        auto slide = [](const vesk::vector4& p, bool side, bool reversed) {
            auto* it = new WeakIterator;
            it->setPosition(p);
            it->setControler(new WeakIterator_Sliding(side));
            if (reversed)
                it->reverseSpin();
            return it;
        };
        slide(vesk::vector4(500, 250, 0, 1), true, false);
        slide(vesk::vector4(-500, 250, 0, 1), false, true);
        auto* riser = new WeakIterator;
        riser->setPosition(vesk::vector4(220, -500, 0, 1));
        riser->setControler(new WeakIterator_Sliding2);
        auto* defender = new WeakIterator_Defense(false);
        auto* d = new WeakIterator;
        d->setPosition(vesk::vector4(-250, 350, 0, 1));
        d->setControler(defender);
        auto* shell = new Shell;
        shell->setPosition(vesk::vector4(380, 0, 0, 1));
        shell->setDirection(vesk::vector4(-1, 0, 0, 0));
        shell->setControler(new Shell_Launcher(200, 5));
        std::vector<std::uint64_t> hashes;
        for (int f = 1; f <= 700; ++f) {
            // Frames 29, 69, 109 and so on to 669, 17 grounds in all; f % 120 cycles their height
            // through -71, -31 and 9.
            if (f % 40 == 29) {
                auto* g = new MoveGround(vesk::vector4(60, 20, 30, 0));
                g->setPosition(vesk::vector4(420, -100.0f + static_cast<float>(f % 120), 0, 1));
                g->setVelocity(vesk::vector4(-6, 0, 0, 0));
            }
            if (f == 330)
                send().sendDestroy(ship(), riser, DestroyMessage::NORMAL);
            if (f == 340 || f == 400)
                standInBlast(ship(), vesk::vector4(220, 100, 0, 1), 300);
            step();
            // Gives 70 hashes, for frames 10 to 700, so entry i belongs to frame (i + 1) * 10.
            if (f % 10 == 0)
                hashes.push_back(sceneHash(*game_, firstId));
        }
        // Counted while the game still exists, since the lines below tear it down.
        fractions_ = countOf<Fraction>();
        game_->finish();
        game_.reset();
        return hashes;
    }
    int fractions_ = 0;
};

TEST_F(Stage5FamiliesDeterminismTest, SameFramesWithOneAndFourThreads)
{
    const std::vector<std::uint64_t> single = run(1);
    // Copied now, as the second run replaces fractions_.
    const int fractions = fractions_;
    const std::vector<std::uint64_t> threaded = run(4);
    // The field was busy: the broken iterator and its guards left debris that is still about.
    EXPECT_GT(fractions, 10);
    EXPECT_EQ(fractions_, fractions);
    // Must stop the test on a mismatch: the loop indexes both vectors by the first one's size.
    ASSERT_EQ(single.size(), threaded.size());
    for (std::size_t i = 0; i < single.size(); ++i)
        ASSERT_EQ(single[i], threaded[i]) << "frame " << (i + 1) * 10;
}

} // namespace trenzel::test
