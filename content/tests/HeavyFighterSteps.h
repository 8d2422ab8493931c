#pragma once
// What the heavy fighter's missile controllers share in their tests: a heading turned in the
// plane, and the half turn and exit after the firing.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "content/HeavyFighter.h"
#include "content/HeavyFighterControlers.h"
#include "content/tests/ContentFixture.h"
#include "vesk/vector4.h"

namespace trenzel::test {

// v turned about the z axis by the angle.
inline vesk::vector4 turned(const vesk::vector4& v, float degrees)
{
    const double r = degrees * 3.14159265358979323846 / 180.0;
    return vesk::vector4(static_cast<float>(v.x * std::cos(r) - v.y * std::sin(r)),
                         static_cast<float>(v.x * std::sin(r) + v.y * std::cos(r)), v.z, 0);
}

class HeavyFighterFixture : public ContentTest {
protected:
    // Firing frame k, after the glide, and how far the heading has turned from (0, 1) by then.
    struct Turn {
        int k;
        float turn;
    };
    // A fighter whose missile controller was just set, facing (0, 1): its heading at each firing
    // frame; then it leaves along the new heading, 0.03 a frame faster each frame, and is killed
    // (not destroyed) on the 200th.
    void expectTurnsThenLeaves(HeavyFighter* h, std::initializer_list<Turn> turns)
    {
        const int glide = HeavyFighter_Missiles::glideFrames;
        int done = 0;
        for (const Turn& t : turns) {
            step(glide + t.k - done);
            done = glide + t.k;
            const vesk::vector4 d = turned(vesk::vector4(0, 1, 0, 0), t.turn);
            // Facing exactly along x, a direction is nudged off it by 0.001.
            EXPECT_NEAR(h->getDirection().x, d.x, 2e-3f) << t.k;
            EXPECT_NEAR(h->getDirection().y, d.y, 2e-3f) << t.k;
        }
        const vesk::vector4 from = h->getRelativePosition();
        const unsigned id = h->getId();
        auto alive = [&] {
            GameObject* o = game_->findObject(id);
            return o && !o->isKilled();
        };
        step(HeavyFighter_Missiles::leaveFrames - 1);
        // 0.03 × (1 + 2 + … + 199) straight down.
        EXPECT_NEAR(h->getRelativePosition().y, from.y - 0.03f * 19900, 0.05f);
        EXPECT_NEAR(h->getRelativePosition().x, from.x, 0.05f);
        EXPECT_TRUE(alive());
        step();
        EXPECT_FALSE(alive());
        EXPECT_FALSE(h->isDestroyed());
    }
};

} // namespace trenzel::test
