/*
 * Turns the current input state into calls on the controlled ship, once per update. Steering comes
 * first, then the weapons. Held buttons repeat their call in each update, so the ship's weapon
 * methods must accept being called again while already active or stopped.
 */
#include "player/InputControler.h"

#include "player/WeaponRules.h"

namespace trenzel {

namespace {

// The axis nearest to the aim, or none within 0.71 (exactly between two axes).
bool nearestAxis(const vesk::vector4& d, vesk::vector4& axis)
{
    // 0.71 is just above the cosine of 45 degrees, 0.7071, so a unit aim passes at most one test
    // and their order does not matter. On false, axis is left untouched.
    if (d.x > 0.71f)
        axis = vesk::vector4(1.0f, 0.0f, 0.0f, 0.0f);
    else if (d.x < -0.71f)
        axis = vesk::vector4(-1.0f, 0.0f, 0.0f, 0.0f);
    else if (d.y > 0.71f)
        axis = vesk::vector4(0.0f, 1.0f, 0.0f, 0.0f);
    else if (d.y < -0.71f)
        axis = vesk::vector4(0.0f, -1.0f, 0.0f, 0.0f);
    else
        return false;
    return true;
}

} // namespace

InputControler::InputControler(const vesk::Ref<IInput>& input) : input_(input) {}

void InputControler::onUpdate(UpdateMessage*)
{
    Player* ship = getObject();
    IInput* in = input_.get();
    if (!ship || !in)
        return;

    const float speed = ship->getSpeed();
    vesk::vector4 v;
    if (in->right())
        v.x += speed;
    if (in->left())
        v.x -= speed;
    if (in->up())
        v.y += speed;
    if (in->down())
        v.y -= speed;

    // While button 2 is held, buttons 4 and 5 have no effect.
    if (in->held(2)) {
        ship->aimToward(v);
    } else {
        ship->move(v);
        const vesk::vector4& d = ship->getDirection();
        vesk::vector4 axis;
        if (in->held(4) && in->held(5)) {
            if (nearestAxis(d, axis))
                ship->aimToward(axis);
        } else if (in->held(4)) {
            // The target is taken from the present aim each time, so it stays a quarter turn ahead
            // while the button is held.
            ship->aimToward(rotateZ(d, 90.0f));
        } else if (in->held(5)) {
            ship->aimToward(rotateZ(d, -90.0f));
        }
    }

    // Lock-on wins over the laser while both are held.
    if (in->held(1)) {
        ship->stopLaser();
        ship->lockOn();
    } else if (in->held(0)) {
        ship->fireLaser();
    }
    if (in->released(1))
        ship->releaseLocks();
    if (in->released(0))
        ship->stopLaser();
    if (in->pressed(3))
        ship->blast();
}

} // namespace trenzel
