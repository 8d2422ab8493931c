#pragma once

#include "vesk/Thread.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <unordered_set>
#include <vector>

namespace sgui {

class App;
class Event;
class EventClient;
class Window;

// Routes posted events to the clients subscribed to their type, and runs the toolkit's timers.
// Everything but post() and the timer callbacks runs on the main thread.
class Dispatcher {
public:
    // afterEvent of the application is called once per dispatched event (none when app is null).
    explicit Dispatcher(App* app = nullptr);
    ~Dispatcher();
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // Inserts the client at the front of the type's list unless it is already in it.
    void subscribe(int type, EventClient* client);
    // Removes the client from every list; the lists themselves stay.
    void unsubscribe(EventClient* client);
    // Queues the event and takes ownership; callable from any thread.
    void post(Event* event);

    // Hands every queued event, including those posted meanwhile, to its type's subscribers in
    // list order, then applies the raise queue, calls the application's afterEvent and deletes
    // the event. Holds the mutex for the whole pass (handlers may post: it is recursive).
    void dispatch();

    // Queues a window whose subscriptions move to the front of every list after the current
    // event; a window queued again moves to the end of the queue.
    void queueRaise(Window* window);
    // Called by a window being deleted: it leaves the raise queue and its timers stop; queued
    // events and the event being dispatched no longer name it as source or destination.
    void forget(const Window* window);

    // Timers post EVENT_TIMER to their target from SDL's timer thread; a timer that does not
    // repeat ends after its first event. Ids start at 1.
    unsigned addTimer(Window* target, std::uint32_t milliseconds, bool repeat);
    void removeTimer(unsigned id);
    bool hasTimer(unsigned id) const;
    void removeAllTimers();

    // Removes and returns the queued events (the caller owns them).
    std::vector<Event*> takePending();
    // Removes and returns the first queued event, or null.
    Event* takeNext();

    // Read-outs for diagnostics and tests.
    std::vector<EventClient*> getSubscribers(int type) const;
    std::vector<int> getSubscribedTypes() const;
    std::vector<Window*> getRaiseQueue() const;
    std::size_t getPendingCount() const;

private:
    struct TimerEntry {
        Window* target;
        bool repeat;
        void* sdlTimer; // SDL_TimerID
    };

    void applyRaises();
    std::uint32_t fireTimer(unsigned id, std::uint32_t interval);
    static std::uint32_t timerCallback(std::uint32_t interval, void* param);

    App* app_;
    mutable vesk::Mutex mutex_;
    std::map<int, std::list<EventClient*>> subscriptions_;
    std::deque<Event*> queue_;
    std::vector<Window*> raiseQueue_;
    Event* current_ = nullptr;
    // Clients unsubscribed while the current event is handed out; they are skipped for the rest
    // of it. Only looked up, never iterated.
    std::unordered_set<const EventClient*> removedDuringEvent_;
    std::map<unsigned, TimerEntry> timers_;
    unsigned nextTimer_ = 1;

    // SDL's timer thread reaches the dispatcher through these; the destructor waits for running
    // callbacks before it goes.
    static std::atomic<Dispatcher*> timerOwner_;
    static std::atomic<int> runningCallbacks_;
};

} // namespace sgui
