#pragma once
// A real game with the real ships, flown by words the test writes, a recording stand-in for the
// effects and a few stand-in solids: enemies, debris and ground.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "config/Config.h"
#include "input/tests/FakeInputClient.h"
#include "world/Breakable.h"
#include "player/PlayerHooks.h"
#include "world/EffectHooks.h"
#include "input/IInputClient.h"
#include "input/InputMessage.h"
#include "input/InputStream.h"
#include "player/Player.h"
#include "vesk/Box.h"
#include "vesk/vector4.h"
#include "world/Box.h"
#include "world/Game.h"
#include "world/GameHooks.h"
#include "world/HaveBoxCollision.h"
#include "world/HavePointCollision.h"
#include "world/HavePosition.h"
#include "world/Kinds.h"
#include "world/Message.h"
#include "world/MessageServer.h"
#include "world/Services.h"

namespace trenzel::test {

using vesk::vector4;

namespace word {
// One bit per key, so words combine with |: laser | ccw is 0x10 | 0x100 = 0x110.
constexpr std::uint16_t up = 0x1, down = 0x2, left = 0x4, right = 0x8;
constexpr std::uint16_t laser = 0x10, lock = 0x20, aim = 0x40, blast = 0x80, ccw = 0x100, cw = 0x200;
} // namespace word

// Participants whose words the test appends; the game's own sampled words are dropped.
class WordInput : public FakeInputClient {
public:
    WordInput(int participants, int localIndex) : FakeInputClient(participants, localIndex, Sampled::dropped, "pilot") {}
};

class RecordedFlash : public IEffect {
public:
    // Needs a running game, since the flash registers itself with it.
    RecordedFlash() { getGame().registerObject(this); }
    const vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override { return matrix_; }
    std::vector<float> raised_;
    vector4 position_{0, 0, 0, 1};
    vesk::matrix44 matrix_;
};

// Counts what the weapons and ships make.
class RecordingEffects : public EffectHooks {
public:
    void flash(const vector4&, float size) override { flashes_.push_back(size); }
    void blueParticle(const vector4&, const vector4&, float) override { ++particles_; }
    void blueRing(const vector4&) override { ++blueRings_; }
    void smallRedRing(const vector4&) override { ++redRings_; }
    void explosions(const vector4&, int n, float scale) override
    {
        // Counts add up, but only the last scale is kept: calls with (3, 1.0) and (2, 0.5) leave 5
        // and 0.5.
        explosions_ += n;
        explosionScale_ = scale;
    }
    void cubeExplosion(const vector4&) override { ++cubeExplosions_; }
    void bigImpact(const vector4&) override { ++bigImpacts_; }
    void directionalImpact(const vector4&, const vector4& d) override { impactDirections_.push_back(d); }
    GameObject* damageFlash(GameObject* ship) override
    {
        auto* f = new RecordedFlash;
        // Both lists grow together, so `flashes[i]` is the flash made for `flashShips_[i]`.
        flashShips_.push_back(ship);
        flashes.push_back(f);
        return f;
    }
    // The cast is unchecked: the flash must be one that `damageFlash` returned.
    void raiseDamageFlash(GameObject* flash, float k) override { static_cast<RecordedFlash*>(flash)->raised_.push_back(k); }
    void addToBlueBlur(GameObject*) override { ++blurred_; }

    std::vector<float> flashes_;
    int particles_ = 0, blueRings_ = 0, redRings_ = 0, explosions_ = 0, cubeExplosions_ = 0, bigImpacts_ = 0;
    int blurred_ = 0;
    float explosionScale_ = 0;
    std::vector<vector4> impactDirections_;
    std::vector<GameObject*> flashShips_;
    // Plain pointers that keep nothing alive; read them only while the game still holds the
    // flashes. `flashes_` above is separate and holds the sizes passed to `flash`.
    std::vector<RecordedFlash*> flashes;
};

// The real ships; the effects of the game's hooks are the base's (none) unless given.
class ShipHooks : public PlayerHooks {
public:
    EffectHooks& getEffects() override { return effects_ ? *effects_ : PlayerHooks::getEffects(); }
    EffectHooks* effects_ = nullptr;
};

// What a stand-in solid was sent.
struct Received {
    // For a Target, entry i of the three damage lists describes the same hit. Debris leaves
    // `damageSource` empty, and both Debris and Wall leave `accelFrom` empty.
    std::vector<float> damage;
    std::vector<GameObject*> damageFrom;
    std::vector<GameObject*> damageSource;
    std::vector<vector4> accel;
    std::vector<GameObject*> accelFrom;
    int collides = 0;
};

// An enemy body: a sphere that records what it is sent and breaks at 0 life.
class Target : public HavePointCollision<HavePosition<Breakable<IEnemy>>> {
public:
    explicit Target(const vector4& at, float radius = 10, float life = 1000)
    {
        setCollisionRadius(radius);
        setLife(life);
        setPosition(at);
        // Registered last, so the game first meets the body with its radius, life and position
        // set.
        getGame().registerObject(this);
    }
    void onDamage(DamageMessage* m) override
    {
        got_.damage.push_back(m->getAmount());
        got_.damageFrom.push_back(m->getFrom());
        got_.damageSource.push_back(m->getSource());
        // The hit is recorded before the base class handles it, so even the one that breaks the
        // target is in the list. Without this call the override would swallow the damage.
        HavePointCollision<HavePosition<Breakable<IEnemy>>>::onDamage(m);
    }
    void onAccel(AccelMessage* m) override
    {
        // Only recorded, not passed on to the base class, so this handler does not push the
        // target.
        got_.accel.push_back(m->getAcceleration());
        got_.accelFrom.push_back(m->getFrom());
    }
    void onCollide(CollideMessage*) override { ++got_.collides; }
    Received got_;
};

// A debris cube of a set speed; slow debris breaks when damaged unless told to stay.
class Debris : public HavePointCollision<HavePosition<IFraction>> {
public:
    Debris(const vector4& at, float speed, bool breaks = true) : speed_(speed), breaks_(breaks)
    {
        setCollisionRadius(6);
        setPosition(at);
        getGame().registerObject(this);
    }
    // The speed is only reported; nothing in this class moves the cube by it.
    float getSpeed() override { return speed_; }
    void onDamage(DamageMessage* m) override
    {
        got_.damage.push_back(m->getAmount());
        got_.damageFrom.push_back(m->getFrom());
        // A speed of exactly `slowSpeed` still counts as slow and breaks. The destroy message
        // names the sender of the damage as its origin.
        if (breaks_ && !(speed_ > IFraction::slowSpeed))
            getMessageServer()->sendDestroy(m->getFrom(), this, 0);
    }
    void onAccel(AccelMessage* m) override { got_.accel.push_back(m->getAcceleration()); }
    float speed_;
    bool breaks_;
    Received got_;
};

// Ground: a box.
class Wall : public HaveBoxCollision<Box<HavePosition<IGround>>> {
public:
    Wall(const vector4& at, const vector4& halfExtents)
    {
        setBox(vesk::Box(halfExtents));
        setPosition(at);
        getGame().registerObject(this);
    }
    void onCollide(CollideMessage*) override { ++got_.collides; }
    void onAccel(AccelMessage* m) override { got_.accel.push_back(m->getAcceleration()); }
    Received got_;
};

// Angle in the xy plane, from -180 to 180, whatever the length: (0, 2) gives 90 and (0, -1) gives
// -90. z and w are ignored.
inline float degreesOf(const vector4& d) { return static_cast<float>(std::atan2(d.y, d.x) * 180.0 / 3.14159265358979); }

class ShipTest : public ::testing::Test {
protected:
    ShipTest() : server_(new MessageServer), config_(new Config("no-config"))
    {
        Services::setMessageServer(server_.get());
        config_->setThread(1);
        Services::setConfig(config_.get());
        setEffectHooks(&effects_);
    }
    ~ShipTest() override
    {
        // The game goes first, while the hooks and services its objects may use are still in
        // place. Left to the member destructors, it would die after `Services::clear`.
        game_.reset();
        setEffectHooks(nullptr);
        Services::clear();
    }

    // A game of the participants on the mode, ship `local` flown on this machine.
    Game& start(int participants = 1, int mode = 1, int local = 0)
    {
        // Ends the previous game before the next is built, so two never exist at once. The tallies
        // in `effects_` carry over from one start to the next.
        game_.reset();
        input_ = std::make_shared<WordInput>(participants, local);
        Services::setInputClient(input_);
        GameSettings settings;
        // A fixed seed gives repeated starts the same random sequence, which comparing two runs
        // relies on.
        settings.seed = 5;
        settings.mode = mode;
        game_ = std::make_unique<Game>(settings, &hooks_);
        return *game_;
    }
    // One step with these words, one per participant (missing ones are 0).
    void step(std::initializer_list<std::uint16_t> words = {})
    {
        // With two participants, step({laser}) gives stream 0 the laser word and stream 1 a 0, so
        // the streams stay equally long. More words than participants throws from `at`.
        std::size_t i = 0;
        for (std::uint16_t w : words)
            input_->streams_.at(i++)->append(w);
        for (; i < input_->streams_.size(); ++i)
            input_->streams_[i]->append(0);
        game_->step();
    }
    void steps(int n, std::initializer_list<std::uint16_t> words = {})
    {
        // The same words go in on every step, so steps(25, {lock}) holds the key down for 25
        // steps.
        for (int i = 0; i < n; ++i)
            step(words);
    }
    // Null when the player at i is not a Player; `placed` uses the result unchecked.
    Player* ship(int i = 0) { return dynamic_cast<Player*>(game_->getPlayer(i)); }
    // The ship at p, with no invulnerability left, after one quiet step.
    Player* placed(const vector4& p, int i = 0)
    {
        Player* s = ship(i);
        s->setPosition(p);
        s->setInvincible(0);
        return s;
    }
    IMessageServer& send() { return *getMessageServer(); }

    vesk::Ref<MessageServer> server_;
    std::unique_ptr<Config> config_;
    std::shared_ptr<WordInput> input_;
    ShipHooks hooks_;
    RecordingEffects effects_;
    std::unique_ptr<Game> game_;
};

} // namespace trenzel::test
