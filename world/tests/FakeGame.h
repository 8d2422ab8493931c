/*
 * Runs the attribute templates against a real World and MessageServer without a full game.
 * FakeGame makes itself the current game and passes registration and lookups to World::current(),
 * so a World must exist before an object is registered. GameTest builds these parts in the needed
 * order, takes them down again for the next test, and keeps the frame counter in line with the
 * world's steps.
 */
#pragma once
// A world with a stand-in game around it, for tests of the attribute templates: registration goes
// to the world, random() draws from a seeded generator and counts the draws, and the frame and
// billboard are whatever the test sets. No GL.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "vesk/Object.h"
#include "vesk/Random.h"
#include "vesk/matrix44.h"
#include "world/IGame.h"
#include "world/MessageServer.h"
#include "world/World.h"

namespace trenzel::test {

class FakeGame : public IGame {
public:
    // The fixed default seed gives the same random sequence in each run, so a test can rely on
    // drawn values.
    explicit FakeGame(int seed = 7) : random_(seed) { setCurrentGame(this); }
    ~FakeGame() override { setCurrentGame(nullptr); }

    // What the templates use.
    void registerObject(GameObject* object) override { World::current()->registerObject(object); }
    float random() override
    {
        // Counts before drawing, so a test can compare draws_ around a call and see how many
        // numbers the call used.
        ++draws_;
        return static_cast<float>(random_.nextReal());
    }
    int getFrame() override { return frame_; }
    vesk::matrix44 getBillboard() override { return billboard_; }

    // The rest: the world's where it has them, else nothing.
    void update() override {}
    void draw() override {}
    void finish() override { World::current()->finish(); }
    void setPaused(bool) override {}
    bool isPaused() override { return false; }
    void pushCollideMessage(CollideMessage* message) override { World::current()->pushCollideMessage(message); }
    GameObject* findObject(unsigned id) override { return World::current()->findObject(id); }
    const std::vector<GameObject*>& getSolidsNear(const vesk::vector4& center, float radius, unsigned id) override
    {
        return World::current()->getSolidsNear(center, radius, id);
    }
    const std::vector<GameObject*>& getSolidsNear(const vesk::Box& box, unsigned id) override
    {
        return World::current()->getSolidsNear(box, id);
    }
    const std::map<unsigned, GameObject*>& getObjects() override { return World::current()->getObjects(); }
    int getPlayerCount() override { return 0; }
    IPlayer* getPlayer(int) override { return nullptr; }
    vesk::vector4 getPlayerPosition(int) override { return vesk::vector4(0, 0, 0, 1); }
    void spawnPlayer(int) override {}
    int getThreadCount() override { return World::current()->getThreadCount(); }
    CollisionThread* getThread(int i) override { return World::current()->getThread(i); }
    FrameBuffer* getFrontCopy() override { return nullptr; }
    FrameBuffer* getBackCopy() override { return nullptr; }
    vesk::Light* getLight() override { return nullptr; }
    vesk::PerspectiveCamera* getCamera() override { return nullptr; }
    void setCameraRange(const vesk::vector4&, const vesk::vector4&) override {}
    int getMode() override { return 1; }
    bool isScoreLocked() override { return false; }
    void setScoreLocked(bool) override {}
    void setBossTime(int) override {}
    float getScore() override { return 0; }
    int getCombo() override { return 0; }
    void addScore(float) override {}
    void addCombo(int) override {}
    void showStageResult() override {}
    void clearStage() override {}
    int getLocalPlayerIndex() override { return 0; }
    void writeRecord() override {}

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
        // The server and a reset world state come first, then the World, then the game that
        // forwards to it. The reset keeps state of an earlier test out of this one.
        setMessageServer(server_.get());
        resetWorld();
        world_ = std::make_unique<World>();
        game_ = std::make_unique<FakeGame>();
    }
    ~GameTest() override
    {
        // The world goes while the game and the message server are still set, so code that runs as
        // its objects are destroyed can still reach both. The second reset leaves nothing for the
        // next test, and the server pointer is cleared before server_ itself is released.
        world_.reset();
        game_.reset();
        resetWorld();
        setMessageServer(nullptr);
    }

    // One step; the game's frame counts along.
    void step(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            // Counted before the world steps, so handlers in the first step read frame 1, not 0.
            ++game_->frame_;
            world_->step();
        }
    }
    // Looks up by id and not by pointer, so a test can ask about an object that has already been
    // deleted.
    bool alive(unsigned id) const { return world_->findObject(id) != nullptr; }

    vesk::Ref<MessageServer> server_;
    std::unique_ptr<World> world_;
    std::unique_ptr<FakeGame> game_;
};

} // namespace trenzel::test
