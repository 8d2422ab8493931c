#pragma once
// The line patterns of the backgrounds' textures: five walks of 250 one-pixel steps from the
// corner, heading along x; after each step, one time in twenty, the heading changes to `first`
// with the chance `firstChance`, else to `other`. Opaque black lines of width 3 on transparent
// black, which the shaders light up. The walks draw from the line generator only.

#include <functional>
#include <vector>

#include "vesk/Object.h"
#include "vesk/RefCounter.h"
#include "vesk/vector2.h"

namespace vesk {
class FrameBufferObject;
} // namespace vesk

namespace trenzel {

struct LineWalkRule {
    float firstChance;
    vesk::vector2 first;
    vesk::vector2 other;
};

// A frame buffer of the size, painted with the walks once, at construction (with a GL context).
class PaintedLineTexture : public RefCounter {
public:
    PaintedLineTexture(int width, int height, const LineWalkRule& rule);
    ~PaintedLineTexture() override;
    PaintedLineTexture(const PaintedLineTexture&) = delete;
    PaintedLineTexture& operator=(const PaintedLineTexture&) = delete;

    void bind();
    void unbind();
    vesk::FrameBufferObject& getBuffer() { return *buffer_; }

private:
    vesk::Ref<vesk::FrameBufferObject> buffer_;
};

// A live random walk, drawn as a line strip: the head moves by its velocity, (step, 0) at first,
// and the other points follow one place behind each frame; every 320 frames all of them go back
// to the origin; each frame, one time in twenty, the velocity turns to (step, 0) or (0, step) at
// even odds. The random numbers come from the line generator unless a test gives its own.
class Lines : public RefCounter {
public:
    static constexpr int resetPeriod = 320;
    static constexpr float turnChance = 0.05f;

    Lines(int count, float step, std::function<float()> random = {});

    void update();
    // A line strip through the points in (t, t, t, t) at point i, t = i ÷ count, so the oldest is
    // brightest; white afterwards. In the current matrices; needs a GL context.
    void draw() const;

    // The head first.
    const std::vector<vesk::vector2>& getPoints() const { return points_; }
    const vesk::vector2& getVelocity() const { return velocity_; }
    float getStep() const { return step_; }
    int getFrame() const { return frame_; }

private:
    std::vector<vesk::vector2> points_;
    vesk::vector2 velocity_;
    float step_;
    int frame_ = 0;
    std::function<float()> random_;
};

} // namespace trenzel
