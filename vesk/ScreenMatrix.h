#pragma once
// Drawing in screen units: the 640 × 480 logical screen (or any size), y growing downward.
// Main thread only.

#include "vesk/MatrixSaver.h"
#include "vesk/vector2.h"

namespace vesk {

// Scoped: saves both matrices, then loads an orthographic projection over (0 … width) × (0 …
// height) with y downward and depth −1 … 1000, and a modelview looking from (0, 0, 500) at the
// origin with up (0, 1, 0); leaves the modelview mode current. Restores both matrices on
// destruction.
class ScreenMatrix {
public:
    ScreenMatrix(float width, float height);
    ScreenMatrix(const ScreenMatrix&) = delete;
    ScreenMatrix& operator=(const ScreenMatrix&) = delete;

private:
    ModelviewMatrixSaver modelview_;
    ProjectionMatrixSaver projection_;
};

// One quad on the 640 × 480 screen from pos0 = (x0, y0) to pos1 = (x1, y1), with texture
// coordinates tex0 = (s0, t0) and tex1 = (s1, t1): (s0, t1) at (x0, y0), (s0, t0) at (x0, y1),
// (s1, t0) at (x1, y1), (s1, t1) at (x1, y0). So with pos0 the upper left corner, the t = 1 edge
// of the texture (the top of a rendered picture) is at the top. Note the argument order.
// Draws with lighting, depth test and depth writes off, and afterwards switches all three ON
// (not back to what they were). The caller binds the texture and sets colour and blending.
void drawScreenRect(const vector2& tex0, const vector2& tex1, const vector2& pos1, const vector2& pos0);

} // namespace vesk
