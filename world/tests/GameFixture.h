#pragma once
// A game with scripted participants, recording hooks and a stand-in ship, for the game's tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "config/Config.h"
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
    TestShip(int index, vesk::Ref<IPlayerInput> input, Log* log) : index_(index), input_(input), log_(log)
    {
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
        const std::uint16_t w = input_ ? input_->getWord() : 0;
        position_.y += (w & 1) ? 1.0f : (w & 2) ? -1.0f : 0.0f;
        position_.x += (w & 8) ? 1.0f : (w & 4) ? -1.0f : 0.0f;
        if (log_)
            log_->push_back("ship " + std::to_string(index_) + " word " + std::to_string(w));
    }

    int index_;
    vesk::Ref<IPlayerInput> input_;
    Log* log_;
    vesk::vector4 position_{0, 0, 0, 1};
    vesk::matrix44 matrix_;
};

// A stream that logs its advances.
class LoggedStream : public WordStream {
public:
    explicit LoggedStream(Log* log) : log_(log) {}
    void next() override
    {
        WordStream::next();
        if (log_)
            log_->push_back("next");
    }
    Log* log_;
};

class ScriptedInput : public IGameInput {
public:
    ScriptedInput(int participants, Log* log) : log_(log)
    {
        for (int i = 0; i < participants; ++i)
            streams_.push_back(new LoggedStream(log));
    }
    int getParticipantCount() override { return static_cast<int>(streams_.size()); }
    Participant getParticipant(int i) override
    {
        return Participant{i, "player" + std::to_string(i), streams_[static_cast<std::size_t>(i)]};
    }
    int getPlayerIndex() override { return 0; }
    int getDelay() override { return 0; }
    void sendInput(int player, std::uint16_t word) override
    {
        if (log_)
            log_->push_back("input " + std::to_string(word));
        // Local play: the word joins this machine's stream at once (replays ignore it).
        if (!replay_)
            streams_[static_cast<std::size_t>(player)]->append(word);
    }
    void sendEnd(int) override
    {
        endFrames_.push_back(getGame().getFrame());
        if (log_)
            log_->push_back("end");
    }
    void sync() override
    {
        if (log_)
            log_->push_back("sync");
        if (pauseInSync_)
            static_cast<Game&>(getGame()).setPaused(true);
    }
    bool isReplay() override { return replay_; }
    int getRecordLength() override { return recordLength_; }

    std::vector<vesk::Ref<LoggedStream>> streams_;
    Log* log_;
    bool replay_ = false;
    int recordLength_ = 0;
    bool pauseInSync_ = false;
    std::vector<int> endFrames_;
};

class Sampler : public IInputSampler {
public:
    explicit Sampler(Log* log) : log_(log) {}
    std::uint16_t sample() override
    {
        if (log_)
            log_->push_back("sample");
        return word_;
    }
    Log* log_;
    std::uint16_t word_ = 0;
};

// Makes the ships, counts what the game opens and at which frame.
class RecordingHooks : public GameHooks {
public:
    IPlayer* createShip(Game&, int index, const std::string&, const vesk::Ref<IPlayerInput>& input) override
    {
        ++shipsMade_;
        return new TestShip(index, input, log_);
    }
    vesk::Ref<IInputSampler> createInputSender(Game&) override { return sampler_; }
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
        results_.push_back({static_cast<float>(bossTime), static_cast<float>(maxCombo), stageScore});
    }
    void writeRecord(Game&) override { ++records_; }

    Log* log_ = nullptr;
    vesk::Ref<Sampler> sampler_;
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
        config_->setThread(1);
        Services::setConfig(config_.get());
        input_ = new ScriptedInput(participants, nullptr);
        Services::setInputClient(input_.get());
        hooks_.sampler_ = new Sampler(nullptr);
    }
    ~GameTest() override
    {
        game_.reset();
        Services::clear();
        Game::setControlsReader(nullptr);
    }

    Game& start(GameSettings settings = GameSettings())
    {
        game_ = std::make_unique<Game>(settings, &hooks_);
        return *game_;
    }
    // Steps until the frame counter reaches `frame`.
    void runTo(int frame)
    {
        while (game_->getFrame() < frame)
            game_->update();
    }
    TestShip* ship(int i) { return static_cast<TestShip*>(game_->getPlayer(i)); }
    void kill(GameObject* o) { getMessageServer()->sendKill(nullptr, o); }

    vesk::Ref<MessageServer> server_;
    std::unique_ptr<Config> config_;
    vesk::Ref<ScriptedInput> input_;
    RecordingHooks hooks_;
    std::unique_ptr<Game> game_;
};

} // namespace trenzel::test
