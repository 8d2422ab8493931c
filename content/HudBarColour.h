#pragma once
// The colour of a boss HUD bar: it keeps its value from frame to frame, moving 5 % of the way to
// its rest colour each frame, and is set outright while the part flashes from a hit (red) or is
// closed to damage (blue).

#include "vesk/vector4.h"

namespace trenzel {

class HudBarColour {
public:
    static constexpr vesk::vector4 rest{1.0f, 1.0f, 1.0f, 0.5f};
    static constexpr vesk::vector4 hit{1.0f, 0.0f, 0.0f, 0.9f};
    static constexpr vesk::vector4 shut{0.1f, 0.1f, 1.0f, 0.9f};

    // One frame; the closed colour wins over the hit colour.
    void step(bool flashing, bool closed)
    {
        colour_ += (rest - colour_) * 0.05f;
        if (flashing)
            colour_ = hit;
        if (closed)
            colour_ = shut;
    }
    const vesk::vector4& get() const { return colour_; }

private:
    vesk::vector4 colour_ = rest;
};

} // namespace trenzel
