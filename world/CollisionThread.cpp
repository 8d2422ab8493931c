#include "world/CollisionThread.h"

#include "world/Solid.h"

namespace trenzel {

CollisionThread::CollisionThread()
{
    work_.reserve(1024);
    launch();
}

CollisionThread::~CollisionThread() { stop(); }

void CollisionThread::addWork(Solid* solid) { work_.push_back(solid); }

void CollisionThread::start()
{
    {
        vesk::ScopedLock lock(doneMutex_);
        done_ = false;
    }
    vesk::ScopedLock lock(goMutex_);
    go_ = true;
    goCondition_.notify();
}

void CollisionThread::wait()
{
    {
        vesk::ScopedLock lock(doneMutex_);
        while (!done_)
            doneCondition_.wait(lock);
    }
    if (failure_) {
        std::exception_ptr failure = failure_;
        failure_ = nullptr;
        std::rethrow_exception(failure);
    }
}

void CollisionThread::stop()
{
    if (!getHandle())
        return;
    {
        vesk::ScopedLock lock(goMutex_);
        stop_ = true;
        go_ = true;
        goCondition_.notify();
    }
    join();
}

int CollisionThread::run()
{
    for (;;) {
        {
            vesk::ScopedLock lock(goMutex_);
            while (!go_)
                goCondition_.wait(lock);
            go_ = false;
            if (stop_)
                break;
        }
        try {
            for (Solid* s : work_)
                s->collide();
        } catch (...) {
            failure_ = std::current_exception();
        }
        work_.clear();
        vesk::ScopedLock lock(doneMutex_);
        done_ = true;
        doneCondition_.notify();
    }
    return 0;
}

} // namespace trenzel
