#pragma once
// The headless runner's game hooks, and the rock field it can play instead of the stages
// (`--rocks`): the real ships, which the participants' words fly, among rocks that the field
// keeps spawning from the game's generator, which bounce off each other, wear each other down,
// break into shards when destroyed and score when shot. Busy enough that every part of the step
// works hard (many spawns, collisions and kills per step), which makes it the collision stress
// of the thread tests and benchmarks.

#include <cstdio>
#include <string>
#include <vector>

#include "input/IInput.h"
#include "vesk/CollisionModel.h"
#include "vesk/matrix44.h"
#include "vesk/vector4.h"
#include "content/StageHooks.h"
#include "world/Kinds.h"
#include "world/StateHash.h"

namespace trenzel::headless {

// What the state hash reads besides position and kind (world/StateHash.h).
using trenzel::HasLife;

// A sphere, or a box turning about z; shards are small spheres that break into nothing.
class Rock : public IEnemy, public HasLife {
public:
    Rock(const vesk::vector4& at, const vesk::vector4& velocity, float size, bool box, bool shard);
    const vesk::vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override { return matrix_; }
    vesk::ICollisionModel* getCollisionModel() override;
    float getVolume() override;
    void onUpdate(UpdateMessage* m) override;
    void onCollide(CollideMessage* m) override;
    void onDamage(DamageMessage* m) override;
    void onDestroy(DestroyMessage* m) override;
    float getDrawPriority() override { return 1.1f; }
    float getLife() const override { return life_; }

private:
    void refresh();

    vesk::vector4 position_;
    vesk::vector4 velocity_;
    vesk::matrix44 matrix_;
    float size_;
    bool box_;
    bool shard_;
    float angle_ = 0;
    float spin_;
    float life_;
    bool shotAt_ = false;
    vesk::SimplePointCollisionModel sphere_;
    vesk::BoxCollisionModel block_;
};

// Keeps `population` rocks in play and clears itself after stageFrames steps.
class Stage : public GameObject {
public:
    static constexpr int stageFrames = 1500;

    Stage(int number, int population);
    const vesk::vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override { return matrix_; }
    void onUpdate(UpdateMessage* m) override;
    float getDrawPriority() override { return -1; }

private:
    void spawn();

    int number_;
    int population_;
    int frames_ = 0;
    vesk::vector4 position_{0, 0, 0, 1};
    vesk::matrix44 matrix_;
};

// The content's hooks, as the windowed game has them, with lines "frame F <event>" for what the
// game opens, printed as it happens (out null: none).
class Hooks : public StageHooks {
public:
    explicit Hooks(int population, std::FILE* out) : population_(population), out_(out) {}

    // The real ship, as the windowed game makes it.
    IPlayer* createShip(Game& game, int index, const std::string& name, const vesk::Ref<IInput>& input) override;
    // The bloom object too, as the windowed game makes it (it draws nothing here).
    void createBloom(Game& game) override;
    void createStage(Game& game, int stage) override;
    // There is nobody to ask: the continue is taken, and the ship comes back before the next
    // step, as it does when a player clicks "continue" in the windowed game.
    void openContinueScreen(Game& game) override;
    // Call before every step.
    void beforeStep(Game& game);
    void showGameOver(Game& game) override;
    void showStageResult(Game& game, int bossTime, int maxCombo, float stageScore) override;
    void openEnding(Game& game) override;

    void event(const char* what);
    // The rock field instead of the stages' own scripts.
    void setRocks(bool on) { rocks_ = on; }
    // The first stage starts at that scene.
    void setFirstScene(int scene) { firstScene_ = scene; }

private:
    bool continueTaken_ = false;
    bool rocks_ = false;
    int firstScene_ = 1;
    int population_;
    std::FILE* out_;
};

} // namespace trenzel::headless
