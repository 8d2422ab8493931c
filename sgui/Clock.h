#pragma once
// The toolkit's millisecond clock (double-click windows, tool tip fade-in). It is SDL's tick
// counter; tests put in a source of their own so that timing needs no sleeping.

#include <cstdint>
#include <functional>

namespace sgui {

std::uint32_t getTicks();
// An empty source restores SDL's tick counter.
void setTickSource(std::function<std::uint32_t()> source);

} // namespace sgui
