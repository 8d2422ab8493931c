/*
 * Lets keyboard and joystick work the menus by moving a highlight between controls and posting
 * mouse events at the chosen one. A rescan walks the window tree, gathers the controls of the
 * front-most panel and sorts them by x and by y; the move functions then search those lists. Each
 * update() first drops pointers to windows that have gone, then eases the highlight along, reads
 * the input bits, moves or clicks, and finally announces a changed selection. Windows are not
 * owned here, so a stored pointer has to be checked against the live tree before it is used.
 */
#include "app/Selecter.h"

#include "input/InputDevices.h"
#include "sgui/App.h"
#include "sgui/Button.h"
#include "sgui/Combo.h"
#include "sgui/Edit.h"
#include "sgui/Drawing.h"
#include "sgui/Event.h"
#include "sgui/List.h"
#include "sgui/ListItem.h"
#include "sgui/Panel.h"
#include "sgui/ScrollBar.h"
#include "sgui/View.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <typeinfo>

namespace trenzel {

namespace {

// The most recently built cursor; the destructor clears it only if it still points to the one
// being destroyed, so an older cursor cannot unregister a newer one.
Selecter* currentSelecter = nullptr;

sgui::Point centreOf(const sgui::Window* window)
{
    const sgui::Point position = window->getGlobalPosition();
    const sgui::Point size = window->getSize();
    return sgui::Point(position.x + size.x / 2, position.y + size.y / 2);
}

void collect(const sgui::Window* window, std::vector<const sgui::Window*>& out)
{
    out.push_back(window);
    for (const sgui::Window* child : window->getChildren())
        collect(child, out);
}

std::uint16_t readDevices()
{
    // Both devices are merged into one set of bits, so a button held on one hides a press of the
    // same button on the other.
    return static_cast<std::uint16_t>(readKeyboardBits() | readJoystickBits());
}

} // namespace

Selecter::Selecter(sgui::Window* parent)
    : Window(parent, sgui::Point(260, 300), sgui::Point(120, 20)), input_(readDevices)
{
    drawOrder_ = cursorDrawOrder;
    subscribe(sgui::EVENT_CREATE);
    subscribe(sgui::EVENT_DESTROY);
    subscribe(sgui::EVENT_EDIT_RETURN);
    currentSelecter = this;
    sgui::setMenuCursor(this);
}

Selecter::~Selecter()
{
    if (currentSelecter == this)
        currentSelecter = nullptr;
    if (sgui::getMenuCursor() == this)
        sgui::setMenuCursor(nullptr);
}

Selecter* Selecter::instance() { return currentSelecter; }

void Selecter::setInputSource(InputSource source) { input_ = std::move(source); }
void Selecter::setIgnoredPanel(PanelFilter filter) { ignored_ = std::move(filter); }

bool Selecter::isIgnored(const sgui::Window* window) const
{
    // Without a filter no panel is ignored.
    return ignored_ && ignored_(window);
}

bool Selecter::handleEvent(sgui::Event* event)
{
    switch (event->getType()) {
    case sgui::EVENT_CREATE:
        // Only marked here; the next update() does the walk, so many controls created together
        // cost a single rescan.
        rescanPending_ = true;
        // A new panel takes over the cursor: with the selection cleared, the rescan picks the
        // first control of the panel then in front.
        if (dynamic_cast<sgui::Panel*>(event->getSource()))
            selected_ = nullptr;
        return false;
    case sgui::EVENT_DESTROY: {
        // The window is gone already: compare, never use.
        const sgui::Window* gone = static_cast<sgui::DestructEvent*>(event)->getWindow();
        if (gone == selected_)
            selected_ = nullptr;
        if (gone == currentPanel_)
            currentPanel_ = nullptr;
        rescan();
        return false;
    }
    case sgui::EVENT_EDIT_RETURN:
        // Taking the focus away makes editing() false, so the direction keys move the cursor
        // again.
        for (sgui::Window* candidate : candidates_)
            if (candidate == event->getSource())
                if (auto* edit = dynamic_cast<sgui::Edit*>(candidate))
                    edit->unfocus();
        return false;
    default:
        return false;
    }
}

sgui::Window* Selecter::treeRoot() const
{
    sgui::Window* root = const_cast<Selecter*>(this);
    while (root->getParent())
        root = root->getParent();
    return root;
}

// Takes a sorted snapshot of the addresses in the tree. contains() relies on that order for its
// binary search, so both must use the same comparison; std::less orders unrelated pointers, which
// a plain < does not guarantee.
Selecter::WindowSet Selecter::liveWindows() const
{
    WindowSet live;
    collect(treeRoot(), live);
    // Only looked up, so the order of addresses never reaches a result.
    std::sort(live.begin(), live.end(), std::less<const sgui::Window*>());
    return live;
}

bool Selecter::contains(const WindowSet& set, const sgui::Window* window)
{
    return std::binary_search(set.begin(), set.end(), window, std::less<const sgui::Window*>());
}

void Selecter::rescan() { rescan(liveWindows()); }

void Selecter::rescan(const WindowSet& live)
{
    rescanPending_ = false;
    // The lookup comes before isVisible(), since a window missing from the snapshot may already be
    // deleted.
    if (selected_ && (!contains(live, selected_) || !selected_->isVisible()))
        selected_ = nullptr;
    candidates_.clear();
    currentPanel_ = nullptr;
    // Always from the root: a dialog opened on the root view while another panel is current
    // must be found too. The last panel met is the front-most one.
    walk(treeRoot());
    auto sortBy = [this](std::vector<sgui::Window*>& sorted, bool vertical) {
        sorted = candidates_;
        // The stable sort keeps controls with equal centres in tree order, so moves among them do
        // not change from one rescan to the next.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [vertical](const sgui::Window* a, const sgui::Window* b) {
                             return vertical ? centreOf(a).y < centreOf(b).y
                                             : centreOf(a).x < centreOf(b).x;
                         });
    };
    sortBy(byX_, false);
    sortBy(byY_, true);
    // candidates_ is still in tree order, so the default is the first control met, not the topmost
    // or leftmost.
    if (!selected_ && !candidates_.empty())
        selected_ = candidates_.front();
}

// Gathers the clickable controls below a window, depth first. Entering a panel discards what was
// gathered before it: if panel A holds two buttons and a later sibling B holds one, only B's
// button remains.
void Selecter::walk(sgui::Window* window)
{
    for (sgui::Window* child : window->getChildren()) {
        // Hidden controls (a group of a dialog that is not in use, a closed drop-down list)
        // cannot be clicked.
        if (child == this || !child->isVisible())
            continue;
        if (dynamic_cast<sgui::Button*>(child) || dynamic_cast<sgui::Edit*>(child)) {
            candidates_.push_back(child);
        } else if (auto* list = dynamic_cast<sgui::List*>(child)) {
            for (std::size_t i = 0; i < list->getItemCount(); ++i)
                candidates_.push_back(list->getItem(i));
        } else if (dynamic_cast<sgui::Combo*>(child)) {
            walk(child); // its drop button, and the entries while the list is open
        } else if (dynamic_cast<sgui::Panel*>(child)) {
            if (isIgnored(child))
                continue;
            currentPanel_ = child;
            candidates_.clear();
            // The exact type is required: a plain window is just a container to look through,
            // while a derived kind not handled above is skipped together with its children.
            walk(child);
        } else if (const sgui::Window& plain = *child; typeid(plain) == typeid(sgui::Window)) {
            walk(child);
        }
    }
}

void Selecter::update()
{
    Window::update();
    ++counter_;

    // A window deleted outside the dispatch is reported only by the next one.
    const WindowSet live = liveWindows();
    if (selected_ && !contains(live, selected_)) {
        selected_ = nullptr;
        rescanPending_ = true;
    }
    // The sorted lists hold the same pointers as candidates_, so one missing window calls for a
    // rescan before a move reads its position.
    for (const sgui::Window* candidate : candidates_)
        if (!contains(live, candidate))
            rescanPending_ = true;
    if (rescanPending_)
        rescan(live);

    if (selected_) {
        // The highlight's own position is in its parent's coordinates, so the global target is
        // converted first. Each update covers the fraction easing of the remaining distance, which
        // slows the highlight as it arrives.
        sgui::Point target = selected_->getGlobalPosition();
        if (parent_)
            target = parent_->toLocal(target);
        const sgui::Point size = selected_->getSize();
        position_ += sgui::Point((target.x - position_.x) * easing,
                                 (target.y - position_.y) * easing);
        size_ += sgui::Point((size.x - size_.x) * easing, (size.y - size_.y) * easing);
    }

    const std::uint16_t bits = input_ ? input_() : 0;
    // Only changes count, so holding a key moves once. With previous bits 0101 and new bits 0110,
    // pressed is 0010 and released is 0001.
    std::uint16_t pressed = static_cast<std::uint16_t>(bits & ~previousBits_);
    const std::uint16_t released = static_cast<std::uint16_t>(previousBits_ & ~bits);
    previousBits_ = bits;
    // While an edit box it entered has the keys they are typed there, not read as moves;
    // Return gives them back.
    if (editing())
        pressed = 0;
    // Up wins over down and right over left, but one vertical and one horizontal move can both
    // happen in the same update.
    if (pressed & InputBit::up)
        moveUp();
    else if (pressed & InputBit::down)
        moveDown();
    if (pressed & InputBit::right)
        moveRight();
    else if (pressed & InputBit::left)
        moveLeft();
    // pointerDown_ pairs the events: a release is posted only after a press. Since editing()
    // clears pressed but not released, a click that focuses an edit box still gets its mouse up.
    // pressPosition_ serves when the selection has vanished in between.
    if ((pressed & clickBit) && selected_) {
        pressPosition_ = centreOf(selected_);
        pointerDown_ = true;
        postPointer(sgui::EVENT_MOUSE_DOWN, pressPosition_, sgui::MOUSE_LEFT);
    } else if ((released & clickBit) && pointerDown_) {
        pointerDown_ = false;
        postPointer(sgui::EVENT_MOUSE_UP, selected_ ? centreOf(selected_) : pressPosition_,
                    sgui::MOUSE_LEFT);
    }

    // Tested after the rescan and the moves, so a selection changed by either is announced, and
    // several changes in one update post a single mouse move.
    if (selected_ && selected_ != lastSelected_)
        selectionChanged();
    lastSelected_ = selected_;
}

bool Selecter::editing() const
{
    for (const sgui::Window* candidate : candidates_)
        if (auto* edit = dynamic_cast<const sgui::Edit*>(candidate))
            if (edit->isFocused())
                return true;
    return false;
}

void Selecter::selectionChanged()
{
    if (auto* item = dynamic_cast<sgui::ListItem*>(selected_)) {
        if (auto* list = dynamic_cast<sgui::List*>(item->getParent())) {
            // The item's top to the list's top, and the bar's knob along with it.
            const sgui::Point scroll = list->getScrollPosition();
            list->scrollTo(sgui::Point(scroll.x, scroll.y - item->getPosition().y));
            if (sgui::ScrollBar* bar = list->getVerticalBar()) {
                const float range = bar->getRange();
                // The bar's value runs over the whole range, but the list scrolls only by the
                // range less its own height. With range 400 and height 100 the ratio is 0.75, so a
                // scroll position of -150 sets the bar to 200. When everything fits the ratio is
                // not positive, and the division is skipped.
                const float ratio = range > 0 ? (range - list->getSize().y) / range : 0;
                if (ratio > 0)
                    bar->setValue(-list->getScrollPosition().y / ratio);
            }
        }
    }
    postPointer(sgui::EVENT_MOUSE_MOVE, centreOf(selected_), 0);
}

void Selecter::postPointer(int type, sgui::Point position, unsigned buttons)
{
    // Without an application or view the unconverted position stands in for the pixels.
    sgui::Point pixels = position;
    if (sgui::App* app = sgui::App::instance())
        if (sgui::View* view = app->getView())
            pixels = view->toPixels(position);
    post(new sgui::MouseEvent(type, position, sgui::Point(), pixels, sgui::Point(), buttons));
}

// Picks the nearest control lying strictly before or after the selected one on the chosen axis,
// and goes around to the other end if there is none. The list must be sorted on that same axis.
void Selecter::moveAlong(const std::vector<sgui::Window*>& sorted, bool vertical, bool before)
{
    if (sorted.empty())
        return;
    const auto found = std::find(sorted.begin(), sorted.end(), selected_);
    // The selected control may be visible yet outside the current panel. candidates_ cannot be
    // empty here, because the sorted list is a copy of it.
    if (found == sorted.end()) {
        selected_ = candidates_.front();
        return;
    }
    // Past the edge: around to the other end.
    sgui::Window* wrap = before ? sorted.back() : sorted.front();
    const std::size_t index = static_cast<std::size_t>(found - sorted.begin());
    if ((before && index == 0) || (!before && index + 1 == sorted.size())) {
        selected_ = wrap;
        return;
    }
    const sgui::Point from = centreOf(selected_);
    auto key = [vertical](sgui::Point p) { return vertical ? p.y : p.x; };
    sgui::Window* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    auto consider = [&](sgui::Window* candidate) {
        const sgui::Point c = centreOf(candidate);
        // Controls level with the selected one are passed over, so moving down never lands on a
        // neighbour in the same row.
        if (before ? !(key(c) < key(from)) : !(key(c) > key(from)))
            return;
        // The first one met wins a tie.
        const float distance = std::fabs(c.x - from.x) + std::fabs(c.y - from.y);
        // Distance counts both axes. Moving right from (100, 50) with others at (120, 90) and
        // (200, 50) compares 60 with 100 and takes the first, although it lies lower.
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    };
    // Both scans start beside the selected control and go outwards, so a tie goes to the one
    // closer in the sorted list.
    if (before)
        for (std::size_t i = index; i-- > 0;)
            consider(sorted[i]);
    else
        for (std::size_t i = index + 1; i < sorted.size(); ++i)
            consider(sorted[i]);
    // best stays null when the remaining controls all share the selected one's coordinate, as in
    // the last row of a panel.
    selected_ = best ? best : wrap;
}

void Selecter::moveUp() { moveAlong(byY_, true, true); }
void Selecter::moveDown() { moveAlong(byY_, true, false); }
void Selecter::moveLeft() { moveAlong(byX_, false, true); }
void Selecter::moveRight() { moveAlong(byX_, false, false); }

float Selecter::getAlpha() const
{
    // Five degrees an update makes one pulse last 72 updates. The result swings between 0.4 and 1:
    // at count 18 the sine is 1, giving 2 * 0.3 + 0.4 = 1.
    constexpr double radiansPerUpdate = 5.0 * 3.14159265358979323846 / 180.0;
    return static_cast<float>((std::sin(counter_ * radiansPerUpdate) + 1) * 0.3 + 0.4);
}

void Selecter::draw()
{
    if (!selected_)
        return;
    // Additive blending brightens the control beneath instead of covering it. The usual blend
    // function is set again afterwards because it is global GL state and would affect whatever is
    // drawn next.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    sgui::setColor(sgui::Color(0.4f, 0.4f, 0.8f, getAlpha()));
    sgui::fillRect(getRect());
    sgui::setColor(sgui::Color(1, 1, 1, 1));
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace trenzel
