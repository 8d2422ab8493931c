/*
 * Adds a ring buffer of points to a base class T. Each setPosition passes the point to T first and
 * then stores it, overwriting the oldest one once the ring is full; draw unrolls the ring into a
 * list for drawRibbon. The capacity starts at 0, so no point is kept until setTrailLength gets a
 * positive length.
 */
#pragma once
// The trail of a beam or laser: the last n positions, appended by every setPosition, drawn as a
// ribbon turned toward the camera.

#include <cstddef>
#include <vector>

#include "vesk/vector4.h"
#include "world/ObjectDraw.h"

namespace vesk {
class ITexture;
} // namespace vesk

namespace trenzel {

template <class T>
class PolyLine : public T {
public:
    // Keeps the newest n points already stored.
    void setTrailLength(int n)
    {
        // Copied out first, because the assign below wipes the ring.
        const std::vector<vesk::vector4> kept = getTrail();
        capacity_ = n > 0 ? static_cast<std::size_t>(n) : 0;
        ring_.assign(capacity_, vesk::vector4());
        start_ = count_ = 0;
        // Shrinking from 5 points to 3 gives from = 2, which skips the two oldest.
        const std::size_t from = kept.size() > capacity_ ? kept.size() - capacity_ : 0;
        for (std::size_t i = from; i < kept.size(); ++i)
            append(kept[i]);
    }
    int getTrailLength() const { return static_cast<int>(capacity_); }
    void setTrailWidth(float width) { width_ = width; }
    float getTrailWidth() const { return width_; }
    void setTrailTexture(vesk::ITexture* texture) { texture_ = texture; }
    void clearTrail() { start_ = count_ = 0; }
    // Oldest first.
    std::vector<vesk::vector4> getTrail() const
    {
        std::vector<vesk::vector4> points;
        points.reserve(count_);
        for (std::size_t i = 0; i < count_; ++i)
            points.push_back(ring_[(start_ + i) % capacity_]);
        return points;
    }

    void setPosition(const vesk::vector4& p) override
    {
        T::setPosition(p);
        append(vesk::vector4(p.x, p.y, p.z, 1.0f));
    }

    void draw() override { drawRibbon(getTrail(), width_, texture_); }

private:
    void append(const vesk::vector4& p)
    {
        // Also keeps the modulo below from dividing by zero.
        if (capacity_ == 0)
            return;
        if (count_ < capacity_) {
            ring_[(start_ + count_) % capacity_] = p;
            ++count_;
        } else {
            // The ring is full, so start_ is the oldest point's slot: it takes the new point and
            // the next slot becomes the oldest. With capacity 3, start_ goes from 2 to 0.
            ring_[start_] = p;
            start_ = (start_ + 1) % capacity_;
        }
    }

    std::vector<vesk::vector4> ring_;
    std::size_t capacity_ = 0;
    std::size_t start_ = 0;
    std::size_t count_ = 0;
    float width_ = 1.0f;
    vesk::ITexture* texture_ = nullptr;
};

} // namespace trenzel
