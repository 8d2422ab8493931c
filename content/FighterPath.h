#pragma once
// The fixed paths that the path controllers fly their fighters along. Each point has an incoming
// control, the point and an outgoing control; a segment is a cubic Bézier curve, a quadratic one
// where a control coincides with its point, or a straight line where both do.

#include <vector>

#include "content/FighterControlers.h"
#include "vesk/vector4.h"

namespace trenzel {

class FighterPath {
public:
    struct Point {
        float inX, inY, x, y, outX, outY;
    };
    explicit FighterPath(std::vector<Point> points) : points_(std::move(points)) {}

    // The first point for s < 0, the last from the last index on.
    vesk::vector4 at(float s) const;
    float getLastIndex() const { return static_cast<float>(points_.size() - 1); }

private:
    std::vector<Point> points_;
};

// Advances s by its speed each frame and moves the fighter by the path's step (x negated with the
// first mirror flag, y with the second), heading along it; kills the fighter at the path's end.
class Fighter_Path : public TControler<Fighter> {
public:
    Fighter_Path(const FighterPath& path, float speed, bool mirrorX, bool mirrorY);
    void onUpdate(UpdateMessage* message) override;
    float getParameter() const { return s_; }

private:
    const FighterPath& path_;
    float speed_;
    bool mirrorX_;
    bool mirrorY_;
    float s_ = 0;
};

} // namespace trenzel
