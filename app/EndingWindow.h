#pragma once
// The ending, over the game screen after the last stage: the screen darkens over three seconds,
// three lines type themselves out, and the game ends.

#include <array>
#include <string>

#include "sgui/Window.h"

namespace trenzel {

class EndingWindow : public sgui::Window {
public:
    static constexpr int fadeLength = 180;
    // Updates after the fade at which each line starts typing, and at which the game ends.
    static constexpr std::array<int, 3> lineStarts = {30, 100, 200};
    static constexpr int endUpdate = 320;

    explicit EndingWindow(sgui::Window* gameScreen);

    void update() override;
    void draw() override;

    // Updates since the fade was complete.
    int getCounter() const { return counter_; }
    // The part of line i shown now.
    std::wstring getShownText(int i) const;

private:
    int counter_ = 0;
    std::array<std::wstring, 3> texts_;
    std::array<std::size_t, 3> shown_{};
};

} // namespace trenzel
