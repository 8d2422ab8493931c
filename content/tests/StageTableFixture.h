#pragma once
// A whole stage's table played with the content's real stages and a test ship: clear flags kept
// in memory, the stages the game built in order, and the endings it opened. The stages' hooks
// also serve the windowed program's tests.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/ClearFlag.h"
#include "content/Fighter.h"
#include "content/SceneBoss.h"
#include "content/StageHooks.h"
#include "content/tests/ContentFixture.h"

namespace trenzel::test {

class MemoryClearFlags : public IClearFlag {
public:
    std::int32_t& get(int mode) override { return bits_[mode]; }
    void save() override { ++saves_; }
    void load() override {}
    std::int32_t bits_[5] = {0, 0, 0, 0, 0};
    int saves_ = 0;
};

// The content's real stages on top of the hooks H, noted in the order the game asks for them;
// a stage may be started at a later scene.
template <class H>
class ShortcutStages : public H {
public:
    void createStage(Game& game, int stage) override
    {
        stages_.push_back(stage);
        StageBase* made = createStageObject(stage);
        if (!made) {
            this->openEnding(game);
            return;
        }
        // Before the stage's first update: its first scene is that one.
        if (auto first = firstScene_.find(stage); first != firstScene_.end())
            made->call("setSceneCount", boost::any(first->second));
    }
    std::vector<int> stages_;
    // Stages that start at a later scene; one past the table clears the stage at once.
    std::map<int, int> firstScene_;
};

// The content's real stages with the test's ship.
class RealStages : public ShortcutStages<StageHooks> {
public:
    IPlayer* createShip(Game&, int, const std::string&, const vesk::Ref<IInput>&) override { return new ChargeShip; }
    void openEnding(Game&) override { ++endings_; }
    int endings_ = 0;
};

class StageTableTest : public ContentTest {
protected:
    // The game goes before the hooks and flags it uses.
    ~StageTableTest() override { game_.reset(); }
    void play(int stage, int mode = 1)
    {
        Services::setClearFlag(&flags_);
        Services::setInputClient(std::make_shared<Participants>(1));
        GameSettings settings;
        settings.mode = mode;
        settings.stage = stage;
        settings.seed = 5;
        game_ = std::make_unique<Game>(settings, &stages_);
    }
    template <class T>
    T* find()
    {
        for (const auto& e : game_->getObjects())
            if (auto* t = dynamic_cast<T*>(e.second))
                if (!t->isKilled())
                    return t;
        return nullptr;
    }
    // Skips the stage to its boss scene (index bossScene), destroys the boss as a time-out
    // would and expects the score locked during the fight and, once the boss's death is over,
    // the field cleared (even of an enemy made during the death) and the score unlocked.
    void beatTheBossAndExpectTheFieldCleared(StageBase& stage, int bossScene)
    {
        stage.call("setSceneCount", boost::any(bossScene - 1));
        while (stage.getSceneIndex() != bossScene)
            step();
        step(2);
        auto* scene = dynamic_cast<trenzel::SceneBoss*>(stage.getScene());
        ASSERT_NE(scene, nullptr);
        while (!scene->getBoss())
            step();
        EXPECT_TRUE(game_->isScoreLocked());
        // By id: a boss that is gone may be deleted.
        const unsigned bossId = scene->getBoss()->getId();
        auto bossLives = [&] {
            GameObject* boss = game_->findObject(bossId);
            return boss && !boss->isKilled();
        };
        if (bossLives())
            send().sendDestroy(nullptr, scene->getBoss(), DestroyMessage::NORMAL);
        step(5);
        auto* fighter = new Fighter;
        fighter->setPosition(vesk::vector4(100, 0, 0, 1));
        const unsigned id = fighter->getId();
        for (int i = 0; i < 2000 && bossLives(); ++i)
            step();
        ASSERT_FALSE(bossLives());
        step();
        GameObject* left = game_->findObject(id);
        EXPECT_TRUE(!left || left->isKilled());
        EXPECT_FALSE(game_->isScoreLocked());
    }
    MemoryClearFlags flags_;
    RealStages stages_;
};

} // namespace trenzel::test
