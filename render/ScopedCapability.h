#pragma once
// Sets a GL capability (GL_FOG, GL_BLEND ...) for a scope and puts back what it was. The post
// effects draw screen rectangles that a stage's fog or a caller's blending must not touch.

namespace trenzel {

class ScopedCapability {
public:
    ScopedCapability(unsigned int capability, bool on);
    ~ScopedCapability();
    ScopedCapability(const ScopedCapability&) = delete;
    ScopedCapability& operator=(const ScopedCapability&) = delete;

private:
    unsigned int capability_;
    bool was_;
    bool on_;
};

} // namespace trenzel
