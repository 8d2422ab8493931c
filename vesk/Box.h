#pragma once
// An axis-aligned box in its owner's frame, stored as maximum corner, then minimum corner (both
// with w = 1). Objects pass boxes by value in calls by name, so keep the field order.

#include <cmath>

#include "vesk/matrix44.h"
#include "vesk/vector4.h"

namespace vesk {

class Box {
public:
    // The empty box at the origin.
    Box() : max_(0.0f, 0.0f, 0.0f, 1.0f), min_(0.0f, 0.0f, 0.0f, 1.0f) {}

    // From half extents h: maximum = |h|, minimum = −|h| per axis.
    explicit Box(const vector4& halfExtents)
        : max_(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z), 1.0f),
          min_(-std::fabs(halfExtents.x), -std::fabs(halfExtents.y), -std::fabs(halfExtents.z), 1.0f)
    {
    }

    // From two opposite corners in any order: per-axis maximum and minimum.
    Box(const vector4& a, const vector4& b)
        : max_(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, 1.0f),
          min_(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, 1.0f)
    {
    }

    const vector4& maximum() const { return max_; }
    const vector4& minimum() const { return min_; }

    // Both corners at once, so that the box stays ordered.
    void set(const vector4& a, const vector4& b) { *this = Box(a, b); }

    vector4 center() const
    {
        return vector4((max_.x + min_.x) * 0.5f, (max_.y + min_.y) * 0.5f, (max_.z + min_.z) * 0.5f, 1.0f);
    }
    vector4 size() const { return vector4(max_.x - min_.x, max_.y - min_.y, max_.z - min_.z, 0.0f); }

    // Corner i has the maximum x when bit 0 of i is clear, the maximum y when bit 1 is clear and
    // the maximum z when bit 2 is clear (corner 0 is the maximum, corner 7 the minimum).
    vector4 corner(int i) const
    {
        return vector4((i & 1) ? min_.x : max_.x, (i & 2) ? min_.y : max_.y, (i & 4) ? min_.z : max_.z, 1.0f);
    }

    // The world-aligned box around the eight corners transformed by m.
    Box transformed(const matrix44& m) const
    {
        vector4 hi = transformPoint(m, corner(0));
        vector4 lo = hi;
        for (int i = 1; i < 8; ++i) {
            const vector4 p = transformPoint(m, corner(i));
            for (int k = 0; k < 3; ++k) {
                if (p[k] > hi[k]) hi[k] = p[k];
                if (p[k] < lo[k]) lo[k] = p[k];
            }
        }
        return Box(hi, lo);
    }

    // The bounding-box pre-test: on every axis neither minimum is greater than the other's
    // maximum, so boxes that only touch overlap.
    bool overlaps(const Box& o) const
    {
        return !(min_.x > o.max_.x || o.min_.x > max_.x || min_.y > o.max_.y || o.min_.y > max_.y ||
                 min_.z > o.max_.z || o.min_.z > max_.z);
    }

    // The smallest box holding both.
    Box united(const Box& o) const
    {
        return Box(vector4(max_.x > o.max_.x ? max_.x : o.max_.x, max_.y > o.max_.y ? max_.y : o.max_.y,
                           max_.z > o.max_.z ? max_.z : o.max_.z),
                   vector4(min_.x < o.min_.x ? min_.x : o.min_.x, min_.y < o.min_.y ? min_.y : o.min_.y,
                           min_.z < o.min_.z ? min_.z : o.min_.z));
    }

    friend bool operator==(const Box& a, const Box& b) { return a.max_ == b.max_ && a.min_ == b.min_; }
    friend bool operator!=(const Box& a, const Box& b) { return !(a == b); }

private:
    // Keep this order: maximum, then minimum.
    vector4 max_;
    vector4 min_;
};

} // namespace vesk
