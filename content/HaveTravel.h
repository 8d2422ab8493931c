#pragma once
// A scene that follows the scroll: each frame it adds the scroll velocity to its travel, and its
// script triggers on how far the world has carried the ship rather than on frame numbers. With
// the scroll standing still the travel stands too, so the script waits for whatever moves it.

#include "vesk/vector4.h"
#include "world/IGame.h"

namespace trenzel {

template <class Scene>
class HaveTravel : public Scene {
public:
    using Scene::Scene;

    // The sum of the scroll velocities of the frames run so far.
    const vesk::vector4& getTravel() const { return travel_; }
    // How far the ship has flown on to the right: the world went the other way.
    float getAdvance() const { return -travel_.x; }

protected:
    // The script of the frame, after this frame's scroll has been added.
    virtual void script(int frame) = 0;

    // True on the one frame whose scroll first carried the advance to d or beyond: after the
    // world has been moved back, going over the same ground again triggers nothing twice.
    bool reached(float d) const { return farthest_ < d && d <= -travel_.x; }

    void step(int frame) final
    {
        if (-travel_.x > farthest_)
            farthest_ = -travel_.x;
        travel_ += getScrollVelocity();
        script(frame);
    }

private:
    vesk::vector4 travel_{0.0f, 0.0f, 0.0f, 0.0f};
    // The farthest advance of the frames before this one.
    float farthest_ = 0.0f;
};

} // namespace trenzel
