#include "input/InputStateSender.h"

#include <cmath>

#include "config/Config.h"
#include "input/CurrentInput.h"
#include "input/IInputClient.h"
#include "input/InputDevices.h"

namespace trenzel {

namespace {

constexpr float pointerDeadZone = 4.0f;  // a smaller motion is a jitter, not an aim
constexpr double degreesPerTurn = 6.0;   // a turn button turns the ship this much per frame
// A target meant to lie a whole number of steps away must not lose a step to the rounding of
// the float positions it was computed from.
constexpr double stepTolerance = 1e-4;

constexpr double pi = 3.14159265358979323846;

} // namespace

InputStateSender::InputStateSender(IShipLocator* ships) : ships_(ships)
{
    if (IInputDevices* devices = getInputDevices())
        lastPointer_ = devices->getPointer();
    if (std::shared_ptr<IInputClient> client = getInputClient())
        playerIndex_ = client->getPlayerIndex();
}

std::uint16_t InputStateSender::sample()
{
    IInputDevices* devices = getInputDevices();
    const JoystickState stick = readJoystickState();
    ShipBearing ship;
    if (devices && turnQueue_.empty() && ships_ && ships_->locateShip(playerIndex_, ship))
        evaluate(ship, static_cast<float>(stick.analog1), -static_cast<float>(stick.analog2),
                 devices->getPointer(), devices->getConfig().threshold2());

    std::uint16_t turn = 0;
    if (!turnQueue_.empty()) {
        turn = turnQueue_.front();
        turnQueue_.pop_front();
    }
    const std::uint16_t joystick = devices ? joystickBits(stick, devices->getConfig()) : 0;
    return static_cast<std::uint16_t>((readKeyboardBits() | joystick | readMouseBits() | turn) &
                                      InputBit::all);
}

void InputStateSender::evaluate(const ShipBearing& ship, float stickX, float stickY,
                                sgui::Point pointer, int threshold2)
{
    const float aimLength = std::sqrt(ship.aimX * ship.aimX + ship.aimY * ship.aimY);
    if (!(aimLength > 0))
        return;
    const float hx = ship.aimX / aimLength;
    const float hy = ship.aimY / aimLength;

    float tx = 0, ty = 0;
    bool fromStick = false;
    bool fromPointer = false;
    const float stickLength = std::sqrt(stickX * stickX + stickY * stickY);
    if (stickLength > static_cast<float>(threshold2)) {
        tx = stickX / stickLength;
        ty = stickY / stickLength;
        fromStick = true;
    }
    const float mx = pointer.x - lastPointer_.x;
    const float my = pointer.y - lastPointer_.y;
    if (std::sqrt(mx * mx + my * my) > pointerDeadZone) {
        // Screen y grows downwards, world y upwards. The pointer wins over the stick.
        const float dx = pointer.x - ship.screen.x;
        const float dy = -(pointer.y - ship.screen.y);
        const float d = std::sqrt(dx * dx + dy * dy);
        tx = d > 0 ? dx / d : 0;
        ty = d > 0 ? dy / d : 0;
        fromPointer = true;
        lastPointer_ = pointer;
    }
    // A pointer resting on the ship gives no direction to turn to.
    if (!(fromStick || fromPointer) || (tx == 0 && ty == 0))
        return;

    const double cross = static_cast<double>(hx) * ty - static_cast<double>(hy) * tx;
    const double dot = static_cast<double>(hx) * tx + static_cast<double>(hy) * ty;
    const double degrees = std::atan2(std::fabs(cross), dot) * 180.0 / pi;
    const int steps = static_cast<int>(degrees / degreesPerTurn + stepTolerance);
    if (steps < 1)
        return;

    const std::uint16_t turn = cross > 0 ? InputBit::button(4) : InputBit::button(5);
    std::shared_ptr<IInputClient> client = getInputClient();
    const int delay = client ? client->getDelay() : 0;
    if (delay == 0 && fromStick) {
        // Local stick play re-evaluates every frame, one turn at a time.
        turnQueue_.push_back(turn);
        return;
    }
    // The zero words wait out the lockstep delay, so that the turn has taken effect before the
    // heading is measured again.
    for (int i = 0; i < steps; ++i)
        turnQueue_.push_back(turn);
    for (int i = 0; i < delay; ++i)
        turnQueue_.push_back(0);
}

} // namespace trenzel
