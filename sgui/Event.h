#pragma once
// Toolkit events. The type numbers are the protocol between the toolkit, the widgets and the
// game's code: never renumber them.

#include "sgui/Geometry.h"
#include "sgui/Object.h"

#include <cstdint>

namespace sgui {

class Window;

enum EventType : int {
    EVENT_CREATE = 1,           // source: the new window
    EVENT_DESTROY = 2,          // DestructEvent
    EVENT_CLOSE = 3,            // source and destination: the closing window
    EVENT_QUIT = 4,
    EVENT_VIDEO_RESIZE = 5,     // ResizeEvent
    EVENT_ICONIFY = 7,
    EVENT_RESTORE = 8,
    EVENT_APP_MOUSE_ENTER = 9,
    EVENT_APP_FOCUS = 10,
    EVENT_APP_BLUR = 11,
    EVENT_APP_MOUSE_LEAVE = 12,
    EVENT_FOCUS = 13,           // destination: the window that gained the toolkit focus
    EVENT_MOUSE_ENTER = 14,     // destination: the window the mouse entered
    EVENT_BLUR = 15,            // destination: the window that lost the toolkit focus
    EVENT_MOUSE_LEAVE = 16,     // destination: the window the mouse left
    EVENT_MOUSE_DOWN = 17,      // MouseEvent
    EVENT_MOUSE_UP = 18,        // MouseEvent
    EVENT_MOUSE_MOVE = 19,      // MouseEvent
    EVENT_KEY_DOWN = 21,        // KeyboardEvent
    EVENT_KEY_UP = 22,          // KeyboardEvent
    EVENT_JOY_BUTTON_DOWN = 23, // JoyEvent
    EVENT_JOY_BUTTON_UP = 24,   // JoyEvent
    EVENT_JOY_AXIS = 25,        // JoyEvent
    EVENT_TIMER = 26,           // TimerEvent, destination: the timer's window
    EVENT_PANEL_RESIZE = 27,    // ResizeEvent, source: the panel, destination: its parent
    // Posted by the widgets, source the control, destination its parent.
    EVENT_BUTTON_PRESS = 28,
    EVENT_BUTTON_CLICK = 29,
    EVENT_EDIT_CHANGE = 30,
    EVENT_EDIT_RETURN = 31,
    EVENT_SCROLL = 32,
    EVENT_LIST_SELECT = 33,
    EVENT_LIST_DESELECT = 34,
    EVENT_LIST_DOUBLE_CLICK = 35,
    EVENT_COMBO_CHOOSE = 36,
    EVENT_DIALOG_CLOSED = 41,   // source: the dialog, destination: its parent
    EVENT_DIALOG_ANSWER = 43,
};

// Mouse button flags: a press or release carries its button, a motion every button held.
enum MouseButton : unsigned {
    MOUSE_LEFT = 1,
    MOUSE_MIDDLE = 2,
    MOUSE_RIGHT = 4,
    MOUSE_WHEEL_UP = 8,
    MOUSE_WHEEL_DOWN = 16,
};

class Event : public Object {
public:
    explicit Event(int type, Window* source = nullptr, Window* destination = nullptr)
        : type_(type), source_(source), destination_(destination) {}

    int getType() const { return type_; }
    Window* getSource() const { return source_; }
    Window* getDestination() const { return destination_; }
    // How many subscribers took the event so far in this dispatch: those that are not panels,
    // and the panels (sgui::Panel and derived). Controls leave alone what another took.
    int getHandled() const { return handled_; }
    int getPanelHandled() const { return panelHandled_; }
    bool isTaken() const { return handled_ != 0 || panelHandled_ != 0; }

    // Used by the dispatcher.
    void countHandled(bool byPanel) { ++(byPanel ? panelHandled_ : handled_); }
    // A window being deleted is no longer named by the events that still wait in the queue.
    void forgetWindow(const Window* window);

private:
    int type_;
    Window* source_;
    Window* destination_;
    int handled_ = 0;
    int panelHandled_ = 0;
};

class KeyboardEvent : public Event {
public:
    KeyboardEvent(int type, int key, std::uint16_t unicode, Window* destination = nullptr)
        : Event(type, nullptr, destination), key_(key), unicode_(unicode) {}
    int getKey() const { return key_; } // SDL key symbol
    std::uint16_t getUnicode() const { return unicode_; }

private:
    int key_;
    std::uint16_t unicode_;
};

class MouseEvent : public Event {
public:
    MouseEvent(int type, Point position, Point motion, Point pixelPosition, Point pixelMotion,
               unsigned buttons, Window* destination = nullptr)
        : Event(type, nullptr, destination), position_(position), motion_(motion),
          pixelPosition_(pixelPosition), pixelMotion_(pixelMotion), buttons_(buttons) {}
    Point getPosition() const { return position_; }   // logical
    Point getMotion() const { return motion_; }       // logical
    Point getPixelPosition() const { return pixelPosition_; }
    Point getPixelMotion() const { return pixelMotion_; }
    unsigned getButtons() const { return buttons_; }  // MouseButton flags

private:
    Point position_;
    Point motion_;
    Point pixelPosition_;
    Point pixelMotion_;
    unsigned buttons_;
};

class JoyEvent : public Event {
public:
    JoyEvent(int type, int joystick, int button, int axis, int value, Window* destination = nullptr)
        : Event(type, nullptr, destination), joystick_(joystick), button_(button), axis_(axis),
          value_(value) {}
    int getJoystick() const { return joystick_; }
    int getButton() const { return button_; }
    int getAxis() const { return axis_; }
    int getValue() const { return value_; }

private:
    int joystick_;
    int button_;
    int axis_;
    int value_;
};

class ResizeEvent : public Event {
public:
    ResizeEvent(int type, Point size, Point change, Window* source = nullptr,
                Window* destination = nullptr)
        : Event(type, source, destination), size_(size), change_(change) {}
    Point getSize() const { return size_; }
    Point getChange() const { return change_; }

private:
    Point size_;
    Point change_;
};

class DestructEvent : public Event {
public:
    // The window is already gone when the event is handled: compare the pointer, never use it.
    DestructEvent(const Window* window, int id)
        : Event(EVENT_DESTROY), window_(window), id_(id) {}
    const Window* getWindow() const { return window_; }
    int getID() const { return id_; }

private:
    const Window* window_;
    int id_;
};

class TimerEvent : public Event {
public:
    explicit TimerEvent(Window* destination) : Event(EVENT_TIMER, nullptr, destination) {}
};

} // namespace sgui
