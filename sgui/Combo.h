#pragma once

#include "sgui/Window.h"

namespace sgui {

class Button;
class List;
class ListItem;
class MouseEvent;

// A drop-down choice: the chosen entry's text with a drop button; the button or a press on the
// text opens the list below it, choosing an entry or pressing elsewhere closes it. Reports
// EVENT_COMBO_CHOOSE with the entry.
class Combo : public Window {
public:
    static constexpr int comboID = 112;
    static constexpr float listHeight = 150;
    // Draws above ordinary windows, so that later siblings do not cover the open list.
    static constexpr float listDrawOrder = 1.5f;

    Combo(Window* parent, Point position, Point size);

    bool handleEvent(Event* event) override;
    void draw() override;
    // Hiding hides the list too; showing leaves it closed. Tool tips keep their own state.
    void setVisible(bool visible) override;

    // Passed to the list.
    virtual void addItem(ListItem* item);
    // Empties the list; nothing is chosen.
    virtual void clear();
    virtual List* getList() const;
    virtual ListItem* getChosenItem() const;
    // The list's item at the index becomes the chosen one and the combo's text; an index
    // outside the list changes nothing.
    virtual void choose(std::size_t index);

    Button* getButton() const { return button_; }

private:
    bool handlePress(const MouseEvent& event);
    bool handleRelease(const MouseEvent& event);

    Button* button_;
    List* list_;
    ListItem* chosen_ = nullptr;
};

} // namespace sgui
