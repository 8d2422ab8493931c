#pragma once
// A cell of a grid_structure3 by its indices; a range of cells is two of them, inclusive.

namespace vesk {

struct GridCell {
    int x, y, z;
};

inline bool operator==(const GridCell& a, const GridCell& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

} // namespace vesk
