/*
 * Supplies the game's hooks and a field of rocks that can stand in for the real stages. Rocks and
 * the field register themselves with the current game as they are constructed, so it must exist
 * first, and then act on the messages they receive. The field tops up the rocks on each update;
 * rocks move, push and damage one another through the message server, and larger ones leave
 * shards. Random values come from the game's own generator, so the number and order of draws are
 * part of how a game unfolds.
 */
#include "tools/headless/Scene.h"

#include <boost/any.hpp>

#include "content/StageBase.h"
#include "input/ScreenControl.h"
#include "render/Bloom.h"
#include "world/Game.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel::headless {

namespace {

constexpr float pi = 3.14159f;

// Each call takes one number from the game's generator; adding, dropping or reordering calls
// changes everything drawn afterwards.
float between(float lo, float hi) { return lo + (hi - lo) * getGame().random(); }

IMessageServer& server() { return *getMessageServer(); }

} // namespace

// The spin is drawn for spheres too, although it shows only on boxes, so a rock's shape doesn't
// alter the number of draws here. Life is half the size: a rock of size 20 takes 10 points of
// damage, a shard 1.
Rock::Rock(const vesk::vector4& at, const vesk::vector4& velocity, float size, bool box, bool shard)
    : position_(at), velocity_(velocity), size_(size), box_(box), shard_(shard), spin_(between(-3, 3)),
      life_(shard ? 1 : size * 0.5f)
{
    sphere_.setRadius(size);
    block_.setBox(vesk::Box(vesk::vector4(size, size * 0.6f, size, 0)));
    // Places the collision model before the game learns of the rock.
    refresh();
    getGame().registerObject(this);
}

vesk::ICollisionModel* Rock::getCollisionModel()
{
    if (box_)
        return &block_;
    return &sphere_;
}

float Rock::getVolume()
{
    // Twice the box's half-extents on each axis: size, 0.6 size and size, as set in the
    // constructor.
    if (box_)
        return (2 * size_) * (1.2f * size_) * (2 * size_);
    return 4.0f / 3.0f * pi * size_ * size_ * size_;
}

void Rock::refresh()
{
    // Must follow each change of position or angle. Only the model that getCollisionModel returns
    // is moved; the other stays where it was.
    matrix_ = vesk::translationMatrix(position_.x, position_.y, position_.z);
    if (box_) {
        matrix_.rotate(angle_, 0, 0, 1);
        block_.setMatrix(matrix_);
    } else {
        sphere_.setCenter(position_);
    }
}

void Rock::onUpdate(UpdateMessage* m)
{
    IEnemy::onUpdate(m);
    position_ += velocity_ + getScrollVelocity();
    // Adding velocity and scroll must not disturb w, which stays 1 for a point; velocities keep 0.
    position_.w = 1;
    if (position_.y > 700 || position_.y < -700)
        velocity_.y = -velocity_.y;
    angle_ += spin_;
    refresh();
    // The limits lie outside the spawn range of -1400 to 1440, so a new rock isn't removed at
    // once.
    if (position_.x < -1450 || position_.x > 1480)
        server().sendKill(nullptr, this);
}

void Rock::onCollide(CollideMessage* m)
{
    IEnemy::onCollide(m);
    // Pushed along the normal, so a rock's course depends on the order of its messages.
    velocity_ += m->getNormal() * 0.4f;
    velocity_.w = 0;
    // The damage goes to the other object, not to this rock, which loses life only through the
    // damage messages it gets itself.
    server().sendDamage(this, m->getFrom(), 1, nullptr);
}

void Rock::onDamage(DamageMessage* m)
{
    IEnemy::onDamage(m);
    // By a ship: its weapons damage in its name. A ray is gone by the time the rock is
    // destroyed, so the rock remembers.
    GameObject* by = m->getFrom();
    if (toPlayer(by))
        shotAt_ = true;
    // A rock of size 10 starts with 5 life, so its fifth hit of 1 brings it to 0 and asks for its
    // destruction.
    life_ -= m->getAmount();
    if (life_ <= 0)
        server().sendDestroy(m->getFrom(), this, 0);
}

void Rock::onDestroy(DestroyMessage* m)
{
    IEnemy::onDestroy(m);
    // One hit by a player is enough, even if another rock deals the last blow. This comes before
    // the shard test, so shards score too: 200 points for size 20, 80 for its shards of size 8.
    if (shotAt_) {
        getGame().addScore(size_ * 10);
        getGame().addCombo(1);
    }
    if (shard_ || m->getFlags() != 0)
        return;
    for (int i = 0; i < 3; ++i) {
        const float dx = between(-3, 3);
        const float dy = between(-3, 3);
        const vesk::vector4 v(velocity_.x + dx, velocity_.y + dy, 0, 0);
        // Shards start four steps of their own velocity away from the centre, which spreads them
        // out. Being shards, they end the chain at the test above.
        new Rock(position_ + v * 4.0f, v, size_ * 0.4f, false, true);
    }
}

Stage::Stage(int number, int population) : number_(number), population_(population)
{
    getGame().registerObject(this);
}

void Stage::spawn()
{
    // The first step fills the field; later rocks come in from the right.
    // One draw per statement: the order of arguments is the compiler's, the order of the
    // game's generator is not.
    const float x = frames_ <= 1 ? between(-1400, 1400) : between(1400, 1440);
    const float y = between(-650, 650);
    const float z = between(-10, 10);
    const float vx = between(-4, 1);
    const float vy = between(-2, 2);
    const float size = between(6, 20);
    const bool box = between(0, 1) < 0.3f;
    new Rock(vesk::vector4(x, y, z, 1), vesk::vector4(vx, vy, 0, 0), size, box, false);
}

void Stage::onUpdate(UpdateMessage* m)
{
    GameObject::onUpdate(m);
    ++frames_;
    // Counts every enemy, shards included, so shards take up room in the population. Counting ends
    // before any spawning, because a new rock registers itself with the game whose objects are
    // being walked.
    int rocks = 0;
    for (const auto& entry : getGame().getObjects())
        if (toEnemy(entry.second))
            ++rocks;
    // After the first step at most 8 rocks come per update: with a population of 100, 95 present
    // bring 5 more, while 60 present bring 8.
    for (int burst = frames_ <= 1 ? population_ : 8; burst > 0 && rocks < population_; --burst, ++rocks)
        spawn();
    // Testing for equality makes the stage end once, even if another update arrives before the
    // kill takes effect.
    if (frames_ == stageFrames) {
        getGame().showStageResult();
        getGame().clearStage();
        server().sendKill(nullptr, this);
    }
}

IPlayer* Hooks::createShip(Game& game, int index, const std::string& name, const vesk::Ref<IInput>& input)
{
    char line[32];
    std::snprintf(line, sizeof line, "ship %d", index);
    event(line);
    return StageHooks::createShip(game, index, name, input);
}

void Hooks::createBloom(Game&) { new Bloom; }

void Hooks::createStage(Game& game, int stage)
{
    if (!rocks_) {
        StageBase* real = createStageObject(stage);
        // No stage object for this number means the stages are over: the ending opens and no stage
        // line is printed.
        if (!real) {
            openEnding(game);
            return;
        }
        if (firstScene_ != 1)
            real->call("setSceneCount", boost::any(firstScene_));
        // Only the first stage starts late.
        firstScene_ = 1;
    } else {
        new Stage(stage, population_);
    }
    char line[32];
    std::snprintf(line, sizeof line, "stage %d", stage);
    event(line);
}

void Hooks::openContinueScreen(Game&)
{
    event("continue");
    // Only noted here; beforeStep brings the ship back between steps, and clears the note first so
    // that one continue gives one ship.
    continueTaken_ = true;
}

void Hooks::beforeStep(Game& game)
{
    if (continueTaken_) {
        continueTaken_ = false;
        game.spawnPlayer(0);
    }
}

void Hooks::showGameOver(Game& game)
{
    StageHooks::showGameOver(game);
    event("game over");
}

void Hooks::showStageResult(Game& game, int bossTime, int maxCombo, float stageScore)
{
    StageHooks::showStageResult(game, bossTime, maxCombo, stageScore);
    char line[96];
    std::snprintf(line, sizeof line, "result %d %d %.0f", bossTime, maxCombo, stageScore);
    event(line);
}

// The ending ends the game: its window, which would say so once its text is out, is not here.
void Hooks::openEnding(Game&)
{
    event("ending");
    if (IScreenControl* screens = getScreenControl())
        screens->fadeToTitle();
}

void Hooks::event(const char* what)
{
    if (!out_)
        return;
    IGame* game = getCurrentGame();
    std::fprintf(out_, "frame %d %s\n", game ? game->getFrame() : 0, what);
}

} // namespace trenzel::headless
