#pragma once
// What the boss tests of stages 3 to 5 share: a fixture over one stage's boss, the ways a hit can
// reach it, the clock run out, the names their tables give their cases, and a stage for a boss
// that needs one.

#include <gtest/gtest.h>

#include <string>

#include "content/Fraction.h"
#include "content/MediumBlock.h"
#include "content/StageBase.h"
#include "content/Zab.h"
#include "content/tests/ContentFixture.h"
#include "player/GLaser.h"
#include "player/Laser.h"
#include "player/Ray.h"
#include "vesk/vector4.h"

namespace trenzel::test {

// Who or what a hit comes by: the ship itself, its lock-on laser, its ray or its laser, debris
// it flung, a block, a zab.
enum class Hitter { ship, glaser, ray, laser, debris, block, zab };

// A table's case named by its `name`.
struct CaseName {
    template <class P>
    std::string operator()(const testing::TestParamInfo<P>& i) const
    {
        return i.param.name;
    }
};

// A stage whose one scene waits for ever: the stage a boss is made on, holding its background.
class WaitingScene : public SceneBase {
public:
    explicit WaitingScene(StageBase& stage) : SceneBase(stage) {}

protected:
    void step(int) override {}
};

class BossStage : public StageBase {
public:
    SceneBase* createScene(int) override { return new WaitingScene(*this); }
};

// B is a stage's boss; the stage's fixture makes it into boss_.
template <class B>
class BossTest : public ContentTest {
protected:
    typename B::Core& core() { return *boss_->getStageCore(); }
    void toDeathFrame(int t)
    {
        while (!boss_->isDying() || boss_->getPhaseFrame() < t)
            step();
    }
    // 10 damage sent to the target by the hitter, three steps on: what the core lost. Debris, a
    // block or a zab waits at `away` while its hit is on its way.
    float coreLossFrom(Hitter hitter, GameObject* target, const vesk::vector4& away)
    {
        const float before = core().getLife();
        switch (hitter) {
        case Hitter::ship:
            send().sendDamage(ship(), target, 10.0f, nullptr);
            break;
        case Hitter::glaser:
            send().sendDamage(ship(), target, 10.0f, new GLaser(ship()));
            break;
        case Hitter::ray:
            send().sendDamage(ship(), target, 10.0f,
                              new Ray(vesk::vector4(-1000, -1400, 0, 1), ship(), vesk::vector4(0, -1, 0, 0), nullptr));
            break;
        case Hitter::laser:
            send().sendDamage(ship(), target, 10.0f, new Laser(ship(), ship()));
            break;
        case Hitter::debris: {
            auto* piece = new Fraction;
            piece->setPosition(away);
            send().sendDamage(ship(), target, 10.0f, piece);
            break;
        }
        case Hitter::block: {
            auto* block = new MediumBlock;
            block->setPosition(away);
            send().sendDamage(block, target, 10.0f, nullptr);
            break;
        }
        case Hitter::zab: {
            auto* zab = new Zab;
            zab->setPosition(away);
            send().sendDamage(ship(), target, 10.0f, zab);
            break;
        }
        }
        step(3);
        return before - core().getLife();
    }
    // With 300 frames left on a running clock: the fight ends on its own, the core empty and no
    // boss bonus.
    void expectTimeOut()
    {
        step(299);
        EXPECT_FALSE(boss_->isDying());
        EXPECT_EQ(boss_->getTimeLeft(), 1);
        toDeathFrame(1);
        EXPECT_FLOAT_EQ(boss_->getCoreLife(), 0.0f);
        EXPECT_EQ(game_->getBossTime(), 0);
    }

    B* boss_ = nullptr;
};

} // namespace trenzel::test
