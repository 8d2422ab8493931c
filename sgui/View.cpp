/*
 * Opens the video mode and draws each frame from the window tree. setSize() sets the mode, the
 * lasting GL state and the default font; drawWindows() then clears the frame and has each window
 * in the sorted list set up its projection and draw. scale_ holds logical units per pixel, so
 * going to logical units multiplies by it and going to pixels divides.
 */
#include "sgui/View.h"

#include "sgui/App.h"

#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sgui {

namespace {

// The starting window itself is not added. For a view this means its background comes from the
// clear in drawWindows(), not from a draw() call.
void collect(const Window& window, std::vector<Window*>& out)
{
    for (Window* child : window.getChildren()) {
        if (!child->isVisible())
            continue;
        out.push_back(child);
        collect(*child, out);
    }
}

} // namespace

View::View(Point realSize, const std::string& caption, Point logicalSize, bool fullscreen)
    : Window(nullptr, Point(), logicalSize), caption_(caption), fullscreen_(fullscreen)
{
    // A logical width of 640 on 1280 pixels gives 0.5. This has to come before setSize(), which
    // multiplies the pixel size by the scale to get the logical size back.
    if (realSize.x > 0)
        scale_ = Point(logicalSize.x / realSize.x, logicalSize.y / realSize.y);
    SDL_WM_SetCaption(caption_.c_str(), caption_.c_str());
    if (App* app = App::instance())
        app->setView(this);
    // When a constructor throws, its destructor does not run, so the registration must be undone
    // here or the application would keep a pointer to a dead view.
    try {
        setSize(realSize);
    } catch (...) {
        if (App* app = App::instance(); app && app->getView() == this)
            app->setView(nullptr);
        throw;
    }
}

View::~View()
{
    // The children go first, while the view is still registered.
    destroyChildren();
    if (App* app = App::instance(); app && app->getView() == this)
        app->setView(nullptr);
}

void View::setSize(Point size)
{
    Window::setSize(Point(size.x * scale_.x, size.y * scale_.y));
    realSize_ = size;
    Uint32 flags = SDL_OPENGL;
    int bits = 0;
    if (fullscreen_) {
        flags |= SDL_FULLSCREEN;
        bits = 32;
    } else if (const SDL_VideoInfo* info = SDL_GetVideoInfo()) {
        bits = info->vfmt->BitsPerPixel;
    }
    if (!SDL_SetVideoMode(static_cast<int>(size.x), static_cast<int>(size.y), bits, flags))
        throw std::runtime_error(SDL_GetError());

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_BLEND);
    glClearColor(0, 0, 0, 0);
    if (App* app = App::instance())
        app->loadDefaultFont();
}

void View::setupRootProjection()
{
    glViewport(0, 0, static_cast<GLsizei>(realSize_.x), static_cast<GLsizei>(realSize_.y));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, getSize().x, getSize().y, 0, -1, 5000);
}

void View::setViewport(Point position, Point size)
{
    // Edges are rounded one by one so that neighbouring windows share their pixel borders.
    const long left = std::lround(position.x / scale_.x);
    const long right = std::lround((position.x + size.x) / scale_.x);
    const long top = std::lround(position.y / scale_.y);
    const long bottom = std::lround((position.y + size.y) / scale_.y);
    // GL measures y from the bottom edge: in a window 480 pixels high, a rectangle from y 100 to
    // 120 starts at 480 - 120 = 360.
    const long height = std::lround(realSize_.y);
    // glViewport refuses a negative width or height with GL_INVALID_VALUE and keeps the old
    // viewport, so both are held at zero or more.
    glViewport(static_cast<GLint>(left), static_cast<GLint>(height - bottom),
               static_cast<GLsizei>(std::max(0L, right - left)),
               static_cast<GLsizei>(std::max(0L, bottom - top)));
}

Point View::toLogical(Point pixel) const
{
    return Point(pixel.x * scale_.x, pixel.y * scale_.y);
}

Point View::toPixels(Point logical) const
{
    return Point(logical.x / scale_.x, logical.y / scale_.y);
}

std::vector<Window*> View::collectDrawList(const Window& root)
{
    std::vector<Window*> windows;
    collect(root, windows);
    std::stable_sort(windows.begin(), windows.end(), [](const Window* a, const Window* b) {
        return a->getDrawOrder() < b->getDrawOrder();
    });
    return windows;
}

void View::drawWindows()
{
    setupRootProjection();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const Color& background = getBackgroundColor();
    glClearColor(background.r, background.g, background.b, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The list holds plain pointers collected before the loop, so a draw() must not delete
    // windows. The matrix stacks do not save the viewport; Window::setupProjection() sets it again
    // for each window.
    for (Window* window : collectDrawList(*this)) {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        window->setupProjection();
        window->draw();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
}

void View::draw()
{
    drawWindows();
    SDL_GL_SwapBuffers();
}

} // namespace sgui
