/*
 * Keeps the window tree and works out what follows from a window's place in it: global position,
 * clipping, hit tests, projection, visibility and stacking. Parent links are changed through
 * attach(), which keeps parent_ and the parent's children_ in step. Global coordinates are
 * computed on demand by walking up the parents, so moving a window carries its subtree along.
 * Creation, closing and destruction are posted as events, and a window can only be constructed
 * while an App exists.
 */
#include "sgui/Window.h"

#include "sgui/App.h"
#include "sgui/Dispatcher.h"
#include "sgui/Error.h"
#include "sgui/Event.h"
#include "sgui/Font.h"
#include "sgui/View.h"

#include <GL/gl.h>

#include <algorithm>
#include <cassert>
#include <vector>

namespace sgui {

namespace {

// Runs while font_ is initialised. That member is declared before the colours, so the check comes
// before their initialisers dereference App::instance(); reordering the members would break this.
App& requireApp()
{
    App* app = App::instance();
    if (!app)
        throw Error("Window::Window(): no application");
    return *app;
}

} // namespace

Window::Window(Window* parent, Point position, Point size, const std::wstring& text, int id)
    : id_(id), font_(requireApp().getDefaultFont()), text_(text),
      foregroundColor_(App::instance()->getForegroundColor()),
      backgroundColor_(App::instance()->getBackgroundColor()),
      borderColor_(App::instance()->getBorderColor()), position_(position), size_(size)
{
    attach(parent);
    post(new Event(EVENT_CREATE, this));
}

Window::Window(Window* parent) : Window(parent, Point(), Point()) {}

// Virtual calls made here reach Window's own versions, since the derived part is already gone. A
// class that overrides destroyChildren() has to call it from its own destructor, as View does.
Window::~Window()
{
    destroyChildren();
    post(new DestructEvent(this, id_));
    attach(nullptr);
    // The application holds pointers to windows, such as the focus and the hover, which must be
    // dropped before this memory goes away.
    if (App* app = App::instance()) {
        app->forgetWindow(this);
        app->getDispatcher()->forget(this);
    }
}

// Null detaches the window, and attaching to the current parent again moves it to the end of the
// list. The assertion rules out cycles, on which the walks up the parents in toGlobal() and
// clipRect() would not end.
void Window::attach(Window* parent)
{
    assert(parent != this && !(parent && isAncestorOf(parent)));
    if (parent_)
        parent_->children_.remove(this);
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
}

void Window::destroyChildren()
{
    // Each child takes itself out of the list while it is deleted.
    while (!children_.empty())
        children_.front()->release();
}

void Window::update()
{
    // Works on a copy because a child may leave the list during its update(), for example through
    // close(), and that would invalidate the iterator. The copy holds plain pointers, so an
    // update() must not delete a sibling still to come.
    const std::vector<Window*> children(children_.begin(), children_.end());
    for (Window* child : children)
        child->update();
}

void Window::draw() {}

void Window::close()
{
    post(new Event(EVENT_CLOSE, this, this));
    // Leaving the tree at once ends drawing and updates through the parent before the deletion
    // happens.
    attach(nullptr);
}

bool Window::isAncestorOf(const Window* window) const
{
    for (; window; window = window->getParent())
        if (window == this)
            return true;
    return false;
}

// Visibility is not checked here; ToggleButton::handleEvent() tests isVisible() first for that
// reason.
bool Window::hitTest(Point point) const
{
    Rect rect = getScreenRect();
    if (!unclipped_ && parent_)
        rect = parent_->clipRect(rect, this);
    return rect.contains(point);
}

// With no scrolling, (1, 1) in a window at (10, 5) whose parent is a root at (100, 50) becomes
// (111, 56). toLocal() subtracts the same terms.
Point Window::toGlobal(Point point) const
{
    for (const Window* w = this; w; w = w->getParent())
        point += w->getScrollOffset() + w->getPosition();
    return point;
}

Point Window::toLocal(Point point) const
{
    for (const Window* w = this; w; w = w->getParent())
        point -= w->getScrollOffset() + w->getPosition();
    return point;
}

// A rectangle from x 150 to 250 in a window that ends at 180 is cut to 150 to 180 before the
// parent cuts it further. This version only passes asking on.
Rect Window::clipRect(const Rect& rect, const Window* asking) const
{
    const Rect clipped = rect.intersect(getScreenRect());
    return parent_ ? parent_->clipRect(clipped, asking) : clipped;
}

void Window::setupProjection()
{
    View* view = App::instance() ? App::instance()->getView() : nullptr;
    if (!view)
        return;
    const Point global = getGlobalPosition();
    // An unclipped window keeps the root's viewport and projection and is moved into place by a
    // translation. A clipped one gets a viewport over its visible part, so its model matrix stays
    // the identity.
    if (unclipped_) {
        view->setupRootProjection();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(global.x, global.y, 0);
        return;
    }
    const Rect clip = clipRect(getScreenRect(), this);
    view->setViewport(Point(clip.left, clip.top), Point(clip.width(), clip.height()));
    // The part of the window's own space that is visible, plus one unit on each side so that
    // outlines on the window's edges stay inside the viewport.
    const float left = clip.left - global.x;
    const float top = clip.top - global.y;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // For a window at x 100 whose visible part starts at 120 and is 50 wide, left is 20 and the
    // projection spans 19 to 71. The larger y is passed as the bottom, which makes y run
    // downwards.
    glOrtho(left - 1, left + clip.width() + 1, top + clip.height() + 1, top - 1, -1, 5000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

int Window::getID() const { return id_; }
float Window::getDrawOrder() const { return drawOrder_; }
const Color& Window::getForegroundColor() const { return foregroundColor_; }
const Color& Window::getBackgroundColor() const { return backgroundColor_; }
const Color& Window::getBorderColor() const { return borderColor_; }
const std::wstring& Window::getText() const { return text_; }
Point Window::getPosition() const { return position_; }
Point Window::getSize() const { return size_; }

Point Window::getScrollOffset() const
{
    static const Point none;
    return none;
}

Rect Window::getRect() const { return Rect::ofSize(getSize()); }
bool Window::isVisible() const { return visible_; }
bool Window::isUnclipped() const { return unclipped_; }
Point Window::getGlobalPosition() const { return toGlobal(Point()); }

void Window::setDrawOrder(float order) { drawOrder_ = order; }
void Window::setForegroundColor(const Color& color) { foregroundColor_ = color; }
void Window::setBackgroundColor(const Color& color) { backgroundColor_ = color; }
void Window::setBorderColor(const Color& color) { borderColor_ = color; }
void Window::setText(const std::wstring& text) { text_ = text; }
void Window::setPosition(Point position) { position_ = position; }
void Window::setSize(Point size) { size_ = size; }
void Window::setUnclipped(bool unclipped) { unclipped_ = unclipped; }

// Earlier states are not remembered: a child hidden on its own becomes visible when its parent is
// shown. A child that does not follow is skipped along with its subtree.
void Window::setVisible(bool visible)
{
    visible_ = visible;
    for (Window* child : children_)
        if (child->followsParentVisibility())
            child->setVisible(visible);
}

void Window::raiseChild(Window* child)
{
    auto found = std::find(children_.begin(), children_.end(), child);
    // splice() relinks the node without copying it, so iterators to the children stay valid.
    if (found != children_.end())
        children_.splice(children_.end(), children_, found);
}

void Window::move(Point delta) { setPosition(getPosition() + delta); }

void Window::raise()
{
    if (parent_)
        parent_->raiseChild(this);
    raiseEvents();
}

void Window::raiseEvents()
{
    if (App* app = App::instance())
        app->getDispatcher()->queueRaise(this);
    for (Window* child : children_)
        child->raiseEvents();
}

Window* Window::getParent() const { return parent_; }
const std::list<Window*>& Window::getChildren() const { return children_; }

// Looks at direct children only. Windows created without an identifier have 0, so a search for it
// would match an arbitrary one.
Window* Window::findChild(int id) const
{
    if (id == 0)
        return nullptr;
    for (Window* child : children_)
        if (child->getID() == id)
            return child;
    return nullptr;
}

void Window::setParent(Window* parent) { attach(parent); }

void Window::addChild(Window* child)
{
    if (child)
        child->setParent(this);
}

// Detaches without deleting: the window no longer goes away with this parent. The parent check
// keeps a child of another window where it is.
void Window::removeChild(Window* child)
{
    if (child && child->getParent() == this)
        child->setParent(nullptr);
}

Font* Window::getFont() const { return font_; }
void Window::setFont(Font* font) { font_ = font; }

void Window::drawText(const std::wstring& text, const Rect& rect, int alignment)
{
    // The qualified name selects the free function; plain drawText would find this member instead.
    sgui::drawText(font_, text, rect, alignment);
}

bool Window::followsParentVisibility() const { return true; }

Rect Window::getScreenRect() const { return Rect::at(getGlobalPosition(), getSize()); }

} // namespace sgui
