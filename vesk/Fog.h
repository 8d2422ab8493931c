#pragma once
// Linear fog. Main thread only.

#include "vesk/Object.h"
#include "vesk/vector4.h"

namespace vesk {

class Fog : public Object {
public:
    Fog() = default;
    // Switches GL fog off.
    ~Fog() override;
    Fog(const Fog&) = delete;
    Fog& operator=(const Fog&) = delete;

    // Switches GL fog on in linear mode with the start and end distances and the colour.
    void enable();
    void disable();

    void setColor(const vector4& c) { color_ = c; }
    void setStart(float d) { start_ = d; }
    void setEnd(float d) { end_ = d; }
    const vector4& getColor() const { return color_; }
    float getStart() const { return start_; }
    float getEnd() const { return end_; }

private:
    void enableGL() const;
    void disableGL() const;

    vector4 color_{0.0f, 0.0f, 0.0f, 1.0f};
    float start_ = 0.0f;
    float end_ = 100.0f;
};

} // namespace vesk
