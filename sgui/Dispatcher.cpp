#include "sgui/Dispatcher.h"

#include "sgui/App.h"
#include "sgui/Error.h"
#include "sgui/Event.h"
#include "sgui/Panel.h"
#include "sgui/Window.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

namespace sgui {

std::atomic<Dispatcher*> Dispatcher::timerOwner_{nullptr};
std::atomic<int> Dispatcher::runningCallbacks_{0};

Dispatcher::Dispatcher(App* app) : app_(app)
{
    timerOwner_.store(this);
}

Dispatcher::~Dispatcher()
{
    Dispatcher* self = this;
    timerOwner_.compare_exchange_strong(self, nullptr);
    // A callback that already picked up this dispatcher must finish before the members go.
    while (runningCallbacks_.load() > 0)
        SDL_Delay(1);
    removeAllTimers();
    for (Event* event : takePending())
        event->release();
}

void Dispatcher::subscribe(int type, EventClient* client)
{
    vesk::ScopedLock lock(mutex_);
    std::list<EventClient*>& clients = subscriptions_[type];
    if (std::find(clients.begin(), clients.end(), client) == clients.end())
        clients.push_front(client);
}

void Dispatcher::unsubscribe(EventClient* client)
{
    vesk::ScopedLock lock(mutex_);
    for (auto& entry : subscriptions_)
        entry.second.remove(client);
    if (current_)
        removedDuringEvent_.insert(client);
}

void Dispatcher::post(Event* event)
{
    vesk::ScopedLock lock(mutex_);
    queue_.push_back(event);
}

void Dispatcher::dispatch()
{
    vesk::ScopedLock lock(mutex_);
    while (!queue_.empty()) {
        std::unique_ptr<Event, void (*)(Event*)> event(queue_.front(),
                                                       [](Event* e) { e->release(); });
        queue_.pop_front();
        current_ = event.get();
        removedDuringEvent_.clear();

        auto found = subscriptions_.find(event->getType());
        if (found != subscriptions_.end()) {
            // A handler may subscribe, unsubscribe or delete clients; the copy keeps the order
            // of this event, the removed set skips the clients that are gone.
            const std::vector<EventClient*> clients(found->second.begin(), found->second.end());
            for (EventClient* client : clients) {
                if (removedDuringEvent_.count(client) != 0)
                    continue;
                const bool panel = dynamic_cast<Panel*>(client) != nullptr;
                if (client->handleEvent(event.get()))
                    event->countHandled(panel);
            }
        }
        applyRaises();
        if (app_)
            app_->afterEvent(event.get());
        current_ = nullptr;
        removedDuringEvent_.clear();
    }
    // Raises asked for outside a dispatch take effect here, even when no event came.
    applyRaises();
}

void Dispatcher::applyRaises()
{
    // Each window goes to the front of every list in queue order, so the last one queued ends
    // up first.
    for (std::size_t i = 0; i < raiseQueue_.size(); ++i) {
        EventClient* client = raiseQueue_[i];
        for (auto& entry : subscriptions_) {
            entry.second.remove(client);
            entry.second.push_front(client);
        }
    }
    raiseQueue_.clear();
}

void Dispatcher::queueRaise(Window* window)
{
    vesk::ScopedLock lock(mutex_);
    raiseQueue_.erase(std::remove(raiseQueue_.begin(), raiseQueue_.end(), window),
                      raiseQueue_.end());
    raiseQueue_.push_back(window);
}

void Dispatcher::forget(const Window* window)
{
    vesk::ScopedLock lock(mutex_);
    raiseQueue_.erase(std::remove(raiseQueue_.begin(), raiseQueue_.end(), window),
                      raiseQueue_.end());
    for (Event* event : queue_)
        event->forgetWindow(window);
    if (current_)
        current_->forgetWindow(window);
    for (auto it = timers_.begin(); it != timers_.end();) {
        auto next = std::next(it);
        if (it->second.target == window)
            removeTimer(it->first);
        it = next;
    }
}

unsigned Dispatcher::addTimer(Window* target, std::uint32_t milliseconds, bool repeat)
{
    vesk::ScopedLock lock(mutex_);
    const unsigned id = nextTimer_++;
    // The callback needs the mutex, so it cannot see the entry before it is complete.
    SDL_TimerID timer = SDL_AddTimer(milliseconds, &Dispatcher::timerCallback,
                                     reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
    if (!timer)
        throw Error(std::string("Timer::start(): ") + SDL_GetError());
    timers_[id] = TimerEntry{target, repeat, timer};
    return id;
}

void Dispatcher::removeTimer(unsigned id)
{
    vesk::ScopedLock lock(mutex_);
    auto found = timers_.find(id);
    if (found == timers_.end())
        return;
    // Removed under the mutex: a callback of this timer that is waiting for the mutex still
    // holds SDL's record alive, so the id cannot have been reused by another timer.
    SDL_RemoveTimer(static_cast<SDL_TimerID>(found->second.sdlTimer));
    timers_.erase(found);
}

bool Dispatcher::hasTimer(unsigned id) const
{
    vesk::ScopedLock lock(mutex_);
    return timers_.count(id) != 0;
}

void Dispatcher::removeAllTimers()
{
    vesk::ScopedLock lock(mutex_);
    while (!timers_.empty())
        removeTimer(timers_.begin()->first);
}

std::uint32_t Dispatcher::fireTimer(unsigned id, std::uint32_t interval)
{
    vesk::ScopedLock lock(mutex_);
    auto found = timers_.find(id);
    if (found == timers_.end())
        return 0;
    queue_.push_back(new TimerEvent(found->second.target));
    if (found->second.repeat)
        return interval;
    // Answering 0 makes SDL drop its record itself.
    timers_.erase(found);
    return 0;
}

std::uint32_t Dispatcher::timerCallback(std::uint32_t interval, void* param)
{
    runningCallbacks_.fetch_add(1);
    std::uint32_t next = 0;
    if (Dispatcher* owner = timerOwner_.load())
        next = owner->fireTimer(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(param)),
                                interval);
    runningCallbacks_.fetch_sub(1);
    return next;
}

std::vector<Event*> Dispatcher::takePending()
{
    vesk::ScopedLock lock(mutex_);
    std::vector<Event*> events(queue_.begin(), queue_.end());
    queue_.clear();
    return events;
}

Event* Dispatcher::takeNext()
{
    vesk::ScopedLock lock(mutex_);
    if (queue_.empty())
        return nullptr;
    Event* event = queue_.front();
    queue_.pop_front();
    return event;
}

std::vector<EventClient*> Dispatcher::getSubscribers(int type) const
{
    vesk::ScopedLock lock(mutex_);
    auto found = subscriptions_.find(type);
    if (found == subscriptions_.end())
        return {};
    return std::vector<EventClient*>(found->second.begin(), found->second.end());
}

std::vector<int> Dispatcher::getSubscribedTypes() const
{
    vesk::ScopedLock lock(mutex_);
    std::vector<int> types;
    for (const auto& entry : subscriptions_)
        types.push_back(entry.first);
    return types;
}

std::vector<Window*> Dispatcher::getRaiseQueue() const
{
    vesk::ScopedLock lock(mutex_);
    return raiseQueue_;
}

std::size_t Dispatcher::getPendingCount() const
{
    vesk::ScopedLock lock(mutex_);
    return queue_.size();
}

} // namespace sgui
