/*
 * Copies the front buffer into a bitmap and saves it as a PNG under a name made from the clock and
 * the SDL tick count.
 */
#include "vesk/Screenshot.h"

#include <GL/glew.h>
#include <SDL/SDL.h>

#include <ctime>
#include <vector>

#include "vesk/Bitmap.h"

namespace vesk {

std::string screenshotFileName(long long seconds, unsigned int ticks)
{
    return std::to_string(seconds) + std::to_string(ticks) + ".png";
}

std::string saveScreenshot(int width, int height)
{
    // Tested before the casts, since a negative size would become a huge unsigned one.
    if (width <= 0 || height <= 0)
        return std::string();
    const unsigned int w = static_cast<unsigned int>(width);
    const unsigned int h = static_cast<unsigned int>(height);
    std::vector<Bitmap::Pixel> pixels(static_cast<std::size_t>(w) * h);
    glReadBuffer(GL_FRONT);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glReadBuffer(GL_BACK);

    // GL's row 0 is the bottom of the screen.
    Bitmap bitmap(w, h);
    for (unsigned int y = 0; y < h; ++y) {
        // With h = 480, target row 0 takes source row 479.
        const Bitmap::Pixel* source = pixels.data() + static_cast<std::size_t>(h - 1 - y) * w;
        Bitmap::Pixel* target = bitmap.row(y);
        for (unsigned int x = 0; x < w; ++x) {
            target[x] = source[x];
            // The alpha read back is whatever drawing left there and would show as transparency in
            // the PNG.
            target[x].a = 255;
        }
    }
    const std::string name = screenshotFileName(static_cast<long long>(std::time(nullptr)), SDL_GetTicks());
    return bitmap.save(name) ? name : std::string();
}

} // namespace vesk
