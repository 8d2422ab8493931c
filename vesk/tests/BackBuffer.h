#pragma once
// The back buffer of the current GL context as a picture (640 × 480, top row first), and
// pictures kept for review in the build folder.

#include <filesystem>
#include <string>
#include <vector>

#include <GL/glew.h>

#include "vesk/Bitmap.h"

namespace vesk::test {

inline Bitmap readBackBuffer()
{
    std::vector<unsigned char> rgb(640 * 480 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    Bitmap picture(640, 480);
    for (unsigned y = 0; y < 480; ++y)
        for (unsigned x = 0; x < 640; ++x) {
            const unsigned char* p = &rgb[((479 - y) * 640 + x) * 3];
            picture(x, y) = Bitmap::Pixel(p[0], p[1], p[2], 255);
        }
    return picture;
}

// As FOLDER/NAME.png under the build folder (made when missing).
inline void keepPicture(const Bitmap& picture, const std::string& folder, const std::string& name)
{
    const std::string dir = std::string(TRENZEL_BINARY_DIR) + "/" + folder;
    std::filesystem::create_directories(dir);
    picture.save(dir + "/" + name + ".png");
}

} // namespace vesk::test
