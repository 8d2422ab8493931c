/*
 * Element (x, y) sits at y * width + x in one contiguous vector, so (2, 1) in a grid 5 wide is
 * element 7. Resizing may move that storage, which leaves earlier references, row pointers and
 * data pointers dangling.
 */
#pragma once
// A width × height grid of values stored row after row, row 0 first.

#include <cassert>
#include <cstddef>
#include <vector>

namespace vesk {

template <class T>
class array2 {
public:
    array2() = default;
    array2(unsigned int width, unsigned int height) { resize(width, height); }

    // Every element becomes T() again.
    void resize(unsigned int width, unsigned int height)
    {
        width_ = width;
        height_ = height;
        // Widening before the multiplication keeps large grids from wrapping at 32 bits: with a
        // 64-bit size_t, 65536 × 65536 would otherwise give 0.
        data_.assign(static_cast<std::size_t>(width) * height, T());
    }
    void clear() { resize(0, 0); }

    unsigned int width() const { return width_; }
    unsigned int height() const { return height_; }
    bool empty() const { return data_.empty(); }
    std::size_t size() const { return data_.size(); }

    T& operator()(unsigned int x, unsigned int y)
    {
        // Both coordinates are tested, since x == width would silently land on the next row's
        // first element. NDEBUG builds drop the test.
        assert(x < width_ && y < height_);
        return data_[static_cast<std::size_t>(y) * width_ + x];
    }
    const T& operator()(unsigned int x, unsigned int y) const
    {
        assert(x < width_ && y < height_);
        return data_[static_cast<std::size_t>(y) * width_ + x];
    }

    T* row(unsigned int y) { return data_.data() + static_cast<std::size_t>(y) * width_; }
    const T* row(unsigned int y) const { return data_.data() + static_cast<std::size_t>(y) * width_; }
    T* data() { return data_.data(); }
    const T* data() const { return data_.data(); }

private:
    unsigned int width_ = 0;
    unsigned int height_ = 0;
    std::vector<T> data_;
};

} // namespace vesk
