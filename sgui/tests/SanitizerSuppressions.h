#pragma once
// Reports about SDL internals that sanitizer builds would otherwise fail on; the hook is only
// read by the thread sanitizer's runtime. Include from one source per test program.

// SDL 1.2 starts its timer thread before it creates the timer mutex and publishes it through a
// plain flag.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libSDL-1.2.so\n";
}
