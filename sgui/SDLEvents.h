#pragma once
// Translation of SDL events into toolkit events.

#include "sgui/Geometry.h"

#include <memory>
#include <vector>

union SDL_Event;

namespace sgui {

class Event;
class Window;

struct SDLEventContext {
    Point scale{1, 1};     // logical units per pixel (the view's scale)
    Point realSize;        // the window's size in pixels, for the change of a resize
    Window* focus = nullptr;
    Window* hover = nullptr;
};

// Appends the toolkit events for one SDL event (an activity change may give several, an event
// the toolkit does not use none).
void translateSDLEvent(const SDL_Event& event, const SDLEventContext& context,
                       std::vector<std::unique_ptr<Event>>& out);

} // namespace sgui
