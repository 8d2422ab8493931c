#pragma once
// The line patterns of the backgrounds' textures: five walks of 250 one-pixel steps from the
// corner, heading along x; after each step, one time in twenty, the heading changes to `first`
// with the chance `firstChance`, else to `other`. Opaque black lines of width 3 on transparent
// black, which the shaders light up. The walks draw from the line generator only.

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

} // namespace trenzel
