#pragma once

#include "sgui/Window.h"

#include <string>
#include <vector>

namespace sgui {

// The root of the window tree and the program's one SDL/OpenGL window. The tree works in the
// logical size (640 x 480 in the game); the view converts to and from the real window pixels.
class View : public Window {
public:
    // Opens the video mode (std::runtime_error with SDL's text on failure) and registers itself
    // as the application's view.
    View(Point realSize, const std::string& caption, Point logicalSize, bool fullscreen);
    ~View() override;

    // The size is in pixels: the view's own size becomes size x scale, the logical size.
    void setSize(Point size) override;
    // The whole frame: every visible window in draw order, then the buffer swap.
    void draw() override;
    // The frame without the buffer swap.
    void drawWindows();

    // A rectangle in logical units becomes the GL viewport (pixels, y from the bottom).
    virtual void setViewport(Point position, Point size);
    virtual Point toLogical(Point pixel) const;
    virtual Point toPixels(Point logical) const;

    // Viewport over the whole window, orthographic projection over the logical size, y down.
    void setupRootProjection();

    const std::string& getCaption() const { return caption_; }
    Point getScale() const { return scale_; }
    Point getRealSize() const { return realSize_; }
    bool isFullscreen() const { return fullscreen_; }

    // The windows a frame draws: the root's descendants depth first in list order, a hidden
    // window skipped with its subtree, then stably sorted by draw order (ties keep tree order).
    static std::vector<Window*> collectDrawList(const Window& root);

private:
    std::string caption_;
    Point scale_{1, 1};
    bool fullscreen_;
    Point realSize_;
};

} // namespace sgui
