/*
 * Turns a list of control points into a curve that a fighter can follow at an even speed. The
 * constructor measures each segment once; after that a position on the path is a single number s,
 * whose whole part picks the segment and whose fraction is the curve parameter within it. Each
 * frame the controller asks for the next s, moves the fighter by the difference between the two
 * curve points, and ends the flight when s no longer changes.
 */
#include "content/FighterPath.h"

#include "world/IMessageServer.h"

namespace trenzel {

namespace {
constexpr int chordsPerSegment = 100;
} // namespace

FighterPath::FighterPath(std::vector<Point> points) : points_(std::move(points))
{
    // Comparing i + 1 with the size, rather than i with size − 1, keeps an empty list from
    // wrapping round to a huge unsigned count.
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        float length = 0;
        vesk::vector4 from = onSegment(i, 0);
        for (int k = 1; k <= chordsPerSegment; ++k) {
            const vesk::vector4 to = onSegment(i, static_cast<float>(k) / chordsPerSegment);
            length += vesk::length(to - from);
            from = to;
        }
        lengths_.push_back(length);
    }
}

vesk::vector4 FighterPath::at(float s) const
{
    // Needs at least one point. The end check below also keeps onSegment from reading a point past
    // the last; s = 2.25 means segment 2 at t = 0.25.
    const Point& first = points_.front();
    const Point& last = points_.back();
    if (s < 0)
        return vesk::vector4(first.x, first.y, 0, 0);
    if (s >= getLastIndex())
        return vesk::vector4(last.x, last.y, 0, 0);
    const auto i = static_cast<std::size_t>(s);
    return onSegment(i, s - static_cast<float>(i));
}

float FighterPath::advance(float s, float d) const
{
    const int i = s < 0 ? 0 : static_cast<int>(s);
    // Returning s unchanged is the signal for the end of the path that Fighter_Path looks for.
    if (i >= getSegmentCount())
        return s;
    const float length = lengths_[static_cast<std::size_t>(i)];
    // A segment of no length is passed at once.
    return length > 0 ? s + d / length : static_cast<float>(i + 1);
}

vesk::vector4 FighterPath::onSegment(std::size_t i, float t) const
{
    const float u = 1 - t;
    const Point& a = points_[i];
    const Point& b = points_[i + 1];
    // The comparison is exact, so a control counts as absent only if it was given the very same
    // numbers as its point.
    const bool outOnPoint = a.outX == a.x && a.outY == a.y;
    const bool inOnPoint = b.inX == b.x && b.inY == b.y;
    float x, y;
    if (outOnPoint && inOnPoint) {
        x = u * a.x + t * b.x;
        y = u * a.y + t * b.y;
    } else if (inOnPoint) {
        x = u * u * a.x + 2 * u * t * a.outX + t * t * b.x;
        y = u * u * a.y + 2 * u * t * a.outY + t * t * b.y;
    } else if (outOnPoint) {
        x = u * u * a.x + 2 * u * t * b.inX + t * t * b.x;
        y = u * u * a.y + 2 * u * t * b.inY + t * t * b.y;
    } else {
        x = u * u * u * a.x + 3 * u * u * t * a.outX + 3 * u * t * t * b.inX + t * t * t * b.x;
        y = u * u * u * a.y + 3 * u * u * t * a.outY + 3 * u * t * t * b.inY + t * t * t * b.y;
    }
    return vesk::vector4(x, y, 0, 0);
}

// The path is held by reference and must outlive the controller.
Fighter_Path::Fighter_Path(const FighterPath& path, float speed, bool mirrorX, bool mirrorY)
    : path_(path), speed_(speed), mirrorX_(mirrorX), mirrorY_(mirrorY)
{
}

void Fighter_Path::onUpdate(UpdateMessage* message)
{
    TControler::onUpdate(message);
    Fighter* f = getObject();
    if (!f)
        return;
    const float next = path_.advance(s_, speed_);
    // The speed must not be zero, since an s that stands still is taken for the end. The step that
    // passes the end is still flown, as far as the last point; the kill follows on the next
    // update.
    if (next == s_) {
        getMessageServer()->sendKill(nullptr, f);
        return;
    }
    // Only differences are used, so the path starts wherever the fighter is, whatever the
    // coordinates of its first point.
    vesk::vector4 d = path_.at(next) - path_.at(s_);
    s_ = next;
    if (mirrorX_)
        d.x = -d.x;
    if (mirrorY_)
        d.y = -d.y;
    f->move(d);
    // A step of no length has no heading, so the fighter keeps the one it had.
    if (vesk::length(d) > 0)
        f->setDirection(d);
    // Fighter::onUpdate also moves by the velocity, on top of the path; this lets any leftover
    // speed die away, to about half in 35 frames.
    f->setVelocity(f->getVelocity() * 0.98f);
}

} // namespace trenzel
