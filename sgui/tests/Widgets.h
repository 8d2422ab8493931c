#pragma once
// Test support for the controls: a parent window that records the widget events it is sent,
// a fixture that feeds synthetic pointer and key events, and a clock the test sets.

#include "Headless.h"

#include "sgui/Clock.h"
#include "sgui/DialogEvent.h"
#include "sgui/EditEvent.h"
#include "sgui/ListEvent.h"
#include "sgui/ScrollEvent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sguitest {

struct Posted {
    int type = 0;
    sgui::Window* source = nullptr;
    sgui::Window* destination = nullptr;
    int index = -1;
    sgui::ListItem* item = nullptr;
    std::wstring text;
    float offset = 0;
    float change = 0;
    bool result = false;
};

// Records every widget event (28-36, 41, 43), whatever its destination.
class EventSink : public sgui::Window {
public:
    EventSink(sgui::Window* parent, sgui::Point position, sgui::Point size)
        : Window(parent, position, size)
    {
        for (int type : {28, 29, 30, 31, 32, 33, 34, 35, 36, 41, 43})
            subscribe(type);
    }
    bool handleEvent(sgui::Event* event) override
    {
        Posted p;
        p.type = event->getType();
        p.source = event->getSource();
        p.destination = event->getDestination();
        if (auto* e = dynamic_cast<sgui::ListEvent*>(event)) {
            p.index = e->getIndex();
            p.item = e->getItem();
        } else if (auto* e = dynamic_cast<sgui::EditEvent*>(event)) {
            p.text = e->getText();
        } else if (auto* e = dynamic_cast<sgui::ScrollEvent*>(event)) {
            p.offset = e->getOffset();
            p.change = e->getChange();
        } else if (auto* e = dynamic_cast<sgui::DialogEvent*>(event)) {
            p.result = e->getResult();
        }
        events.push_back(p);
        return false;
    }
    // The types of the events from this source, in order (all sources when none is given).
    std::vector<int> types(const sgui::Window* source = nullptr) const
    {
        std::vector<int> out;
        for (const Posted& p : events)
            if (!source || p.source == source)
                out.push_back(p.type);
        return out;
    }
    std::vector<Posted> from(const sgui::Window* source) const
    {
        std::vector<Posted> out;
        for (const Posted& p : events)
            if (p.source == source)
                out.push_back(p);
        return out;
    }

    std::vector<Posted> events;
};

class WidgetTest : public ::testing::Test {
protected:
    WidgetTest()
    {
        sgui::setTickSource([this] { return now; });
    }
    ~WidgetTest() override { sgui::setTickSource(nullptr); }

    // Posts and dispatches one event; answers how many clients took it (panels and others).
    int send(sgui::Event* event)
    {
        // What is queued already goes first, so the first record after it is this event's.
        app.dispatch();
        app.after.clear();
        app.getDispatcher()->post(event);
        app.dispatch();
        return app.after.empty() ? 0 : app.after.front().handled + app.after.front().panelHandled;
    }
    int mouse(int type, sgui::Point position, unsigned buttons = sgui::MOUSE_LEFT,
              sgui::Point motion = sgui::Point())
    {
        return send(new sgui::MouseEvent(type, position, motion, position, motion, buttons));
    }
    int press(sgui::Point p, unsigned buttons = sgui::MOUSE_LEFT)
    {
        return mouse(sgui::EVENT_MOUSE_DOWN, p, buttons);
    }
    int release(sgui::Point p, unsigned buttons = sgui::MOUSE_LEFT)
    {
        return mouse(sgui::EVENT_MOUSE_UP, p, buttons);
    }
    int moveTo(sgui::Point p, sgui::Point motion = sgui::Point())
    {
        return mouse(sgui::EVENT_MOUSE_MOVE, p, 0, motion);
    }
    void click(sgui::Point p)
    {
        press(p);
        release(p);
    }
    int key(int symbol, std::uint16_t unicode = 0, int type = sgui::EVENT_KEY_DOWN)
    {
        return send(new sgui::KeyboardEvent(type, symbol, unicode));
    }
    void settle() { app.dispatch(); }

    std::uint32_t now = 1000;
    HeadlessApp app;
    EventSink root{nullptr, sgui::Point(), sgui::Point(640, 480)};
};

} // namespace sguitest
