#pragma once
// Draws per second, as the FPS read-out and the retrace check see them.

#include <cstdint>

namespace trenzel {

class FrameCounter {
public:
    // The first second is never complete: the rate reads 0 until it has passed.
    explicit FrameCounter(std::int64_t startSecond) : second_(startSecond) {}

    // One draw at calendar time `second`.
    void count(std::int64_t second)
    {
        ++current_;
        if (second != second_) {
            last_ = current_;
            second_ = second;
            current_ = 0;
        }
    }

    // Draws of the last complete second.
    int getFrameRate() const { return last_; }

private:
    std::int64_t second_;
    int current_ = 0;
    int last_ = 0;
};

} // namespace trenzel
