#pragma once

#include <cstdint>

namespace sgui {

class Window;

// Posts EVENT_TIMER to its target window from SDL's timer thread, once or every period until
// stopped. Stopped on destruction; deleting the target stops it as well.
class Timer {
public:
    explicit Timer(Window* target, bool repeat = false);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // (Re)starts the timer; throws Error("Timer::start()") when SDL refuses.
    void start(std::uint32_t milliseconds);
    void stop();
    // False once a one-shot timer has fired.
    bool isRunning() const;
    Window* getTarget() const { return target_; }
    bool isRepeating() const { return repeat_; }

private:
    Window* target_;
    bool repeat_;
    unsigned id_ = 0;
};

} // namespace sgui
