/*
 * Checks how a controller is bound to an object and how the two share messages and named calls. A
 * Pilot writes what it hears on its Ship's events_ list, so one list shows the order across both,
 * and liveControlers shows when pilots are deleted. The fixture supplies message server, world and
 * game; what a test sends is handled in the next step().
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "world/HaveControler.h"
#include "world/HavePosition.h"
#include "world/Message.h"
#include "world/Optional.h"
#include "world/TControler.h"
#include "world/tests/FakeGame.h"

namespace trenzel {
namespace {

using test::GameTest;
using vesk::vector4;

class Ship : public HaveControler<Optional> {
public:
    std::vector<std::string> events_;
};

// Has the same base as Ship but is not a Ship, so a TControler<Ship> must refuse it.
class Rock : public HaveControler<Optional> {};

// Shared by the whole process and not reset between tests, so a pilot left over from one test
// would upset the exact counts in another.
int liveControlers = 0;

// Logs what it is told, on its object's list, so the order of object and controller shows.
class Pilot : public TControler<Ship> {
public:
    Pilot() { ++liveControlers; }
    ~Pilot() override { --liveControlers; }

    void onConstruct(ConstructMessage*) override { log("construct"); }
    void onUpdate(UpdateMessage*) override
    {
        log("update");
        // Runs after the log entry, because setControler() drops this pilot from the object while
        // its own handler is still running.
        if (replacement_)
            getObject()->setControler(replacement_);
    }
    void onKill(KillMessage*) override { log(getObject()->isKilled() ? "kill after object" : "kill"); }
    void onDestroy(DestroyMessage*) override { log(getObject()->isDestroyed() ? "destroy after object" : "destroy"); }
    void onDamage(DamageMessage* m) override { log("damage " + std::to_string(m->getAmount())); }
    void onCollide(CollideMessage*) override { log("collide"); }
    void onAccel(AccelMessage*) override { log("accel"); }
    void onCall(CallMessage* m) override { log("call " + m->getName()); }
    bool call(const std::string& name, const boost::any& argument) override
    {
        // Returning false tells the caller that the name is unknown here too. With "setThrust" the
        // cast needs exactly a float: an int throws bad_any_cast before the assignment, so thrust_
        // keeps its old value.
        if (name != "setThrust")
            return false;
        thrust_ = boost::any_cast<float>(argument);
        return true;
    }

    void log(const std::string& event)
    {
        // A pilot that is not bound has no list to write to, so its events are dropped.
        if (getObject())
            getObject()->events_.push_back(event);
    }

    float thrust_ = 0;
    IControler* replacement_ = nullptr;
};

TEST_F(GameTest, ControlerOfAnotherClassIsRefusedAndTheOldOneStays)
{
    auto* rock = new Rock;
    auto* ship = new Ship;
    // Held by a Ref because no object takes this pilot over, and it is used again after both
    // refusals.
    vesk::Ref<Pilot> pilot(new Pilot);
    try {
        pilot->setObject(rock);
        FAIL() << "bound to the wrong class";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "TControler::setObject()");
    }
    EXPECT_EQ(pilot->getObject(), nullptr);

    auto* first = new Pilot;
    ship->setControler(first);
    EXPECT_EQ(first->getObject(), ship);
    EXPECT_THROW(rock->setControler(pilot.get()), std::runtime_error);
    EXPECT_EQ(rock->getControler(), nullptr);
    EXPECT_EQ(pilot->getObject(), nullptr);

    pilot->setObject(nullptr);
    EXPECT_EQ(pilot->getObject(), nullptr);
}

TEST_F(GameTest, EveryMessageReachesTheControlerAfterTheObject)
{
    auto* ship = new Ship;
    auto* other = new Optional;
    ship->setControler(new Pilot);
    step();
    server_->sendDamage(other, ship, 2, nullptr);
    server_->sendAccel(other, ship, vector4(1, 0, 0, 0));
    server_->sendCollide(other, ship, vector4(0, 0, 0, 1), vector4(1, 0, 0, 0), 1);
    // Ship handles "setPosition" itself, yet the pilot still hears of the call.
    server_->sendCall(other, ship, "setPosition", vector4(3, 0, 0, 1));
    step();
    server_->sendDestroy(other, ship, 0);
    step();
    // The queue's order; a destroy queues the kill behind the update. The controller hears of
    // the kill before the object marks itself killed.
    EXPECT_EQ(ship->events_,
              (std::vector<std::string>{"construct", "update", "damage 2.000000", "accel", "collide",
                                        "call setPosition", "update", "destroy after object", "update", "kill"}));
    EXPECT_TRUE(ship->isKilled());
    EXPECT_EQ(ship->getControler(), nullptr);
    EXPECT_EQ(liveControlers, 0);
}

TEST_F(GameTest, NamesTheObjectDoesNotKnowAreOfferedToTheControler)
{
    auto* ship = new Ship;
    auto* pilot = new Pilot;
    ship->setControler(pilot);
    EXPECT_TRUE(ship->call("setThrust", boost::any(2.5f)));
    EXPECT_EQ(pilot->thrust_, 2.5f);
    EXPECT_TRUE(ship->call("setPosition", boost::any(vector4(1, 2, 3, 1))));
    EXPECT_EQ(ship->getPosition(), vector4(1, 2, 3, 1));
    // Neither the ship nor the pilot knows this name, so the result is false and nothing is
    // thrown.
    EXPECT_FALSE(ship->call("setWings", boost::any(2)));
    EXPECT_THROW(ship->call("setThrust", boost::any(2)), boost::bad_any_cast);
    EXPECT_EQ(pilot->thrust_, 2.5f);
    EXPECT_NE(ship->toString().find("controler: "), std::string::npos);
    EXPECT_EQ(ship->toString().find("controler: none"), std::string::npos);
}

TEST_F(GameTest, ControlerMayReplaceItselfWhileHandlingAMessage)
{
    auto* ship = new Ship;
    auto* first = new Pilot;
    auto* second = new Pilot;
    first->replacement_ = second;
    ship->setControler(first);
    step();
    EXPECT_EQ(ship->getControler(), second);
    EXPECT_EQ(liveControlers, 1);
    step();
    // The second "update" comes from the new pilot in the second step. It gets no "construct", and
    // it misses the update during which it was installed.
    EXPECT_EQ(ship->events_, (std::vector<std::string>{"construct", "update", "update"}));
}

} // namespace
} // namespace trenzel
