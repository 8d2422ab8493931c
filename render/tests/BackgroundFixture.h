#pragma once
// A stage's background in the step, without GL, in a real game: the world's vectors, which
// outlive a game, reset around each test; the background found among the game's objects; and the
// fade every stage's background makes.

#include <gtest/gtest.h>

#include "content/tests/ContentFixture.h"

namespace trenzel::test {

template <class B>
class BackgroundTest : public ContentTest {
protected:
    void SetUp() override { resetWorld(); }
    void TearDown() override { resetWorld(); }
    B* findBackground()
    {
        for (const auto& e : game_->getObjects())
            if (auto* b = dynamic_cast<B*>(e.second))
                return b;
        return nullptr;
    }
    // Made in a new game: faded in over 60 frames; told to fade out, killed 480 frames on and
    // out of the game two frames later.
    void expectFadesInAndOut()
    {
        start();
        B* background = new B;
        EXPECT_EQ(background->getFadeAlpha(), 1.0f);
        step(59);
        EXPECT_GT(background->getFadeAlpha(), 0.0f);
        step();
        EXPECT_EQ(background->getFadeAlpha(), 0.0f);
        background->fadeOut();
        step(479);
        EXPECT_FALSE(background->isKilled());
        step();
        EXPECT_TRUE(background->isKilled());
        step(2);
        EXPECT_EQ(findBackground(), nullptr);
    }
};

} // namespace trenzel::test
