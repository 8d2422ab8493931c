/*
 * Copies the drawn pixels into memory once, on construction; look-ups, counting and PNG output
 * then use that copy and are unaffected by later drawing. Construct a Frame with the GL context
 * current, after drawing and before swapping buffers. Pixels are three bytes each with no padding
 * between rows, a layout shared by the constructor, at() and writePng().
 */
#pragma once
// Test support for display tests: the frame read back from the GL back buffer, top row first,
// with pixel look-ups and a PNG writer.

#include <GL/gl.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <vector>

namespace sguitest {

struct Rgb {
    int r, g, b;
    friend bool operator==(Rgb a, Rgb c) { return a.r == c.r && a.g == c.g && a.b == c.b; }
    // Every channel within the tolerance.
    bool near(Rgb c, int tolerance) const
    {
        return std::abs(r - c.r) <= tolerance && std::abs(g - c.g) <= tolerance &&
               std::abs(b - c.b) <= tolerance;
    }
};

// GoogleTest prints colours through this when a comparison fails.
inline std::ostream& operator<<(std::ostream& out, Rgb c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

constexpr Rgb black{0, 0, 0};
constexpr Rgb red{255, 0, 0};
constexpr Rgb green{0, 255, 0};
constexpr Rgb blue{0, 0, 255};
constexpr Rgb yellow{255, 255, 0};
constexpr Rgb magenta{255, 0, 255};

// The frame, top row first.
class Frame {
public:
    Frame(int width, int height) : width_(width), height_(height), pixels_(width * height * 3)
    {
        // The default alignment of 4 would pad rows: at width 5 a row of 15 bytes would take 16
        // and overrun the buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        // GL delivers the bottom row first, so row y is copied from row height - 1 - y; at height
        // 480, row 0 comes from row 479.
        std::vector<unsigned char> bottomUp(pixels_.size());
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
        for (int y = 0; y < height; ++y)
            std::copy_n(&bottomUp[(height - 1 - y) * width * 3], width * 3, &pixels_[y * width * 3]);
    }
    // Needs x in [0, width) and y in [0, height).
    Rgb at(int x, int y) const
    {
        const unsigned char* p = &pixels_[(y * width_ + x) * 3];
        return Rgb{p[0], p[1], p[2]};
    }
    // Pixels in [x0, x1) x [y0, y1) that are not black.
    int litIn(int x0, int y0, int x1, int y1) const
    {
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!(at(x, y) == black))
                    ++lit;
        return lit;
    }
    bool writePng(const char* path) const
    {
        FILE* file = std::fopen(path, "wb");
        if (!file)
            return false;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports errors by jumping back here, whichever call below failed; the structures
        // and the file are then released.
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            std::fclose(file);
            return false;
        }
        png_init_io(png, file);
        png_set_IHDR(png, info, width_, height_, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height_; ++y)
            png_write_row(png, &pixels_[y * width_ * 3]);
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        // Closing flushes the last buffered bytes, so a write error can still show up here.
        return std::fclose(file) == 0;
    }

private:
    int width_;
    int height_;
    std::vector<unsigned char> pixels_;
};

} // namespace sguitest
