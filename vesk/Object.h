#pragma once
// Intrusive reference counting for the utility classes: the count starts at 0 and the last
// holder deletes. Holders use vesk::Ref<T>.

#include <atomic>
#include <utility>

namespace vesk {

class Object {
public:
    Object() = default;
    Object(const Object&) : count_(0) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    void addRef() const { count_.fetch_add(1, std::memory_order_relaxed); }
    // Deletes the object when this was the last reference.
    // Out of line: inlined into callers, g++ 12 takes "delete this" on a member of a larger
    // object for a free of a non-heap pointer and warns.
    void release() const;
    int refCount() const { return count_.load(std::memory_order_relaxed); }

private:
    mutable std::atomic<int> count_{0};
};

// A counted reference to any class with addRef()/release() (vesk::Object, trenzel::RefCounter).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : p_(p) { if (p_) p_->addRef(); }
    Ref(const Ref& o) : p_(o.p_) { if (p_) p_->addRef(); }
    Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U>
    Ref(const Ref<U>& o) : p_(o.get()) { if (p_) p_->addRef(); }
    ~Ref() { if (p_) p_->release(); }

    Ref& operator=(Ref o) noexcept { std::swap(p_, o.p_); return *this; }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { Ref().swap(*this); }
    void swap(Ref& o) noexcept { std::swap(p_, o.p_); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.p_ == b.p_; }
    friend bool operator!=(const Ref& a, const Ref& b) { return a.p_ != b.p_; }

private:
    T* p_ = nullptr;
};

} // namespace vesk
