#pragma once
// One thread's messages of one kind. Pools only grow: after a rewind the messages that are no
// longer in use are handed out again, so a steady game allocates no messages.

#include <vector>

namespace trenzel {

template <class T>
class MessagePool {
public:
    MessagePool() = default;
    MessagePool(const MessagePool&) = delete;
    MessagePool& operator=(const MessagePool&) = delete;
    ~MessagePool()
    {
        for (T* m : messages_)
            delete m;
    }

    // Does not mark the message in use; queueing it does.
    T* create()
    {
        while (cursor_ < messages_.size() && messages_[cursor_]->isInUse())
            ++cursor_;
        if (cursor_ == messages_.size())
            messages_.push_back(new T());
        return messages_[cursor_++];
    }

    void rewind() { cursor_ = 0; }
    std::size_t size() const { return messages_.size(); }

private:
    std::vector<T*> messages_;
    unsigned cursor_ = 0;
};

} // namespace trenzel
