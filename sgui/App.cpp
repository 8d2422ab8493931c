/*
 * Starts SDL, runs the main loop and takes everything down again for the single application object
 * a process may have. Each pass of the loop turns the waiting SDL events into toolkit events,
 * posts them to the dispatcher, dispatches them, then updates and draws the view. Focus and hover
 * changes go through the same queue, so windows hear of them at dispatch and not inside the
 * setter. The view, focus and hover are plain pointers, so a window that goes away has to be
 * dropped through forgetWindow.
 */
#include "sgui/App.h"

#include "sgui/Dispatcher.h"
#include "sgui/Error.h"
#include "sgui/Event.h"
#include "sgui/Font.h"
#include "sgui/FontLocator.h"
#include "sgui/SDLEvents.h"
#include "sgui/View.h"

#include <SDL.h>

#include <iostream>
#include <stdexcept>
#include <vector>

namespace sgui {

App* App::instance_ = nullptr;

App::App(int argc, char** argv) : argc_(argc), argv_(argv)
{
    // Thrown before anything is changed, so the first application stays registered.
    if (instance_)
        throw Error("App::App(): an application exists already");
    instance_ = this;
    dispatcher_ = std::make_unique<Dispatcher>(this);
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        // The destructor does not run when a constructor throws, so the failure path clears the
        // instance itself; otherwise every later App would be refused. The SDL message is copied
        // first.
        const std::string reason = SDL_GetError();
        dispatcher_.reset();
        instance_ = nullptr;
        throw std::runtime_error(reason);
    }
    SDL_EnableUNICODE(1);
    // A held key repeats after 500 ms, then every 30 ms.
    SDL_EnableKeyRepeat(500, 30);
    defaultFontPath_ = findDefaultFontPath();
}

// The order matters: windows go while the dispatcher still exists, because deleting one clears it
// from the queued events. Fonts and timers go before SDL is shut down, and the dispatcher goes
// last.
App::~App()
{
    if (view_)
        view_->destroyChildren();
    // Windows that closed themselves but whose close event never got dispatched.
    // One at a time: deleting a window clears it from the events still queued.
    while (Event* event = dispatcher_->takeNext()) {
        if (event->getType() == EVENT_CLOSE && event->getSource())
            event->getSource()->release();
        event->release();
    }
    if (view_)
        view_->release();
    view_ = nullptr;
    // This only points into fonts_, so it is cleared before the fonts it may refer to are deleted.
    defaultFont_ = nullptr;
    fonts_.clear();
    dispatcher_->removeAllTimers();
    SDL_Quit();
    instance_ = nullptr;
    dispatcher_.reset();
}

App* App::instance() { return instance_; }

// A quit noticed while processing events still lets that pass draw once; the flag is tested only
// at the top. The 1 ms delay keeps the loop from taking a whole processor.
void App::loop()
{
    while (!quit_) {
        processEvents();
        draw();
        SDL_Delay(1);
    }
}

// Scale, focus and hover are copied into the context once per call, before polling. The events are
// only queued here; their handlers run later, in dispatch.
void App::pumpSDLEvents()
{
    SDLEventContext context;
    if (view_) {
        context.scale = view_->getScale();
        context.realSize = view_->getRealSize();
    }
    context.focus = focus_;
    context.hover = hover_;
    std::vector<std::unique_ptr<Event>> events;
    SDL_Event sdlEvent;
    // Polling stops after SDL_QUIT, but that event is itself still translated and posted.
    while (!quit_ && SDL_PollEvent(&sdlEvent)) {
        if (sdlEvent.type == SDL_QUIT)
            quit_ = true;
        translateSDLEvent(sdlEvent, context, events);
        for (auto& event : events)
            dispatcher_->post(event.release());
        // The pointers were handed to the dispatcher, so the vector holds only nulls by now;
        // without the clear they would be posted again with the next event.
        events.clear();
    }
}

// Handlers run before the update, so what they change in the view is taken up and drawn in the
// same pass.
void App::processEvents()
{
    pumpSDLEvents();
    dispatcher_->dispatch();
    if (view_)
        view_->update();
}

void App::draw()
{
    if (view_)
        view_->draw();
}

// Gives true for a close event even when its source is already gone, and false for all others,
// which it leaves alone.
bool App::afterEvent(Event* event)
{
    if (event->getType() != EVENT_CLOSE)
        return false;
    // Deleting the window clears it from every queued event, so a second close event of the
    // same window finds no source.
    if (Window* window = event->getSource())
        window->release();
    return true;
}

int App::run()
{
    loop();
    // Gives up the application's own reference, so no member may be used after it.
    release();
    return 0;
}

void App::quit() { quit_ = true; }

// A missing font is not fatal: the reason goes to stderr and the caller gets false. An empty path
// means the search in the constructor found nothing.
bool App::loadDefaultFont()
{
    if (loadFont(defaultFontPath_, defaultFontSize_))
        return true;
    if (defaultFontPath_.empty())
        std::cerr << "Font::Font(): no font with Japanese glyphs was found; text is not drawn"
                     " (install a Japanese font such as fonts-ipafont-gothic)\n";
    else
        std::cerr << "Font::Font(): cannot load the font \"" << defaultFontPath_
                  << "\"; text is not drawn\n";
    return false;
}

Dispatcher* App::getDispatcher() const { return dispatcher_.get(); }
const Color& App::getForegroundColor() const { return foregroundColor_; }
const Color& App::getBackgroundColor() const { return backgroundColor_; }
const Color& App::getBorderColor() const { return borderColor_; }
Font* App::getDefaultFont() const { return defaultFont_; }

// Fonts are keyed by path alone, one size each: a font held at 16 is not found when asked for at
// 24.
Font* App::findFont(const std::string& name, int size) const
{
    auto found = fonts_.find(name);
    if (found == fonts_.end() || found->second->getSize() != size)
        return nullptr;
    return found->second.get();
}

Window* App::getFocus() const { return focus_; }
Window* App::getHover() const { return hover_; }
View* App::getView() const { return view_; }

bool App::loadFont(const std::string& path, int size)
{
    if (fonts_.count(path) != 0)
        return true;
    try {
        auto font = std::make_unique<Font>(path, size);
        // The first font loaded becomes the default. The raw pointer stays good after the move
        // below, which moves the owner and not the font.
        if (!defaultFont_)
            defaultFont_ = font.get();
        fonts_[path] = std::move(font);
        return true;
    } catch (const InitializeError&) {
        return false;
    }
}

// If the default font is unloaded, none is chosen in its place, and getDefaultFont gives null
// until another is set or loaded.
void App::unloadFont(const std::string& path)
{
    auto found = fonts_.find(path);
    if (found == fonts_.end())
        return;
    if (defaultFont_ == found->second.get())
        defaultFont_ = nullptr;
    fonts_.erase(found);
}

void App::setForegroundColor(const Color& color) { foregroundColor_ = color; }
void App::setBackgroundColor(const Color& color) { backgroundColor_ = color; }
void App::setBorderColor(const Color& color) { borderColor_ = color; }
void App::setDefaultFont(Font* font) { defaultFont_ = font; }
void App::setDefaultFontPath(const std::string& path) { defaultFontPath_ = path; }
void App::setDefaultFontSize(int size) { defaultFontSize_ = size; }

// Blur is queued before focus, and focus_ has already changed when either is dispatched. Passing
// null only blurs; passing the current window posts nothing.
void App::setFocus(Window* window)
{
    if (window == focus_)
        return;
    if (focus_)
        dispatcher_->post(new Event(EVENT_BLUR, nullptr, focus_));
    focus_ = window;
    if (focus_)
        dispatcher_->post(new Event(EVENT_FOCUS, nullptr, focus_));
}

void App::setHover(Window* window)
{
    if (window == hover_)
        return;
    if (hover_)
        dispatcher_->post(new Event(EVENT_MOUSE_LEAVE, nullptr, hover_));
    hover_ = window;
    if (hover_)
        dispatcher_->post(new Event(EVENT_MOUSE_ENTER, nullptr, hover_));
}

void App::setView(View* view) { view_ = view; }

// Clears the pointers directly, not through setFocus or setHover, which would queue an event with
// the departing window as its source.
void App::forgetWindow(const Window* window)
{
    if (focus_ == window)
        focus_ = nullptr;
    if (hover_ == window)
        hover_ = nullptr;
}

} // namespace sgui
