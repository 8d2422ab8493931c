/*
 * Steps a Game built on scripted input and recording hooks, and compares what the hooks, the input
 * client and the game itself report. In the fixture, start() makes the game, runTo(n) steps it
 * until its frame counter reaches n, and kill() takes effect in the next step, so an object killed
 * after frame n dies in the walk of frame n + 1. Many expected frames below carry that offset.
 * Settings, input client and message server have to be in place before start(). Hooks and objects
 * may point at a test's locals, which is why some tests reset game_ before they return.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "config/ClearFlag.h"
#include "input/tests/FakeInputDevices.h"
#include "vesk/tests/TempDir.h"
#include "world/tests/Bodies.h"
#include "world/tests/GameFixture.h"
#include "world/tests/Probe.h"

namespace trenzel {
namespace {

using namespace test;

class LoggedServer : public MessageServer {
public:
    // The log is borrowed, here and in the two classes below, so it must outlive whatever writes
    // to it.
    explicit LoggedServer(Log* log) : log_(log) {}
    void rewind() override
    {
        log_->push_back("rewind");
        MessageServer::rewind();
    }
    Log* log_;
};

// Devices whose every reading is logged as the sampling of a word.
class LoggedDevices : public FakeInputDevices {
public:
    explicit LoggedDevices(Log* log) : log_(log) {}
    KeyboardState getKeyboard() override
    {
        // One reading of the keyboard counts as one sample, so a second reading within a step
        // would show up as an extra entry in the log.
        log_->push_back("sample");
        return FakeInputDevices::getKeyboard();
    }
    Log* log_;
};

// A sphere that logs each part of the step it takes part in.
class LoggedBall : public Ball {
public:
    // Registers itself with the current game, so a game must be running before a ball is made. The
    // radius is 10: two balls touch when their centres are less than 20 apart.
    LoggedBall(std::string name, const vesk::vector4& at, Log* log) : Ball(at, 10), name_(std::move(name)), log_(log)
    {
        getGame().registerObject(this);
    }
    void onUpdate(UpdateMessage* m) override
    {
        Ball::onUpdate(m);
        log_->push_back("update " + name_ + " at frame " + std::to_string(getGame().getFrame()));
    }
    void onCollide(CollideMessage* m) override
    {
        Ball::onCollide(m);
        log_->push_back("collide " + name_);
    }
    float getDrawPriority() override
    {
        // The entry shows when the draw list is really built. The priority is the same for each
        // ball, which leaves the order to the ids.
        log_->push_back("priority " + name_);
        return 1;
    }
    void collide() override
    {
        log_->push_back("collision phase " + name_);
        Ball::collide();
    }
    void release() override
    {
        // Logged before the base call, because the object may be gone after it and name_ with it.
        log_->push_back("release " + name_);
        Ball::release();
    }
    std::string name_;
    Log* log_;
};

// The first update only prepares: it leaves contacts to report and a killed object to release. The
// second one then has work for each part, and its log is compared as a whole.
TEST_F(GameTest, StepRunsItsPartsInOrder)
{
    Log log;
    vesk::Ref<LoggedServer> server(new LoggedServer(&log));
    Services::setMessageServer(server.get());
    useInput(std::make_shared<ScriptedInput>(1, &log));
    hooks_.log_ = &log;
    LoggedDevices devices(&log);
    devices.press(273); // up
    devices.press(276); // left
    start();
    // The centres of a and b are 15 apart with radii of 10 each, so they overlap by 5 and collide
    // in each step. The victim stands far off and adds no contact.
    new LoggedBall("a", vesk::vector4(0, 0, 0, 1), &log);
    new LoggedBall("b", vesk::vector4(15, 0, 0, 1), &log);
    auto* victim = new LoggedBall("victim", vesk::vector4(500, 500, 0, 1), &log);
    kill(victim);
    game_->update();
    // Drops what the constructions and the first step logged, so that only the second step is
    // compared.
    log.clear();

    game_->update();
    // Up and left held together make the word 5. "next" stands before the walk, so objects updated
    // in this step already read frame 2.
    const Log expected = {
        "sample", "input 5", "sync", "next",
        // The walk: ids ascending; collisions of the step before come first.
        "ship 0 word 5", "collide a", "update a at frame 2", "collide b", "update b at frame 2",
        // Objects killed in the step before go now.
        "release victim", "rewind", "collision phase a", "collision phase b"};
    EXPECT_EQ(log, expected);
    // The draw list is made when it is asked for, once after a step, in id order.
    log.clear();
    game_->getDrawList();
    game_->getDrawList();
    EXPECT_EQ(log, (Log{"priority a", "priority b"}));
    // The balls, the devices and the server hold pointers to locals of this test. The game has to
    // go while they still exist, and the service must not keep pointing at a server that is about
    // to be released.
    game_.reset();
    Services::setMessageServer(nullptr);
}

// A pause takes hold at two points: before anything is done, and again after the sync, where the
// input may have caused it.
TEST_F(GameTest, NoPartRunsWhilePausedAndAPauseDuringSyncStopsTheStep)
{
    Log log;
    useInput(std::make_shared<ScriptedInput>(1, &log));
    hooks_.log_ = &log;
    start();
    game_->setPaused(true);
    game_->update();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(game_->getFrame(), 0);

    game_->setPaused(false);
    // Makes the scripted input pause the game from within its sync, in the middle of a step.
    input_->pauseInSync_ = true;
    game_->update();
    // The word was taken and synced, but "next" is missing: the step stopped before the frame
    // counter moved, so it still reads 0.
    EXPECT_EQ(log, (Log{"input 0", "sync"}));
    EXPECT_EQ(game_->getFrame(), 0);
    EXPECT_TRUE(game_->isPaused());
}

// The refused constructor must leave the running game as it was: still current, with its objects,
// and able to step.
TEST_F(GameTest, ASecondGameIsRefusedAndTheFirstStaysCurrent)
{
    Game& first = start();
    GameObject* o = new Thing;
    first.registerObject(o);
    try {
        Game second{GameSettings(), &hooks_};
        FAIL() << "a second game was made";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Game::Game()");
    }
    EXPECT_EQ(getCurrentGame(), &first);
    EXPECT_EQ(first.findObject(o->getId()), o);
    first.update();
    EXPECT_EQ(first.getFrame(), 1);

    // Ids go on rising from one game to the next, so an id kept from the old game cannot match the
    // new game's ship.
    const unsigned lastId = Object::getLastId();
    game_.reset();
    EXPECT_EQ(getCurrentGame(), nullptr);
    Game& next = start();
    EXPECT_EQ(getCurrentGame(), &next);
    EXPECT_GT(next.getPlayer(0)->getId(), lastId);
}

// The hook throws while the Game constructor is still running. If the half-made game stayed
// registered as current, the start() below would be refused as a second game.
TEST_F(GameTest, AFailingConstructionLeavesNoCurrentGame)
{
    struct Failing : RecordingHooks {
        void createStage(Game&, int) override { throw std::runtime_error("Stage::Stage()"); }
    } failing;
    EXPECT_THROW(Game(GameSettings(), &failing), std::runtime_error);
    EXPECT_EQ(getCurrentGame(), nullptr);
    start();
    EXPECT_EQ(getCurrentGame(), game_.get());
}

// The main thread counts toward the setting: 1 gives no extra thread, 8 gives seven.
TEST_F(GameTest, ThreadSettingGivesOneCollisionThreadFewer)
{
    const struct {
        int setting, threads;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {8, 7}};
    for (const auto& c : cases) {
        config_->setThread(c.setting);
        start();
        EXPECT_EQ(game_->getThreadCount(), c.threads) << c.setting;
        // Valid indices run from 0 to threads - 1, so the count itself is the first index that
        // yields null.
        EXPECT_EQ(game_->getThread(c.threads), nullptr);
        game_.reset();
    }
}

// Pins the starting camera and light exactly. The billboard matrix is the default one both before
// the first step and after it.
TEST_F(GameTest, StartsWithTheDesignedView)
{
    start();
    vesk::PerspectiveCamera* camera = game_->getCamera();
    EXPECT_EQ(camera->getPosition(), vesk::vector4(0, 0, 500, 1));
    EXPECT_EQ(camera->getTarget(), vesk::vector4(0, 0, 0, 1));
    EXPECT_EQ(camera->getFieldOfView(), 60);
    EXPECT_EQ(camera->getFar(), 10000);
    EXPECT_EQ(game_->getLight()->getPosition(), vesk::vector4(1000, 2000, 1000, 1));
    EXPECT_EQ(game_->getBillboard(), vesk::matrix44());
    game_->update();
    // The view looks straight down z, so sprites need no turn.
    EXPECT_EQ(game_->getBillboard(), vesk::matrix44());
}

// A setting of 0 starts at stage 1, just as 1 does; from there on the setting is the stage itself.
TEST_F(GameTest, StartStageDecidesTheStageObject)
{
    const struct {
        int setting, stage;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {5, 5}};
    for (const auto& c : cases) {
        GameSettings s;
        s.stage = c.setting;
        // The hooks outlive each game of the loop, so the stages recorded by the one before have
        // to be dropped.
        hooks_.stages_.clear();
        start(s);
        EXPECT_EQ(game_->getStage(), c.stage);
        EXPECT_EQ(hooks_.stages_, (std::vector<std::pair<int, int>>{{0, c.stage}}));
        game_.reset();
    }
}

// The ship dies at 11, 201 and 401, and the answer comes 150 steps after each death: a continue at
// 161 and 351, then game over at 551 because none is left. The input ends another 210 steps later,
// at 761.
TEST_F(GameTest, SinglePlayerContinuesTwiceThenTheGameIsOver)
{
    start();
    EXPECT_EQ(game_->getPlayerRecords()[0].continues, 2);
    runTo(10);
    kill(ship(0)); // dies in the walk of frame 11
    runTo(11);
    EXPECT_EQ(game_->getPlayer(0), nullptr);
    runTo(161);
    EXPECT_EQ(hooks_.continues_, std::vector<int>{161});
    EXPECT_EQ(game_->getPlayerRecords()[0].continues, 1);

    // Alone, the player is not brought back by the game itself; the test spawns the ship once the
    // continue hook has been called.
    game_->spawnPlayer(0);
    runTo(200);
    kill(ship(0)); // frame 201
    // One step short of 201 + 150, so the second continue must not have been recorded yet.
    runTo(350);
    EXPECT_EQ(hooks_.continues_, std::vector<int>{161});
    runTo(351);
    EXPECT_EQ(hooks_.continues_, (std::vector<int>{161, 351}));
    EXPECT_EQ(game_->getPlayerRecords()[0].continues, 0);
    EXPECT_TRUE(hooks_.gameOvers_.empty());

    game_->spawnPlayer(0);
    runTo(400);
    kill(ship(0)); // frame 401
    runTo(1000);
    EXPECT_EQ(hooks_.continues_.size(), 2u);
    EXPECT_EQ(hooks_.gameOvers_, std::vector<int>{551});
    EXPECT_EQ(input_->endFrames_, std::vector<int>{761});
}

// The place of death is kept after the ship is gone, and the new ship takes it over instead of the
// starting position.
TEST_F(GameTest, ARevivedShipStartsWhereTheOldOneDied)
{
    start();
    input_->streams_[0]->append(8); // right, right ...
    input_->streams_[0]->append(8);
    runTo(3);
    kill(ship(0));
    runTo(4);
    const vesk::vector4 died = game_->getPlayerPosition(0);
    // Two words of "right" move the ship one unit each, from 0 to 2.
    EXPECT_EQ(died, vesk::vector4(2, 0, 0, 1));
    // 150 steps after the death in frame 4, the moment a continue is due.
    runTo(154);
    game_->spawnPlayer(0);
    ASSERT_NE(ship(0), nullptr);
    EXPECT_EQ(ship(0)->getPosition(), died);
    const int made = hooks_.shipsMade_;
    // With a ship in play the call does nothing; the count of ships made shows that none was made
    // and thrown away.
    game_->spawnPlayer(0); // has one already
    EXPECT_EQ(hooks_.shipsMade_, made);
}

class SeveralPlayers : public GameTest {
protected:
    // Runs the fixture with two participants, which changes both the number of continues and the
    // way a dead ship returns.
    SeveralPlayers() : GameTest(2) {}
};

// With several players a ship comes back by itself: dead at 6, still missing at 125, back at 126.
// That costs one continue, and the continue hook is not called.
TEST_F(SeveralPlayers, ADeadPlayerReturnsAfter120StepsWhereItDied)
{
    start();
    EXPECT_EQ(game_->getPlayerRecords()[1].continues, 4);
    runTo(5);
    ship(1)->call("setPosition", boost::any(vesk::vector4(40, -30, 0, 1)));
    kill(ship(1)); // frame 6
    runTo(125);
    EXPECT_EQ(game_->getPlayer(1), nullptr);
    runTo(126);
    ASSERT_NE(game_->getPlayer(1), nullptr);
    EXPECT_EQ(ship(1)->getPosition(), vesk::vector4(40, -30, 0, 1));
    EXPECT_EQ(game_->getPlayerRecords()[1].continues, 3);
    EXPECT_TRUE(hooks_.continues_.empty());
    EXPECT_NE(game_->getPlayer(0), nullptr);
}

// Each player has four continues, so the fifth death is final. Player 0 falling for good must not
// end the game while player 1 still has a ship.
TEST_F(SeveralPlayers, WhenEveryShipIsGoneForGoodTheLastToFallEndsTheGame)
{
    start();
    int frame = 0;
    // Player 0 uses up its four continues and falls for good at frame 5 × 121.
    for (int death = 0; death < 5; ++death) {
        ASSERT_NE(ship(0), nullptr) << death;
        kill(ship(0));
        // A kill after frame f is carried out in f + 1 and the ship is back 120 steps later, so
        // one round takes 121 steps.
        runTo(frame += 121);
    }
    EXPECT_EQ(game_->getPlayerRecords()[0].continues, 0);
    EXPECT_EQ(game_->getPlayer(0), nullptr);
    for (int death = 0; death < 5; ++death) {
        ASSERT_NE(ship(1), nullptr) << death;
        kill(ship(1));
        runTo(frame += 121);
    }
    // The last round began at frame - 121 and the ship died one step later: 1210 - 121 + 1 = 1090.
    const int lastDeath = frame - 121 + 1;
    runTo(lastDeath + 400);
    // Game over comes 150 steps after the last death and the end of input after 360, the same
    // distances as for a single player: 1240 and 1450.
    EXPECT_EQ(hooks_.gameOvers_, std::vector<int>{lastDeath + 150});
    EXPECT_EQ(input_->endFrames_, std::vector<int>{lastDeath + 360});
    EXPECT_TRUE(hooks_.continues_.empty());
}

// Several ships share the span from 120 down to -120 evenly, so four of them stand 80 apart; a
// single ship starts at 0.
TEST(GamePlacement, ShipsStartSpreadOverY)
{
    const struct {
        int players;
        std::vector<float> y;
    } cases[] = {{1, {0}}, {2, {120, -120}}, {3, {120, 0, -120}}, {4, {120, 40, -40, -120}}};
    for (const auto& c : cases) {
        // Declared before the game and therefore destroyed after it, so the game can still reach
        // its server while it is torn down.
        vesk::Ref<MessageServer> server(new MessageServer);
        Services::setMessageServer(server.get());
        Services::setInputClient(std::make_shared<ScriptedInput>(c.players, nullptr));
        RecordingHooks hooks;
        Game game(GameSettings(), &hooks);
        ASSERT_EQ(game.getPlayerCount(), c.players);
        for (int i = 0; i < c.players; ++i) {
            EXPECT_EQ(game.getPlayer(i)->getPosition(), vesk::vector4(0, c.y[i], 0, 1)) << c.players;
            EXPECT_EQ(game.getPlayerRecords()[i].continues, c.players > 1 ? 4 : 2);
        }
    }
    // The last server of the loop is gone by now, so the services must not go on pointing at it.
    Services::clear();
}

// Both hits fall in frame 10, so the combo ends at 10 + 480 = 490: it still stands at 489 and is 0
// at 490. The maximum and the frame of the last hit survive the lapse.
TEST_F(GameTest, ComboLapses480StepsAfterTheLastHit)
{
    start();
    runTo(10);
    game_->addCombo(3);
    game_->addCombo(2);
    EXPECT_EQ(game_->getCombo(), 5);
    EXPECT_EQ(game_->getComboEnd(), 490);
    EXPECT_EQ(game_->getComboText(), "5 hit");
    EXPECT_FLOAT_EQ(game_->getComboBarLength(), 50);
    runTo(340);
    EXPECT_FLOAT_EQ(game_->getComboAlpha(), 1);
    // The text fades over the last 150 steps: at 340 all 150 remain and alpha is 1, at 415 there
    // are 75 left, which gives 0.5.
    runTo(415);
    EXPECT_FLOAT_EQ(game_->getComboAlpha(), 0.5f);
    runTo(489);
    EXPECT_EQ(game_->getCombo(), 5);
    runTo(490);
    EXPECT_EQ(game_->getCombo(), 0);
    EXPECT_EQ(game_->getMaxCombo(), 5);
    EXPECT_EQ(game_->getLastHitFrame(), 10);
}

TEST_F(GameTest, ScoreGrowsWithTheComboUnlessLocked)
{
    start();
    game_->addScore(100);
    EXPECT_FLOAT_EQ(game_->getScore(), 100);
    game_->addCombo(2500);
    game_->addScore(100);
    // With a combo of 2500 the second 100 points count one and a half times: 100 + 150 = 250.
    EXPECT_FLOAT_EQ(game_->getScore(), 250);
    EXPECT_FLOAT_EQ(game_->getStageScore(), 250);
    EXPECT_EQ(game_->getScoreText(), "000250");
    // The lock stops the combo as well as the score, so neither of the next two calls changes
    // anything.
    game_->setScoreLocked(true);
    game_->addScore(100);
    game_->addCombo(1);
    EXPECT_FLOAT_EQ(game_->getScore(), 250);
    EXPECT_EQ(game_->getCombo(), 2500);
}

// Drawing goes by rising priority and then by rising id; a negative priority keeps an object out
// of the list without stopping its updates.
TEST_F(GameTest, NegativeDrawPrioritiesAreUpdatedButNeverDrawn)
{
    struct Drawn : Thing {
        Drawn(float priority, std::vector<unsigned>* drawn) : priority_(priority), drawn_(drawn)
        {
            getGame().registerObject(this);
        }
        float getDrawPriority() override { return priority_; }
        void onUpdate(UpdateMessage*) override { ++updates_; }
        void draw() override { drawn_->push_back(getId()); }
        float priority_;
        std::vector<unsigned>* drawn_;
        int updates_ = 0;
    };
    start();
    // Takes the ship out, so that the list holds only the objects made here.
    kill(game_->getPlayer(0));
    std::vector<unsigned> drawn;
    auto* a = new Drawn(5, &drawn);
    auto* hidden = new Drawn(-1, &drawn);
    auto* b = new Drawn(0, &drawn);
    auto* c = new Drawn(5, &drawn);
    auto* d = new Drawn(1, &drawn);
    game_->update();
    // Made after the step, so not in its list: drawn from the next step on.
    auto* late = new Drawn(0, &drawn);
    game_->draw();
    // Priorities 0, 1, 5, 5: b, d, then a before c, because a was made first and has the lower id.
    EXPECT_EQ(drawn, (std::vector<unsigned>{b->getId(), d->getId(), a->getId(), c->getId()}));
    EXPECT_EQ(hidden->updates_, 1);
    EXPECT_EQ(game_->getDrawList().size(), 4u);
    game_->update();
    drawn.clear();
    game_->draw();
    EXPECT_EQ(drawn, (std::vector<unsigned>{b->getId(), late->getId(), d->getId(), a->getId(), c->getId()}));
}

// The generator belongs to the steps. If drawing took numbers from it, the course of a game would
// depend on how often it was drawn.
TEST_F(GameTest, DrawingMustNotDrawFromTheGamesGenerator)
{
    struct Careless : Thing {
        Careless() { getGame().registerObject(this); }
        void draw() override { getGame().random(); }
    };
    start();
    new Careless;
    // The object enters the draw list only through a step; without this its draw() would not be
    // called.
    game_->update();
    // The death is expected only in debug builds; with NDEBUG the statement is simply run.
    EXPECT_DEBUG_DEATH(game_->draw(), "generator");
}

// The ship is put at x = 300, outside each range set below, so the clamping always shows in x.
TEST_F(GameTest, CameraFollowsTheShipsInsideItsRange)
{
    start();
    ship(0)->call("setPosition", boost::any(vesk::vector4(300, 50, 0, 1)));
    runTo(20);
    // The range starts as the point (0, 0): the camera stays put.
    EXPECT_EQ(game_->getCamera()->getPosition(), vesk::vector4(0, 0, 500, 1));

    // The upper corner is passed first, the lower one second.
    game_->setCameraRange(vesk::vector4(200, 100, 0, 0), vesk::vector4(-200, -100, 0, 0));
    game_->update();
    // 2.5 % of the way to (200, 50), the clamped ship position; the target moves alike.
    EXPECT_FLOAT_EQ(game_->getCamera()->getPosition().x, 5);
    EXPECT_FLOAT_EQ(game_->getCamera()->getPosition().y, 1.25f);
    EXPECT_FLOAT_EQ(game_->getCamera()->getTarget().x, 5);
    EXPECT_FLOAT_EQ(game_->getCamera()->getTarget().y, 1.25f);
    EXPECT_EQ(game_->getCamera()->getPosition().z, 500);
    runTo(2000);
    // Each step leaves 97.5 % of the remaining distance, so after some 2000 steps the rest is far
    // below the tolerance.
    EXPECT_NEAR(game_->getCamera()->getPosition().x, 200, 0.01);
    EXPECT_NEAR(game_->getCamera()->getPosition().y, 50, 0.01);

    // A range whose minimum lies above its maximum: the upper bound wins.
    game_->setCameraRange(vesk::vector4(-50, 0, 0, 0), vesk::vector4(100, 0, 0, 0));
    // The ship is still at x = 300. Its x ends at the upper bound of -50 although the lower bound
    // is 100, and y is held at 0 from both sides.
    runTo(6000);
    EXPECT_NEAR(game_->getCamera()->getPosition().x, -50, 0.01);
    EXPECT_NEAR(game_->getCamera()->getPosition().y, 0, 0.01);
}

// The range is wide enough not to clamp, so the target is the plain mean: (100 + 300) / 2 = 200
// and (40 + 0) / 2 = 20.
TEST_F(SeveralPlayers, CameraAimsAtTheMeanOfTheShips)
{
    start();
    game_->setCameraRange(vesk::vector4(1000, 1000, 0, 0), vesk::vector4(-1000, -1000, 0, 0));
    ship(0)->call("setPosition", boost::any(vesk::vector4(100, 40, 0, 1)));
    ship(1)->call("setPosition", boost::any(vesk::vector4(300, 0, 0, 1)));
    runTo(3000);
    EXPECT_NEAR(game_->getCamera()->getPosition().x, 200, 0.01);
    EXPECT_NEAR(game_->getCamera()->getPosition().y, 20, 0.01);
}

TEST(FastForward, FirstHeldControlWins)
{
    const struct {
        // The nine flags come in threes: pointer, pad, key. In the first two groups they give 8, 4
        // and 2 steps in that order.
        FastForwardControls held;
        int steps;
    } cases[] = {
        {{}, 1},
        {{true, false, false, false, false, false, false, false, false}, 8},
        {{false, true, false, false, false, false, false, false, false}, 4},
        {{false, false, true, false, false, false, false, false, false}, 2},
        {{false, false, false, true, false, false, false, false, false}, 8},
        {{false, false, false, false, false, true, false, false, false}, 2},
        {{false, false, false, false, false, false, false, true, false}, 4},
        {{false, false, false, false, false, false, false, false, true}, 2},
        // Pointer before pad before key, whatever each gives.
        {{false, false, true, true, false, false, true, false, false}, 2},
        {{false, false, false, false, true, false, true, false, false}, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fastForwardSteps(c.held), c.steps);
}

// Takes the place of the real reader, so that a replay sees the control for 8 steps per update
// held all the time.
FastForwardControls middleHeld()
{
    FastForwardControls held;
    held.pointerMiddle = true;
    return held;
}

// A record of `length` words for one participant, made current.
std::shared_ptr<ScriptedReplay> playRecord(std::vector<std::uint16_t> words)
{
    vesk::Ref<InputStream> stream(new InputStream);
    for (std::uint16_t w : words)
        stream->append(w);
    // Has to be installed before start(), so that the game is made with the replay as its input
    // client.
    auto replay = std::make_shared<ScriptedReplay>(std::vector<InputClientReplay::Participant>{{"rec", stream}});
    Services::setInputClient(replay);
    return replay;
}

TEST_F(GameTest, AReplayFastForwardsAndEndsWithItsRecord)
{
    Game::setControlsReader(middleHeld);
    auto replay = playRecord(std::vector<std::uint16_t>(20, 0));
    start();
    game_->update();
    EXPECT_EQ(game_->getFrame(), 8);
    // Both the 8 frames played and the 20 recorded are less than a second at 60 frames a second.
    EXPECT_EQ(game_->getReplayTimeText(replay->getRecordLength()), "0:00 / 0:00");
    runTo(24);
    // The step that found the frame counter at the record's length.
    EXPECT_EQ(replay->endFrames_, std::vector<int>{20});
    // 3720 frames are 62 seconds and 7384 are 123 full ones, hence 1:02 of 2:03. The target is a
    // multiple of 8, as each update runs eight steps.
    runTo(3720);
    EXPECT_EQ(game_->getReplayTimeText(7384), "1:02 / 2:03");
    // Past its length (the fade after the end) the position stays at the length.
    EXPECT_EQ(game_->getReplayTimeText(3600), "1:00 / 1:00");

    // A live game ignores the controls.
    game_.reset();
    useInput(std::make_shared<ScriptedInput>(1, nullptr));
    start();
    game_->update();
    // The reader still reports the middle button as held, yet a single step is run.
    EXPECT_EQ(game_->getFrame(), 1);
}

// The record holds one word while an arrow key is held throughout; nothing of that key may reach
// the stream or the ship.
TEST_F(GameTest, AReplayIgnoresLocalInput)
{
    auto replay = playRecord({8});
    FakeInputDevices devices;
    devices.press(273); // up
    start();
    runTo(3);
    // Steps past the end of the record get empty words, so the ship moves one unit to the right
    // and then stays.
    EXPECT_EQ(replay->getSession(0)->getStream()->getWords(), (std::vector<std::uint16_t>{8, 0, 0}));
    EXPECT_EQ(ship(0)->getPosition(), vesk::vector4(1, 0, 0, 1));
}

// Controls are added one after another and stay held, so each result also shows which device wins
// over those pressed before.
TEST(FastForward, ReadsTheConfiguredControlsOfTheDevices)
{
    FakeInputDevices devices;
    EXPECT_EQ(fastForwardSteps(readFastForwardControls()), 1);
    devices.config.setKey(1, 'q');
    devices.press('x'); // the default "key1", rebound
    EXPECT_EQ(fastForwardSteps(readFastForwardControls()), 1);
    devices.press('q');
    EXPECT_EQ(fastForwardSteps(readFastForwardControls()), 4);
    devices.joystick.open = true;
    devices.joystick.buttons[0] = true; // "pad0"
    // The key is still down and alone would give 4; the pad comes first, and its button gives 2.
    EXPECT_EQ(fastForwardSteps(readFastForwardControls()), 2);
    devices.mouse.middle = true;
    EXPECT_EQ(fastForwardSteps(readFastForwardControls()), 8);
    // The pad button pressed above has to go on working beside a setting that matches no button.
    devices.config.setPad(3, 99); // outside the pad table: never held
    devices.mouse.middle = false;
    EXPECT_EQ(fastForwardSteps(readFastForwardControls()), 2);
}

TEST_F(GameTest, ThePointerTurnsTheShipTowardItOnTheScreen)
{
    struct Aiming : RecordingHooks {
        bool getShipAim(Game&, IPlayer*, float& x, float& y) override
        {
            // The hook gives the same aim in each step, so it is the game that has to keep track
            // of the turns already made; otherwise the turning would never stop.
            x = 1;
            y = 0;
            return true;
        }
    } aiming;
    FakeInputDevices devices;
    // Built directly because the game needs the local hooks instead of the fixture's. For the same
    // reason it is reset before they go out of scope.
    game_ = std::make_unique<Game>(GameSettings(), &aiming);
    game_->update();
    // The ship sits at the centre of the screen, aiming right; the pointer goes straight up
    // from it: a quarter turn counter-clockwise, 15 turns of 6°.
    devices.pointer = sgui::Point(320, 100);
    runTo(20);
    const std::vector<std::uint16_t>& words = input_->streams_[0]->getWords();
    ASSERT_GE(words.size(), 20u);
    // Word 0 was taken before the pointer moved. The 15 turns fill words 1 to 15, and from word 16
    // on the ship is on target.
    EXPECT_EQ(words[0], 0);
    for (int i = 1; i <= 15; ++i)
        EXPECT_EQ(words[i], 0x100) << i;
    EXPECT_EQ(words[16], 0);
    game_.reset();
}

class StageClear : public GameTest {
protected:
    // flags_ builds its path from dir_, so dir_ has to stay declared before it.
    StageClear() : flags_(dir_ / "flag") { Services::setClearFlag(&flags_); }
    vesk::test::TempDir dir_;
    ClearFlag flags_;
};

TEST_F(StageClear, ASingleStageEndsTheGame)
{
    GameSettings s;
    s.stage = 3;
    s.mode = 2;
    start(s);
    game_->addCombo(4);
    game_->addScore(10);
    game_->setBossTime(42);
    // Has to come before clearStage(), which sets the stage score and the maximum combo back to 0.
    game_->showStageResult();
    ASSERT_EQ(hooks_.results_.size(), 1u);
    EXPECT_EQ(hooks_.results_[0][0], 42);
    EXPECT_EQ(hooks_.results_[0][1], 4);
    setScrollVelocity(vesk::vector4(3, 0, 0, 0));
    game_->clearStage();
    // Flags are kept per mode with one bit for each stage, counted from 0: stage 3 sets bit 2 in
    // the flags of mode 2.
    EXPECT_EQ(flags_.get(2), 1 << 2);
    EXPECT_EQ(input_->endFrames_, std::vector<int>{0});
    EXPECT_EQ(game_->getStageScore(), 0);
    EXPECT_EQ(game_->getMaxCombo(), 0);
    EXPECT_EQ(getScrollVelocity(), vesk::vector4(-0.5f, 0, 0, 0));
    // Only the stage made at the start was recorded: a game begun at a chosen stage does not go on
    // to the next.
    EXPECT_EQ(hooks_.stages_.size(), 1u);
}

// Without a chosen stage each clear leads to the next one, and the fifth leads to the ending
// instead of a sixth stage. The input is not ended by it.
TEST_F(StageClear, AllStagesRunOnIntoTheEnding)
{
    start();
    for (int stage = 1; stage <= 5; ++stage) {
        EXPECT_EQ(game_->getStage(), stage);
        game_->clearStage();
    }
    // Five stages cleared set bits 0 to 4, which is 0x1F.
    EXPECT_EQ(flags_.get(1), 0x1F);
    EXPECT_EQ(hooks_.stages_.size(), 5u);
    EXPECT_EQ(hooks_.stages_.back().second, 5);
    EXPECT_EQ(hooks_.endings_.size(), 1u);
    EXPECT_TRUE(input_->endFrames_.empty());
}

TEST_F(StageClear, AReplayLeavesTheFlagsAndWritesNoRecord)
{
    GameSettings s;
    // Setting the path is enough to make the game count as a replay here.
    s.replayPath = "record/1.dat";
    start(s);
    game_->clearStage();
    game_->writeRecord();
    EXPECT_EQ(flags_.get(1), 0);
    EXPECT_EQ(hooks_.records_, 0);
    game_.reset();
    start();
    game_->writeRecord();
    EXPECT_EQ(hooks_.records_, 1);
}

// Counts kills and deletions separately, since a killed object stays allocated until a later step
// or finish() deletes it.
TEST_F(GameTest, FinishKillsAndDeletesEveryObject)
{
    struct Counted : Thing {
        Counted(int* kills, int* alive) : kills_(kills), alive_(alive)
        {
            ++*alive_;
            getGame().registerObject(this);
        }
        ~Counted() override { --*alive_; }
        void onKill(KillMessage* m) override
        {
            ++*kills_;
            Thing::onKill(m);
        }
        int* kills_;
        int* alive_;
    };
    int kills = 0, alive = 0;
    config_->setThread(4);
    start();
    for (int i = 0; i < 5; ++i)
        new Counted(&kills, &alive);
    auto* early = new Counted(&kills, &alive);
    kill(early);
    game_->update();
    EXPECT_EQ(kills, 1);
    // The object killed in this step is still there, so all six are alive although one has been
    // killed.
    EXPECT_EQ(alive, 6);
    const int live = Object::getLiveCount();
    game_->finish();
    // Only the five others are killed by finish(); the one already dead is deleted without a
    // second kill.
    EXPECT_EQ(kills, 6);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(Object::getLiveCount(), live - 7); // and the ship
    EXPECT_TRUE(game_->getObjects().empty());
    EXPECT_EQ(game_->getPlayer(0), nullptr);
    // A finished game no longer steps, so the frame counter stays at 1.
    game_->update();
    EXPECT_EQ(game_->getFrame(), 1);
}

// The threads are still testing when the game ends; none may be destroyed under the others.
TEST_F(GameTest, FinishWaitsForTheCollisionThreadsAtWork)
{
    // Gives seven collision threads, which have to be stopped together.
    config_->setThread(8);
    start();
    // The balls stand one unit apart in a grid of 30 by 20 with a radius of 12, so each overlaps
    // many others and the threads have plenty to test when finish() is called right after the
    // step.
    for (int i = 0; i < 600; ++i)
        game_->registerObject(new Ball(vesk::vector4(static_cast<float>(i % 30), static_cast<float>(i / 30), 0, 1), 12));
    game_->update();
    game_->finish();
    EXPECT_TRUE(game_->getObjects().empty());
}

} // namespace
} // namespace trenzel
