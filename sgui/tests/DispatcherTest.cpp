/*
 * Checks the event queue and the subscriber lists: who is asked in which order, how raising
 * reorders the lists, and when closed or released windows disappear. Handlers log their calls
 * while the app records each event that reaches afterEvent, so one pass can be seen from both
 * ends. Tests subscribe clients, post an event and dispatch on the calling thread; the last test
 * posts from four other threads meanwhile. Subscription order matters throughout, since the newest
 * subscriber is asked first.
 */
#include "Headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace sgui;
using namespace sguitest;

namespace {

// Two types, so that a handler can tell the event it answers from the one it posts.
constexpr int kPing = 200;
constexpr int kPong = 201;

class DispatcherTest : public ::testing::Test {
protected:
    HeadlessApp app;
    std::vector<Call> log;

    Dispatcher& dispatcher() { return *app.getDispatcher(); }
    // Dispatches what window creation queued and forgets it.
    void settle()
    {
        app.dispatch();
        app.after.clear();
        log.clear();
    }
    // The event must come from new: the dispatcher deletes it once it has been through afterEvent.
    void postAndDispatch(Event* event)
    {
        dispatcher().post(event);
        app.dispatch();
    }
    std::vector<int> afterTypes() const
    {
        std::vector<int> types;
        for (const AfterRecord& r : app.after)
            types.push_back(r.type);
        return types;
    }
};

TEST_F(DispatcherTest, NewestSubscriberIsAskedFirstAndPanelsAreCountedApart)
{
    RecordingWindow a(log, "a", true, nullptr);
    RecordingPanel b(log, "b", true, nullptr, Point(), Point(10, 10));
    RecordingWindow c(log, "c", false, nullptr);
    RecordingPanel d(log, "d", false, nullptr, Point(), Point(10, 10));
    for (EventClient* client : {static_cast<EventClient*>(&a), static_cast<EventClient*>(&b),
                                static_cast<EventClient*>(&c), static_cast<EventClient*>(&d)})
        client->subscribe(kPing);
    a.subscribe(kPing); // already in the list: stays where it is

    settle();
    postAndDispatch(new Event(kPing));

    // The subscriptions ran a, b, c, d, so the calls run backwards. That b takes the event does
    // not stop a from being asked.
    ASSERT_EQ((std::vector<std::string>{"d", "c", "b", "a"}), names(log));
    // Each client sees what the clients before it took: the panel b is counted apart from a.
    EXPECT_EQ(0, log[2].handled);
    EXPECT_EQ(0, log[2].panelHandled);
    EXPECT_EQ(0, log[3].handled);
    EXPECT_EQ(1, log[3].panelHandled);
    ASSERT_EQ(1u, app.after.size());
    EXPECT_EQ(1, app.after[0].handled);
    EXPECT_EQ(1, app.after[0].panelHandled);
}

TEST_F(DispatcherTest, EventsPostedByHandlersAreDispatchedInTheSamePass)
{
    RecordingWindow w(log, "w", false, nullptr);
    w.subscribe(kPing);
    w.subscribe(kPong);
    w.action = [&](Event* e) {
        // The window also receives the pong, so posting on every call would keep the queue from
        // ever running empty.
        if (e->getType() == kPing)
            w.post(new Event(kPong));
    };
    postAndDispatch(new Event(kPing));
    ASSERT_EQ(2u, log.size());
    EXPECT_EQ(kPong, log[1].type);
    EXPECT_EQ(0u, dispatcher().getPendingCount());
}

// Counts its deletions in the caller's variable, which must outlive the event.
class CountedEvent : public Event {
public:
    CountedEvent(int type, int& deleted) : Event(type), deleted_(deleted) {}
    ~CountedEvent() override { ++deleted_; }

private:
    int& deleted_;
};

TEST_F(DispatcherTest, EventWithoutSubscribersReachesAfterEventAndIsDeleted)
{
    int deleted = 0;
    // Without this, events queued by the app's start could stand beside the 999 in the record.
    settle();
    postAndDispatch(new CountedEvent(999, deleted));
    EXPECT_EQ(std::vector<int>{999}, afterTypes());
    EXPECT_EQ(1, deleted);
}

TEST_F(DispatcherTest, RaiseMovesTheSubtreeToTheFrontOfEveryList)
{
    // Parents are declared before their children, so on leaving the scope the children are
    // destroyed first.
    Window root(nullptr);
    RecordingWindow other(log, "other", false, &root, Point(), Point());
    RecordingWindow dialog(log, "dialog", false, &root, Point(), Point());
    RecordingWindow first(log, "first", false, &dialog, Point(), Point());
    RecordingWindow grandchild(log, "grandchild", false, &first, Point(), Point());
    RecordingWindow second(log, "second", false, &dialog, Point(), Point());
    RecordingWindow late(log, "late", false, &root, Point(), Point());
    other.subscribe(EVENT_MOUSE_DOWN);
    other.subscribe(EVENT_KEY_DOWN);
    dialog.subscribe(EVENT_MOUSE_DOWN);
    first.subscribe(EVENT_MOUSE_MOVE);
    late.subscribe(EVENT_MOUSE_DOWN); // newest: first in its list before the raise

    // Raised from inside a handler: the rest of that event keeps the old order, the next event
    // of the same pass sees the new one.
    bool raised = false;
    // The guard makes the handler raise and post once; without it each press would post another
    // and the pass would not end.
    late.action = [&](Event*) {
        if (raised)
            return;
        raised = true;
        dialog.raise();
        late.post(new Event(EVENT_MOUSE_DOWN));
    };
    postAndDispatch(new Event(EVENT_MOUSE_DOWN));
    // The first three names are the first press in the old order. The other six are the second
    // press: besides moving the dialog, the raise has entered second, grandchild and first into
    // this list, although they never subscribed to it.
    EXPECT_EQ((std::vector<std::string>{"late", "dialog", "other",
                                        "second", "grandchild", "first", "dialog", "late", "other"}),
              names(log));

    // The last queued descendant first, the raised window after its descendants, then the rest,
    // in every list that exists, subscribed or not.
    const std::vector<EventClient*> subtree{&second, &grandchild, &first, &dialog};
    // The expected order is the reverse of a walk from the dialog down: dialog, first, grandchild,
    // second.
    for (int type : {EVENT_MOUSE_DOWN, EVENT_MOUSE_MOVE, EVENT_KEY_DOWN}) {
        const std::vector<EventClient*> list = dispatcher().getSubscribers(type);
        // Stops the test when the list is too short, because std::equal would read past its end.
        ASSERT_GE(list.size(), subtree.size()) << type;
        EXPECT_TRUE(std::equal(subtree.begin(), subtree.end(), list.begin())) << type;
    }
    // Windows outside the subtree keep their order among themselves, late before other.
    EXPECT_EQ((std::vector<EventClient*>{&second, &grandchild, &first, &dialog, &late, &other}),
              dispatcher().getSubscribers(EVENT_MOUSE_DOWN));
    EXPECT_EQ(&dialog, root.getChildren().back());
    EXPECT_TRUE(dispatcher().getSubscribers(EVENT_JOY_AXIS).empty()); // no list, none made
    EXPECT_TRUE(dispatcher().getRaiseQueue().empty());
}

TEST_F(DispatcherTest, WindowQueuedTwiceForRaiseMovesToTheEnd)
{
    Window a(nullptr);
    Window b(nullptr);
    // Queueing a again does not add a second entry: a, b becomes b, a.
    dispatcher().queueRaise(&a);
    dispatcher().queueRaise(&b);
    dispatcher().queueRaise(&a);
    EXPECT_EQ((std::vector<Window*>{&b, &a}), dispatcher().getRaiseQueue());
}

class Closer : public Window {
public:
    Closer(int& deleted) : Window(nullptr), deleted_(deleted) { subscribe(kPing); }
    ~Closer() override { ++deleted_; }
    // Each close() posts its own close event, yet just the first may delete the window. Deletion
    // has to wait until the current event is finished, since this method is still running and
    // later clients may use the window.
    bool handleEvent(Event*) override
    {
        close();
        close();
        return true;
    }

private:
    int& deleted_;
};

TEST_F(DispatcherTest, WindowClosingItselfTwiceInItsHandlerIsDeletedOnceAfterTheEvent)
{
    int deleted = 0;
    Window parent(nullptr);
    // Must be on the heap, because closing deletes it.
    auto* closer = new Closer(deleted);
    closer->setParent(&parent);
    closer->setText(L"still here");
    // Subscribed before the closer, so asked after it within the same event.
    RecordingWindow older(log, "older", false, nullptr);
    older.subscribe(kPing);
    std::wstring seen;
    // Reads the closer after it has closed itself, within the same event; this works because the
    // deletion is deferred.
    older.action = [&](Event*) { seen = closer->getText(); };

    settle();
    postAndDispatch(new Event(kPing));

    EXPECT_EQ(L"still here", seen);
    EXPECT_EQ(1, deleted);
    EXPECT_TRUE(parent.getChildren().empty());
    // Both close events reached afterEvent; the window's DestructEvent followed the first one.
    EXPECT_EQ((std::vector<int>{kPing, EVENT_CLOSE, EVENT_CLOSE, EVENT_DESTROY}), afterTypes());
}

TEST_F(DispatcherTest, DeletedWindowIsNoLongerNamedByQueuedEventsOrRaised)
{
    RecordingWindow receiver(log, "receiver", false, nullptr);
    receiver.subscribe(kPing);
    // Non-null markers that are never dereferenced. If they are null at the end, the handler did
    // run and the event no longer named the deleted window.
    Window* seenSource = reinterpret_cast<Window*>(1);
    Window* seenDestination = reinterpret_cast<Window*>(1);
    receiver.action = [&](Event* e) {
        seenSource = e->getSource();
        seenDestination = e->getDestination();
    };
    auto* gone = new Window(nullptr);
    // Queued before the release, so the event still holds the pointer twice when the window goes.
    dispatcher().post(new Event(kPing, gone, gone));
    gone->raise();
    gone->release();
    EXPECT_TRUE(dispatcher().getRaiseQueue().empty());
    app.dispatch();
    EXPECT_EQ(nullptr, seenSource);
    EXPECT_EQ(nullptr, seenDestination);
}

TEST_F(DispatcherTest, ClientDeletedByAnEarlierHandlerIsNotAsked)
{
    auto* victim = new RecordingWindow(log, "victim", false, nullptr);
    victim->subscribe(kPing);
    // Subscribed after the victim, so it is asked first and deletes the victim while the same
    // event is still being handed round.
    RecordingWindow killer(log, "killer", false, nullptr);
    killer.subscribe(kPing);
    killer.action = [&](Event*) { victim->release(); };
    postAndDispatch(new Event(kPing));
    EXPECT_EQ(std::vector<std::string>{"killer"}, names(log));
}

TEST_F(DispatcherTest, EventsPostedFromOtherThreadsAllArrive)
{
    std::atomic<int> received{0};
    RecordingWindow counter(log, "counter", false, nullptr);
    counter.subscribe(kPing);
    counter.action = [&](Event*) { ++received; };
    // The recording window logs every event as well, so room for 4 x 1000 entries is made in
    // advance.
    log.reserve(4000);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this] {
            for (int i = 0; i < 1000; ++i)
                dispatcher().post(new Event(kPing));
        });
    // Dispatches while the threads are still posting. The loop ends once 4000 events were
    // received, so a lost event shows as a hang here.
    while (received < 4000) {
        app.dispatch();
        std::this_thread::yield();
    }
    for (std::thread& t : threads)
        t.join();
    // With the posting threads finished, one more pass must find nothing new: the count stays at
    // 4000.
    app.dispatch();
    EXPECT_EQ(4000, received.load());
}

} // namespace
