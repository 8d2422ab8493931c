/*
 * Formats printf-style arguments into a 256-byte buffer, so longer text is cut to 255 characters.
 */
#include "world/DebugText.h"

#include <cstdarg>
#include <cstdio>

namespace trenzel {

std::string debugText(const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

} // namespace trenzel
