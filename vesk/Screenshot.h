#pragma once
// The Print Screen writer. Main thread only, with the GL context current.

#include <string>

namespace vesk {

// "%d%d.png": the calendar time in seconds, then the milliseconds since SDL started, so two
// shots in one second get different names.
std::string screenshotFileName(long long seconds, unsigned int ticks);

// Reads width × height pixels of the front buffer from (0, 0), turns them top row first with
// alpha 255, and saves them as a PNG in the working directory. Returns the file name, or "" when
// the file could not be written.
std::string saveScreenshot(int width, int height);

} // namespace vesk
