#pragma once

#include "sgui/MenuCursor.h"
#include "sgui/Window.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace trenzel {

// The menu cursor: lets the keyboard or the joystick drive the visible buttons, edit boxes,
// drop-down lists and list items of the front-most panel. The direction inputs move a pulsing
// highlight between them (wrapping around at the edges), the first button becomes a pointer
// press and release at the centre of the selected control. A click on an edit box focuses it;
// until Return, the keys are typed there and move nothing. One lives under the root view for
// the whole run.
//
// It never uses a window it has not just found in the tree: windows are deleted before the
// toolkit reports their destruction, so every stored pointer is checked against the live tree
// first.
class Selecter : public sgui::Window, public sgui::IMenuCursor {
public:
    // Input bits (keyboard and joystick OR-ed), as the input words have them.
    using InputSource = std::function<std::uint16_t()>;
    using PanelFilter = std::function<bool(const sgui::Window*)>;

    static constexpr std::uint16_t clickBit = 0x10;
    // The highlight draws above ordinary windows and below tool tips.
    static constexpr float cursorDrawOrder = 1.5f;
    // How far the highlight moves toward the selected window per update.
    static constexpr float easing = 0.4f;

    explicit Selecter(sgui::Window* parent);
    ~Selecter() override;

    // The cursor of the run, or none.
    static Selecter* instance();

    bool handleEvent(sgui::Event* event) override;
    void update() override;
    void draw() override;

    // Finds the front-most panel and its candidates now; selects the first candidate when
    // nothing is selected.
    void rescan() override;
    // Rescans at the start of the next update.
    void requestRescan() override { rescanPending_ = true; }
    sgui::Window* getSelected() const override { return selected_; }
    // None clears the selection.
    void setSelected(sgui::Window* window) override { selected_ = window; }
    sgui::Window* getCurrentPanel() const { return currentPanel_; }
    // In the order found, and sorted by the centres' x and y.
    const std::vector<sgui::Window*>& getCandidates() const { return candidates_; }
    const std::vector<sgui::Window*>& getCandidatesByX() const { return byX_; }
    const std::vector<sgui::Window*>& getCandidatesByY() const { return byY_; }
    int getCounter() const { return counter_; }
    float getTextScale() const { return textScale_; }
    // The highlight's alpha for the current counter: 0.4 ... 1.0, 72 updates per period.
    float getAlpha() const;

    // Default: the keyboard and joystick readers of the input devices.
    void setInputSource(InputSource source);
    // Panels the cursor never enters (the chat dialog); default: none.
    void setIgnoredPanel(PanelFilter filter);

    void moveUp();
    void moveDown();
    void moveLeft();
    void moveRight();

private:
    using WindowSet = std::vector<const sgui::Window*>; // sorted

    sgui::Window* treeRoot() const;
    WindowSet liveWindows() const;
    static bool contains(const WindowSet& set, const sgui::Window* window);
    void rescan(const WindowSet& live);
    // A candidate edit box has the keyboard focus.
    bool editing() const;
    void walk(sgui::Window* window);
    bool isIgnored(const sgui::Window* window) const;
    // Moves along one axis; `before` looks toward smaller centres.
    void moveAlong(const std::vector<sgui::Window*>& sorted, bool vertical, bool before);
    void selectionChanged();
    void postPointer(int type, sgui::Point position, unsigned buttons);

    std::vector<sgui::Window*> candidates_;
    std::vector<sgui::Window*> byX_;
    std::vector<sgui::Window*> byY_;
    sgui::Window* currentPanel_ = nullptr;
    sgui::Window* selected_ = nullptr;
    bool rescanPending_ = true;
    int counter_ = 0;
    float textScale_ = 1.5f;

    // Compared only: what was selected at the end of the last update.
    const sgui::Window* lastSelected_ = nullptr;
    std::uint16_t previousBits_ = 0;
    // A release is sent only for a press that was sent; without a selection it goes where
    // the press went.
    bool pointerDown_ = false;
    sgui::Point pressPosition_;
    InputSource input_;
    PanelFilter ignored_;
};

} // namespace trenzel
