/*
 * Answers the time from one replaceable function, falling back to SDL's counter while that
 * function is empty.
 */
#include "sgui/Clock.h"

#include <SDL.h>

#include <utility>

namespace sgui {

namespace {

std::function<std::uint32_t()>& tickSource()
{
    // Constructed on first use, so static initialisers can call in too.
    static std::function<std::uint32_t()> source;
    return source;
}

} // namespace

std::uint32_t getTicks()
{
    const auto& source = tickSource();
    return source ? source() : SDL_GetTicks();
}

void setTickSource(std::function<std::uint32_t()> source)
{
    tickSource() = std::move(source);
}

} // namespace sgui
