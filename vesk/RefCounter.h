#pragma once
// Intrusive count for the game's shared classes (game, message server, controllers ...): it starts
// at 0 and the last holder deletes. Holders use vesk::Ref<T>. Main thread only, so a plain int
// (vesk::Object is the atomic one, for classes that threads share).

namespace vesk {

class RefCounter {
public:
    RefCounter() = default;
    // A copy is a new object: nobody holds it yet.
    RefCounter(const RefCounter&) {}
    RefCounter& operator=(const RefCounter&) { return *this; }
    virtual ~RefCounter() = default;

    void addRef() const { ++count_; }
    // Deletes the object when this was the last reference.
    void release() const
    {
        if (--count_ == 0)
            delete this;
    }
    int getRefCount() const { return count_; }

private:
    mutable int count_ = 0;
};

} // namespace vesk

namespace trenzel {
using vesk::RefCounter;
} // namespace trenzel
