#pragma once
// A real game for the content tests: a message server, a configuration, scripted participants
// and ships that note the charge and invulnerability they are given. No stage: the tests build
// their own objects and step the game.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "config/Config.h"
#include "content/ContentEffects.h"
#include "content/StageBase.h"
#include "content/SpriteEffects.h"
#include "input/IInputClient.h"
#include "input/InputMessage.h"
#include "input/InputStream.h"
#include "input/tests/FakeInputClient.h"
#include "vesk/CollisionModel.h"
#include "vesk/matrix44.h"
#include "vesk/vector4.h"
#include "world/Game.h"
#include "world/GameHooks.h"
#include "world/Kinds.h"
#include "world/Message.h"
#include "world/MessageServer.h"
#include "world/Services.h"

namespace trenzel::test {

// Far off the field unless a test moves it; answers the calls enemies and debris make.
class ChargeShip : public IPlayer {
public:
    ChargeShip()
    {
        model_.setRadius(5);
        place(vesk::vector4(0, -1400, 0, 1));
        getGame().registerObject(this);
    }
    const vesk::vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override { return matrix_; }
    vesk::ICollisionModel* getCollisionModel() override { return &model_; }
    float getVolume() override { return 500; }
    bool call(const std::string& name, const boost::any& argument) override
    {
        if (name == "setPosition") {
            place(boost::any_cast<vesk::vector4>(argument));
            return true;
        }
        if (name == "addCharge") {
            charge_ += boost::any_cast<float>(argument);
            return true;
        }
        if (name == "setInvincible") {
            invincible_ = boost::any_cast<int>(argument);
            return true;
        }
        return IPlayer::call(name, argument);
    }
    void place(const vesk::vector4& p)
    {
        position_ = vesk::vector4(p.x, p.y, p.z, 1);
        matrix_ = vesk::translationMatrix(p.x, p.y, p.z);
        model_.setCenter(position_);
    }

    float charge_ = 0;
    int invincible_ = 0;
    vesk::vector4 position_;
    vesk::matrix44 matrix_;
    vesk::SimplePointCollisionModel model_;
};

// Participants whose sampled words join their streams.
class Participants : public FakeInputClient {
public:
    explicit Participants(int n) : FakeInputClient(n) {}
};

// The test ship and the game's real effects.
class ShipHooks : public GameHooks {
public:
    IPlayer* createShip(Game&, int, const std::string&, const vesk::Ref<IInput>&) override { return new ChargeShip; }
    EffectHooks& getEffects() override { return effects_; }
    ContentEffects effects_;
};

// The live sprites of T's drawer in the current game.
template <class T>
std::size_t liveSprites()
{
    SpriteBatch<T>* batch = SpriteBatch<T>::find();
    return batch ? batch->getSprites().size() : 0;
}

class ContentTest : public ::testing::Test {
protected:
    ContentTest() : server_(new MessageServer), config_(new Config("no-config"))
    {
        Services::setMessageServer(server_.get());
        config_->setThread(1);
        Services::setConfig(config_.get());
    }
    ~ContentTest() override
    {
        game_.reset();
        Services::clear();
    }

    // A game in the mode with the participants, whose ships wait far below the field.
    Game& start(int mode = 1, int participants = 1, int threads = 1, int seed = 5)
    {
        config_->setThread(threads);
        Services::setInputClient(std::make_shared<Participants>(participants));
        GameSettings settings;
        settings.mode = mode;
        settings.seed = seed;
        game_ = std::make_unique<Game>(settings, &hooks_);
        // Out of the way of what the tests build (the game put them at the origin).
        for (int i = 0; i < participants; ++i)
            ship(i)->place(vesk::vector4(-1000.0f + 100.0f * i, -1400, 0, 1));
        return *game_;
    }
    void step(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            game_->step();
    }
    // Steps until the object has left the game, at most `limit` times, and answers whether it
    // left destroyed; `taken` is how many steps that was. The object is read in the step it
    // left, since the game deletes it only in the next.
    bool destroyedWhenGone(GameObject* object, int limit, int& taken)
    {
        const unsigned id = object->getId();
        for (taken = 1; taken <= limit; ++taken) {
            game_->step();
            if (!game_->findObject(id))
                return object->isDestroyed();
        }
        return false;
    }
    // Steps n times and answers, object by object, whether it was destroyed by then. Each is
    // read only after a step it began in the game (one killed in a step is deleted in the
    // next), never once it has gone.
    std::vector<bool> destroyedWithin(int n, const std::vector<GameObject*>& objects)
    {
        std::vector<unsigned> ids;
        for (GameObject* o : objects)
            ids.push_back(o->getId());
        std::vector<bool> destroyed(objects.size(), false);
        for (int i = 0; i < n; ++i) {
            std::vector<bool> present(objects.size());
            for (std::size_t k = 0; k < objects.size(); ++k)
                present[k] = game_->findObject(ids[k]) == objects[k];
            game_->step();
            for (std::size_t k = 0; k < objects.size(); ++k)
                if (present[k] && objects[k]->isDestroyed())
                    destroyed[k] = true;
        }
        return destroyed;
    }
    // Steps until the scene is about to run the frame.
    void stepTo(SceneBase* scene, int frame)
    {
        while (scene->getFrame() < frame)
            step();
    }
    ChargeShip* ship(int i = 0) { return static_cast<ChargeShip*>(game_->getPlayer(i)); }
    IMessageServer& send() { return *getMessageServer(); }

    template <class T>
    int countOf()
    {
        int n = 0;
        for (const auto& e : game_->getObjects())
            if (dynamic_cast<T*>(e.second) && !e.second->isKilled())
                ++n;
        return n;
    }
    // The live objects of class T, in id order.
    template <class T>
    std::vector<T*> allOf()
    {
        std::vector<T*> found;
        for (const auto& e : game_->getObjects())
            if (T* t = dynamic_cast<T*>(e.second); t && !t->isKilled())
                found.push_back(t);
        return found;
    }
    // The ids of every object in the game.
    std::set<unsigned> ids()
    {
        std::set<unsigned> s;
        for (const auto& e : game_->getObjects())
            s.insert(e.first);
        return s;
    }
    // The objects of type T that the next step makes.
    template <class T>
    std::vector<T*> madeByNextStep()
    {
        const std::set<unsigned> before = ids();
        step();
        std::vector<T*> made;
        for (const auto& e : game_->getObjects())
            if (!before.count(e.first))
                if (auto* t = dynamic_cast<T*>(e.second))
                    made.push_back(t);
        return made;
    }
    template <class T>
    static std::size_t spritesOf()
    {
        return liveSprites<T>();
    }

    vesk::Ref<MessageServer> server_;
    std::unique_ptr<Config> config_;
    ShipHooks hooks_;
    std::unique_ptr<Game> game_;
};

} // namespace trenzel::test
