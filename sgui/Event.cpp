/*
 * Clears source and destination independently, since one window may be both.
 */
#include "sgui/Event.h"

namespace sgui {

void Event::forgetWindow(const Window* window)
{
    if (source_ == window)
        source_ = nullptr;
    if (destination_ == window)
        destination_ = nullptr;
}

} // namespace sgui
