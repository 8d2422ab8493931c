#pragma once

#include "sgui/EventClient.h"
#include "sgui/Geometry.h"

#include <list>
#include <string>

namespace sgui {

class Font;

// A node of the window tree. Positions are relative to the parent's client area, in logical
// units; every window draws in its own coordinates, (0, 0) to its size.
class Window : public EventClient {
public:
    // Attaches the window to the parent (when given) and posts EVENT_CREATE. Colours and font
    // come from the application's defaults.
    Window(Window* parent, Point position, Point size, const std::wstring& text = std::wstring(),
           int id = 0);
    explicit Window(Window* parent = nullptr);
    // Releases the children, posts a DestructEvent, leaves the parent and every subscription.
    ~Window() override;

    // Releases every child.
    virtual void destroyChildren();
    // Updates the children in list order.
    virtual void update();
    virtual void draw();
    // Deferred deletion: posts EVENT_CLOSE and leaves the parent; the application deletes the
    // window after that event, so a window may close itself inside its own handler.
    virtual void close();
    // True for this window and every window in its subtree.
    virtual bool isAncestorOf(const Window* window) const;
    // Whether the logical point lies on the window's visible part (its whole rectangle when it
    // is unclipped).
    virtual bool hitTest(Point point) const;
    virtual Point toGlobal(Point point) const;
    virtual Point toLocal(Point point) const;
    // The rectangle (global) cut to this window and, in turn, to each of its ancestors. The
    // asking window lets scrolled windows treat their own bars differently.
    virtual Rect clipRect(const Rect& rect, const Window* asking) const;
    // Viewport and matrices for drawing in the window's own coordinates (needs the view).
    virtual void setupProjection();

    virtual int getID() const;
    virtual float getDrawOrder() const;
    virtual const Color& getForegroundColor() const;
    virtual const Color& getBackgroundColor() const;
    virtual const Color& getBorderColor() const;
    virtual const std::wstring& getText() const;
    virtual Point getPosition() const;
    virtual Point getSize() const;
    virtual Point getScrollOffset() const;
    // The window's rectangle in its own coordinates: right = width, left 0, top 0, bottom height.
    virtual Rect getRect() const;
    virtual bool isVisible() const;
    virtual bool isUnclipped() const;
    virtual Point getGlobalPosition() const;

    virtual void setDrawOrder(float order);
    virtual void setForegroundColor(const Color& color);
    virtual void setBackgroundColor(const Color& color);
    virtual void setBorderColor(const Color& color);
    virtual void setText(const std::wstring& text);
    virtual void setPosition(Point position);
    virtual void setSize(Point size);
    virtual void setUnclipped(bool unclipped);
    // Applies to every descendant that follows its parent's visibility (tool tips do not).
    virtual void setVisible(bool visible);

    // Moves the child to the end of the list: drawn last among equal draw orders.
    virtual void raiseChild(Window* child);
    virtual void move(Point delta);
    // To the end of the parent's list, and this subtree to the front of every subscription list.
    virtual void raise();
    // Queues this window and then its descendants, depth first, for the dispatcher's raise.
    virtual void raiseEvents();

    virtual Window* getParent() const;
    virtual const std::list<Window*>& getChildren() const;
    // The first child with this identifier; 0 never matches.
    virtual Window* findChild(int id) const;
    // Leaves the old parent's list and joins the end of the new one's (none: detached).
    virtual void setParent(Window* parent);
    virtual void addChild(Window* child);
    virtual void removeChild(Window* child);

    virtual Font* getFont() const;
    virtual void setFont(Font* font);
    // Text in the current GL colour with the window's font; nothing without a font.
    virtual void drawText(const std::wstring& text, const Rect& rect, int alignment);

    // False for windows that keep their own visibility when an ancestor is shown or hidden.
    virtual bool followsParentVisibility() const;

    // The window's rectangle in global logical coordinates.
    Rect getScreenRect() const;
    float getWidth() const { return size_.x; }
    float getHeight() const { return size_.y; }

protected:
    int id_;
    Font* font_;
    std::wstring text_;
    Color foregroundColor_;
    Color backgroundColor_;
    Color borderColor_;
    Point position_;
    Point size_;
    float drawOrder_ = 1;
    bool visible_ = true;
    bool unclipped_ = false;
    Window* parent_ = nullptr;
    std::list<Window*> children_;

private:
    void attach(Window* parent);
};

} // namespace sgui
