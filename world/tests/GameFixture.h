/*
 * Lets a test drive a real Game step by step and see what it does. ScriptedInput stands in for the
 * network and gives each participant a stream, RecordingHooks makes a TestShip for each and notes
 * the screens and stages the game opens, and those given a Log write to it in the order things
 * happen. A test first changes the configuration, input client or hooks it needs, then calls
 * start(), and then steps with runTo() or update().
 */
#pragma once
// A game with scripted participants, recording hooks and a stand-in ship, for the game's tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "config/Config.h"
#include "input/IInputClient.h"
#include "input/InputClientReplay.h"
#include "input/InputMessage.h"
#include "input/InputStream.h"
#include "vesk/matrix44.h"
#include "vesk/vector4.h"
#include "world/Game.h"
#include "world/GameHooks.h"
#include "world/Kinds.h"
#include "world/Message.h"
#include "world/MessageServer.h"
#include "world/Services.h"

namespace trenzel::test {

using Log = std::vector<std::string>;

// Answers "setPosition" and moves by its participant's arrows, one unit per step.
class TestShip : public IPlayer {
public:
    TestShip(int index, vesk::Ref<IInput> input, Log* log) : index_(index), input_(input), log_(log)
    {
        // The ship registers itself, so whoever creates it must have a current game and must not
        // register it again.
        getGame().registerObject(this);
    }
    const vesk::vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override { return matrix_; }
    vesk::ICollisionModel* getCollisionModel() override { return nullptr; }
    float getVolume() override { return 1; }
    bool call(const std::string& name, const boost::any& argument) override
    {
        if (name == "setPosition") {
            position_ = boost::any_cast<vesk::vector4>(argument);
            return true;
        }
        return IPlayer::call(name, argument);
    }
    void onUpdate(UpdateMessage* m) override
    {
        IPlayer::onUpdate(m);
        // Up wins over down and right over left when both are held. Word 5, up and left, moves the
        // ship by +1 in y and -1 in x.
        position_.y += input_->up() ? 1.0f : input_->down() ? -1.0f : 0.0f;
        position_.x += input_->right() ? 1.0f : input_->left() ? -1.0f : 0.0f;
        if (log_) {
            const auto* stream = dynamic_cast<BaseInput*>(input_.get());
            // The word is logged as -1 when the input is not a BaseInput and so has no current
            // word.
            log_->push_back("ship " + std::to_string(index_) + " word " +
                            std::to_string(stream ? stream->getCurrentWord() : -1));
        }
    }

    int index_;
    vesk::Ref<IInput> input_;
    Log* log_;
    vesk::vector4 position_{0, 0, 0, 1};
    vesk::matrix44 matrix_;
};

// A stream that logs its advances.
class LoggedStream : public InputStream {
public:
    explicit LoggedStream(Log* log) : log_(log) {}
    void next() override
    {
        InputStream::next();
        // Logged after the base has advanced; a null log keeps the stream silent.
        if (log_)
            log_->push_back("next");
    }
    Log* log_;
};

// Local play for any number of participants: "input" joins the participant's stream at once.
// Logs what the game sends and when.
class ScriptedInput : public IInputClient {
public:
    ScriptedInput(int participants, Log* log) : log_(log)
    {
        for (int i = 0; i < participants; ++i) {
            // The same stream goes to streams_ and to the session, so a word appended here is the
            // one the game reads from the session.
            vesk::Ref<LoggedStream> stream(new LoggedStream(log));
            streams_.push_back(stream);
            sessions_.push_back(new Session(i, "player" + std::to_string(i), stream));
        }
    }
    int getSessionCount() override { return static_cast<int>(sessions_.size()); }
    int getPlayerIndex() override { return 0; }
    vesk::Ref<Session> getSession(int i) override { return sessions_.at(static_cast<std::size_t>(i)); }
    int getDelay() override { return 0; }
    void sendMessage(const InputMessage& m) override
    {
        if (m.kind == InputMessage::Input) {
            if (log_)
                log_->push_back("input " + std::to_string(m.inputWord()));
            // The word is in the stream as soon as it is sent, which is why getDelay() is 0. The
            // player index must be below the number of participants.
            streams_[static_cast<std::size_t>(m.playerIndex())]->append(m.inputWord());
        } else if (m.kind == InputMessage::End) {
            endFrames_.push_back(getGame().getFrame());
            if (log_)
                log_->push_back("end");
        }
    }
    void poll() override {}
    void sync() override
    {
        if (log_)
            log_->push_back("sync");
        // Pauses the game from inside its own step, between sending the input and advancing the
        // streams. The cast needs the current game to be a Game.
        if (pauseInSync_)
            static_cast<Game&>(getGame()).setPaused(true);
    }

    std::vector<vesk::Ref<LoggedStream>> streams_;
    std::vector<vesk::Ref<Session>> sessions_;
    Log* log_;
    bool pauseInSync_ = false;
    std::vector<int> endFrames_;
};

// A record being played; notes its end messages.
class ScriptedReplay : public InputClientReplay {
public:
    explicit ScriptedReplay(const std::vector<Participant>& participants) : InputClientReplay(participants) {}
    void sendMessage(const InputMessage& m) override
    {
        // Notes the frame and then passes the message on, so the replay behaves as it would
        // without the recording.
        if (m.kind == InputMessage::End)
            endFrames_.push_back(getGame().getFrame());
        InputClientReplay::sendMessage(m);
    }
    std::vector<int> endFrames_;
};

// Makes the ships, counts what the game opens and at which frame.
class RecordingHooks : public GameHooks {
public:
    IPlayer* createShip(Game&, int index, const std::string&, const vesk::Ref<IInput>& input) override
    {
        ++shipsMade_;
        // Ships take the log as it is at this moment, so a test must set log_ before start() to
        // have the first ships write to it.
        return new TestShip(index, input, log_);
    }
    void createStage(Game& game, int stage) override { stages_.push_back({game.getFrame(), stage}); }
    void openContinueScreen(Game& game) override
    {
        continues_.push_back(game.getFrame());
        if (log_)
            log_->push_back("continue screen");
    }
    void showGameOver(Game& game) override { gameOvers_.push_back(game.getFrame()); }
    void openEnding(Game& game) override { endings_.push_back(game.getFrame()); }
    void showStageResult(Game&, int bossTime, int maxCombo, float stageScore) override
    {
        // The two integers become floats so that one result fits in one row: boss time, highest
        // combo, stage score.
        results_.push_back({static_cast<float>(bossTime), static_cast<float>(maxCombo), stageScore});
    }
    void writeRecord(Game&) override { ++records_; }

    Log* log_ = nullptr;
    int shipsMade_ = 0;
    std::vector<std::pair<int, int>> stages_;
    std::vector<int> continues_;
    std::vector<int> gameOvers_;
    std::vector<int> endings_;
    std::vector<std::vector<float>> results_;
    int records_ = 0;
};

// A message server, a configuration, a scripted client with `participants` and the hooks; the
// game itself is made by the test with start().
class GameTest : public ::testing::Test {
protected:
    explicit GameTest(int participants = 1) : server_(new MessageServer), config_(new Config("no-config"))
    {
        Services::setMessageServer(server_.get());
        // A setting of 1 gives no collision threads, so tests run on one thread unless they ask
        // for more.
        config_->setThread(1);
        Services::setConfig(config_.get());
        useInput(std::make_shared<ScriptedInput>(participants, nullptr));
    }
    ~GameTest() override
    {
        // The game goes first, while the services it uses are still set. The controls reader is
        // static and would otherwise stay in force for the next test.
        game_.reset();
        Services::clear();
        Game::setControlsReader(nullptr);
    }

    void useInput(std::shared_ptr<ScriptedInput> input)
    {
        input_ = input;
        Services::setInputClient(input);
    }
    Game& start(GameSettings settings = GameSettings())
    {
        // The new Game is constructed before the old pointer is replaced, and a second Game throws
        // while one exists. A test that starts again must therefore call game_.reset() first.
        game_ = std::make_unique<Game>(settings, &hooks_);
        return *game_;
    }
    // Steps until the frame counter reaches `frame`.
    void runTo(int frame)
    {
        // A replay on fast-forward can pass the frame by some steps. A paused or finished game
        // does not count frames, so this would not return.
        while (game_->getFrame() < frame)
            game_->update();
    }
    // Null while the player has no ship. The cast holds as long as the hooks make TestShips.
    TestShip* ship(int i) { return static_cast<TestShip*>(game_->getPlayer(i)); }
    // Queues the message; the object dies in the walk of the next step, one frame later than the
    // current one.
    void kill(GameObject* o) { getMessageServer()->sendKill(nullptr, o); }

    vesk::Ref<MessageServer> server_;
    std::unique_ptr<Config> config_;
    std::shared_ptr<ScriptedInput> input_;
    RecordingHooks hooks_;
    std::unique_ptr<Game> game_;
};

} // namespace trenzel::test
