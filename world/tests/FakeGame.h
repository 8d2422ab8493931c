#pragma once
// A world with a stand-in game around it, for tests of the attribute templates: registration goes
// to the world, random() draws from a seeded generator and counts the draws, and the frame and
// billboard are whatever the test sets. No GL.

#include <gtest/gtest.h>

#include <memory>

#include "vesk/Object.h"
#include "vesk/Random.h"
#include "vesk/matrix44.h"
#include "world/IGame.h"
#include "world/MessageServer.h"
#include "world/World.h"

namespace trenzel::test {

class FakeGame : public IGame {
public:
    explicit FakeGame(int seed = 7) : random_(seed) { setCurrentGame(this); }
    ~FakeGame() override { setCurrentGame(nullptr); }

    void registerObject(GameObject* object) override { World::current()->registerObject(object); }
    float random() override
    {
        ++draws_;
        return static_cast<float>(random_.nextReal());
    }
    int getFrame() override { return frame_; }
    vesk::matrix44 getBillboard() override { return billboard_; }

    int draws_ = 0;
    int frame_ = 0;
    vesk::matrix44 billboard_;

private:
    vesk::Random random_;
};

class GameTest : public ::testing::Test {
protected:
    GameTest() : server_(new MessageServer)
    {
        setMessageServer(server_.get());
        resetWorld();
        world_ = std::make_unique<World>();
        game_ = std::make_unique<FakeGame>();
    }
    ~GameTest() override
    {
        world_.reset();
        game_.reset();
        resetWorld();
        setMessageServer(nullptr);
    }

    // One step; the game's frame counts along.
    void step(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            ++game_->frame_;
            world_->step();
        }
    }
    bool alive(unsigned id) const { return world_->findObject(id) != nullptr; }

    vesk::Ref<MessageServer> server_;
    std::unique_ptr<World> world_;
    std::unique_ptr<FakeGame> game_;
};

} // namespace trenzel::test
