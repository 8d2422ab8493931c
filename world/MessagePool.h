#pragma once
// One thread's messages of one kind. Pools only grow: after a rewind the messages that are no
// longer in use are handed out again, so a steady game allocates no messages.

#include <cstddef>
#include <memory>
#include <vector>

namespace trenzel {

template <class T>
class MessagePool {
public:
    MessagePool() = default;
    MessagePool(const MessagePool&) = delete;
    MessagePool& operator=(const MessagePool&) = delete;

    // Does not mark the message in use; queueing it does.
    T* create()
    {
        while (cursor_ < messages_.size() && messages_[cursor_]->isInUse())
            ++cursor_;
        if (cursor_ == messages_.size()) {
            if (blocks_.empty() || usedInBlock_ == blockSize) {
                blocks_.push_back(std::make_unique<T[]>(blockSize));
                usedInBlock_ = 0;
            }
            messages_.push_back(&blocks_.back()[usedInBlock_++]);
        }
        return messages_[cursor_++];
    }

    void rewind() { cursor_ = 0; }
    // The messages it has handed out at least once.
    std::size_t size() const { return messages_.size(); }

private:
    // Messages made one after the other lie side by side: the walk reads every object's update
    // message and the collision phase's contacts in about the order they were made.
    static constexpr std::size_t blockSize = 64;
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t usedInBlock_ = 0;
    std::vector<T*> messages_;
    unsigned cursor_ = 0;
};

} // namespace trenzel
