#pragma once

namespace sgui {

// Root of every toolkit class. Windows and events are deleted through release(), so that a
// subclass may one day count references without callers changing.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    virtual void release() { delete this; }
};

} // namespace sgui
