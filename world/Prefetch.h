#pragma once
// Asks for the first cache lines of an object that a loop will read a few rounds later: the
// walk and the collision phase go through more objects than a core's cache holds.

#include <cstddef>

namespace trenzel {

inline void prefetchLines(const void* object, std::size_t lines)
{
    const char* p = static_cast<const char*>(object);
    for (std::size_t line = 0; line < lines; ++line)
        __builtin_prefetch(p + 64 * line);
}

} // namespace trenzel
