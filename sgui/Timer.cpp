/*
 * Holds the id of a timer kept by the application's dispatcher, with 0 meaning none.
 */
#include "sgui/Timer.h"

#include "sgui/App.h"
#include "sgui/Dispatcher.h"
#include "sgui/Error.h"

namespace sgui {

namespace {

Dispatcher* dispatcher()
{
    App* app = App::instance();
    return app ? app->getDispatcher() : nullptr;
}

} // namespace

Timer::Timer(Window* target, bool repeat) : target_(target), repeat_(repeat) {}

Timer::~Timer() { stop(); }

void Timer::start(std::uint32_t milliseconds)
{
    // Otherwise the id of a running timer would be overwritten and that timer could not be
    // stopped.
    stop();
    Dispatcher* d = dispatcher();
    if (!d)
        throw Error("Timer::start(): no application");
    id_ = d->addTimer(target_, milliseconds, repeat_);
}

void Timer::stop()
{
    if (id_ == 0)
        return;
    if (Dispatcher* d = dispatcher())
        d->removeTimer(id_);
    id_ = 0;
}

bool Timer::isRunning() const
{
    Dispatcher* d = dispatcher();
    // Firing does not reset id_, so the dispatcher must confirm that the timer still exists.
    return id_ != 0 && d && d->hasTimer(id_);
}

} // namespace sgui
