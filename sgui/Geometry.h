#pragma once
// Small value types of the toolkit: points and sizes, rectangles, colours.

namespace sgui {

// A point, a size or a motion in logical units (640 x 480 screen, y down) unless stated otherwise.
struct Point {
    float x = 0;
    float y = 0;

    constexpr Point() = default;
    constexpr Point(float px, float py) : x(px), y(py) {}

    Point& operator+=(Point o) { x += o.x; y += o.y; return *this; }
    Point& operator-=(Point o) { x -= o.x; y -= o.y; return *this; }
    friend Point operator+(Point a, Point b) { return a += b; }
    friend Point operator-(Point a, Point b) { return a -= b; }
    friend bool operator==(Point a, Point b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(Point a, Point b) { return !(a == b); }
};

// The field order right, left, top, bottom is the toolkit's own; every caller builds rectangles
// in that order.
struct Rect {
    float right = 0;
    float left = 0;
    float top = 0;
    float bottom = 0;

    constexpr Rect() = default;
    constexpr Rect(float r, float l, float t, float b) : right(r), left(l), top(t), bottom(b) {}
    // The rectangle of a window of the given size in its own coordinates.
    static constexpr Rect ofSize(Point size) { return Rect(size.x, 0, 0, size.y); }
    static constexpr Rect at(Point position, Point size)
    {
        return Rect(position.x + size.x, position.x, position.y, position.y + size.y);
    }

    float width() const { return right - left; }
    float height() const { return bottom - top; }
    // Half-open: the right and bottom edges belong to the neighbour.
    bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    Rect intersect(const Rect& o) const;

    friend bool operator==(const Rect& a, const Rect& b)
    {
        return a.right == b.right && a.left == b.left && a.top == b.top && a.bottom == b.bottom;
    }
};

inline Rect Rect::intersect(const Rect& o) const
{
    Rect r(right < o.right ? right : o.right, left > o.left ? left : o.left,
           top > o.top ? top : o.top, bottom < o.bottom ? bottom : o.bottom);
    // An empty intersection keeps a zero size instead of a negative one.
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float cr, float cg, float cb, float ca) : r(cr), g(cg), b(cb), a(ca) {}
    friend bool operator==(const Color& x, const Color& y)
    {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
};

} // namespace sgui
