#pragma once
// One player's input words, as the ship's controller reads them.

#include <cstdint>

#include <zlib.h>

#include "input/InputDevices.h"
#include "vesk/RefCounter.h"

namespace trenzel {

// KEEP THE ORDER OF THE VIRTUAL OPERATIONS.
class IInput : public RefCounter {
public:
    ~IInput() override = default;
    // Moves to the next word; the words before and after are what pressed()/released() compare.
    virtual void next() = 0;
    virtual bool up() = 0;
    virtual bool down() = 0;
    virtual bool left() = 0;
    virtual bool right() = 0;
    // Buttons 0 to 5; any other n is never held.
    virtual bool held(int n) = 0;
    virtual bool pressed(int n) = 0;
    virtual bool released(int n) = 0;
    // The serialised word sequence inside an open gzip stream (a replay record).
    virtual void load(gzFile file) = 0;
    virtual void save(gzFile file) = 0;
};

// The current and the previous word, both 0 until the first next().
class BaseInput : public IInput {
public:
    bool up() override { return (current_ & InputBit::up) != 0; }
    bool down() override { return (current_ & InputBit::down) != 0; }
    bool left() override { return (current_ & InputBit::left) != 0; }
    bool right() override { return (current_ & InputBit::right) != 0; }
    bool held(int n) override { return isButton(n) && (current_ & InputBit::button(n)) != 0; }
    bool pressed(int n) override { return held(n) && (previous_ & InputBit::button(n)) == 0; }
    bool released(int n) override
    {
        return isButton(n) && !held(n) && (previous_ & InputBit::button(n)) != 0;
    }

    std::uint16_t getCurrentWord() const { return current_; }
    std::uint16_t getPreviousWord() const { return previous_; }

protected:
    void advance(std::uint16_t word)
    {
        previous_ = current_;
        current_ = word;
    }

private:
    static bool isButton(int n) { return n >= 0 && n < InputBit::buttonCount; }

    std::uint16_t current_ = 0;
    std::uint16_t previous_ = 0;
};

} // namespace trenzel
