#pragma once

#include "sgui/Geometry.h"
#include "sgui/Object.h"

#include <map>
#include <memory>
#include <string>

namespace sgui {

class Dispatcher;
class Event;
class Font;
class View;
class Window;

// The toolkit's application: SDL, the dispatcher, default colours and fonts, the root view and
// the main loop. Exactly one exists at a time; the game's application derives from it.
class App : public Object {
public:
    // Registers itself as the application and initialises SDL (timer, video, joystick); throws
    // std::runtime_error with SDL's text when that fails, Error when an application exists.
    App(int argc, char** argv);
    // Deletes the root view's children, the windows still waiting for deletion and the root
    // view, then the fonts; quits SDL and deletes the dispatcher.
    ~App() override;

    static App* instance();

    // Until quit: processEvents, draw, sleep 1 ms.
    virtual void loop();
    // SDL events into toolkit events, dispatch, then the window tree's update.
    virtual void processEvents();
    // The root view's draw (the whole tree and the buffer swap).
    virtual void draw();
    // Once per dispatched event, after all subscribers: deletes the source of EVENT_CLOSE.
    virtual bool afterEvent(Event* event);
    // loop, then release (the application deletes itself); answers 0.
    virtual int run();
    virtual void quit();
    // Loads the default font path at the default size; tells the standard error stream when
    // that fails (text is then not drawn).
    virtual bool loadDefaultFont();

    virtual Dispatcher* getDispatcher() const;
    virtual const Color& getForegroundColor() const;
    virtual const Color& getBackgroundColor() const;
    virtual const Color& getBorderColor() const;
    virtual Font* getDefaultFont() const;
    // The loaded font of that path and size, or none.
    virtual Font* findFont(const std::string& name, int size) const;
    virtual Window* getFocus() const;
    virtual Window* getHover() const;
    virtual View* getView() const;
    // True when the path is loaded already or loads now; the first font loaded becomes the
    // default. A font that cannot be loaded answers false.
    virtual bool loadFont(const std::string& path, int size);
    // Only for fonts that no window uses any more.
    virtual void unloadFont(const std::string& path);
    virtual void setForegroundColor(const Color& color);
    virtual void setBackgroundColor(const Color& color);
    virtual void setBorderColor(const Color& color);
    virtual void setDefaultFont(Font* font);
    virtual void setDefaultFontPath(const std::string& path);
    virtual void setDefaultFontSize(int size);
    // Posts EVENT_BLUR for the old and EVENT_FOCUS for the new window when they differ.
    virtual void setFocus(Window* window);
    // Posts EVENT_MOUSE_LEAVE for the old and EVENT_MOUSE_ENTER for the new window.
    virtual void setHover(Window* window);
    virtual void setView(View* view);

    bool isQuitting() const { return quit_; }
    int getArgc() const { return argc_; }
    char** getArgv() const { return argv_; }
    const std::string& getDefaultFontPath() const { return defaultFontPath_; }
    int getDefaultFontSize() const { return defaultFontSize_; }
    // A window being deleted stops being the focus or hover window.
    void forgetWindow(const Window* window);

protected:
    // Takes the pending SDL events (until a quit) and posts their translations.
    void pumpSDLEvents();

    int argc_;
    char** argv_;
    std::unique_ptr<Dispatcher> dispatcher_;
    Color foregroundColor_{1, 1, 1, 1};
    Color backgroundColor_{0, 0, 0, 0.7f};
    Color borderColor_{1, 1, 1, 1};
    std::string defaultFontPath_;
    int defaultFontSize_ = 12;
    Font* defaultFont_ = nullptr;
    std::map<std::string, std::unique_ptr<Font>> fonts_;
    View* view_ = nullptr;
    Window* focus_ = nullptr;
    Window* hover_ = nullptr;
    bool quit_ = false;

private:
    static App* instance_;
};

} // namespace sgui
