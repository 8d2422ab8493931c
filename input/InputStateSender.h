#pragma once
// Samples this machine's input word once per game frame: keyboard, joystick and mouse buttons,
// plus turn words synthesised from the pointer or the analog stick.

#include <cstdint>
#include <deque>

#include "sgui/Geometry.h"
#include "vesk/RefCounter.h"

namespace trenzel {

// Where this machine's ship is and where it aims, as the game knows it.
struct ShipBearing {
    float aimX = 1;          // the aiming direction in world x, y (any length)
    float aimY = 0;
    sgui::Point screen;      // the ship's position projected into the 640 x 480 screen, y down
};

class IShipLocator {
public:
    virtual ~IShipLocator() = default;
    // False while the game has no live ship for this player index.
    virtual bool locateShip(int playerIndex, ShipBearing& bearing) = 0;
};

class InputStateSender : public RefCounter {
public:
    // The ships come from the game that creates the sender and outlives it; without a locator
    // no turn is ever synthesised. Takes this machine's player index from the current input
    // client and the pointer position from the installed devices.
    explicit InputStateSender(IShipLocator* ships = nullptr);

    // The word of this frame. Exactly once per game frame: the turn queue advances by one.
    std::uint16_t sample();

    int getPlayerIndex() const { return playerIndex_; }
    std::size_t getQueuedTurns() const { return turnQueue_.size(); }

private:
    void evaluate(const ShipBearing& ship, float stickX, float stickY, sgui::Point pointer,
                  int threshold2);

    std::deque<std::uint16_t> turnQueue_;
    sgui::Point lastPointer_;
    int playerIndex_ = 0;
    IShipLocator* ships_;
};

} // namespace trenzel
