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
    explicit FighterPath(std::vector<Point> points);

    // The first point for s < 0, the last from the last index on.
    vesk::vector4 at(float s) const;
    float getLastIndex() const { return static_cast<float>(points_.size() - 1); }
    int getSegmentCount() const { return static_cast<int>(points_.size()) - 1; }
    // The sum of the segment's 100 chords.
    float getSegmentLength(int i) const { return lengths_[static_cast<std::size_t>(i)]; }
    // s moved on by the distance d along the segment s lies on (d over that segment's length),
    // so that a fighter flies as fast in a bend as on a straight; s stays once past the end.
    float advance(float s, float d) const;

private:
    vesk::vector4 onSegment(std::size_t i, float t) const;

    std::vector<Point> points_;
    std::vector<float> lengths_;
};

// Advances s by its speed (a distance a frame) and moves the fighter by the path's step (x
// negated with the first mirror flag, y with the second), heading along it; kills the fighter
// at the path's end.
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
