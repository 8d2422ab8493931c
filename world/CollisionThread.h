#pragma once
// A worker of the collision phase: between two steps it runs collide() for the solids dealt to
// it and keeps the collide messages they send in its own buffer, which the next step delivers.

#include <exception>
#include <vector>

#include "vesk/Thread.h"

namespace trenzel {

class CollideMessage;
class Solid;

class CollisionThread : public vesk::Thread {
public:
    // The thread starts at once and waits for work.
    CollisionThread();
    // Stops and joins the thread.
    ~CollisionThread() override;

    // Main thread, while the worker waits.
    void addWork(Solid* solid);
    std::vector<CollideMessage*>& getBuffer() { return buffer_; }

    // Runs the work list on the worker.
    void start();
    // Returns once the work started last is done; rethrows what collide() raised there.
    void wait();
    void stop();

    int run() override;

private:
    std::vector<Solid*> work_;
    std::vector<CollideMessage*> buffer_;
    std::exception_ptr failure_;
    bool stop_ = false;
    bool go_ = false;   // guarded by goMutex_
    bool done_ = true;  // guarded by doneMutex_
    vesk::Mutex goMutex_;
    vesk::Mutex doneMutex_;
    vesk::Condition goCondition_;
    vesk::Condition doneCondition_;
};

} // namespace trenzel
