#pragma once

#include "sgui/Window.h"

namespace sgui {

// One line of a list; the list that receives it becomes its parent and owns it. The game
// derives its record and server lines from it.
class ListItem : public Window {
public:
    explicit ListItem(const std::wstring& text);

    void draw() override;

    virtual bool isSelected() const;
    virtual void setSelected(bool selected);

private:
    bool selected_ = false;
};

} // namespace sgui
