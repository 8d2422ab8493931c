#pragma once
// An RGBA image in memory, row 0 at the top as in the file, and its PNG files.

#include <cstdio>
#include <string>

#include "vesk/Object.h"
#include "vesk/RGBA.h"
#include "vesk/array2.h"

namespace vesk {

class Bitmap : public array2<RGBA<unsigned char>>, public Object {
public:
    using Pixel = RGBA<unsigned char>;

    // Larger images are refused: no texture of the game comes near it, and a damaged header must
    // not make the loader ask for gigabytes.
    static constexpr unsigned int maxSide = 8192;

    Bitmap() = default;
    Bitmap(unsigned int width, unsigned int height) : array2(width, height) {}

    // Empties the bitmap, then reads it by the last three characters of the path: "png" only.
    // "bmp", "tga" and anything else answer false, as does a path of four characters or fewer.
    // A missing or damaged file answers false and leaves the bitmap empty. An image that is
    // neither RGB nor RGB with alpha (palette, grey, grey with alpha) loads at its size with
    // every byte zero; an RGB image gets alpha 255.
    bool load(const std::string& path);
    // By the same rule; only PNG is written (8-bit RGB with alpha, rows top first).
    bool save(const std::string& path) const;

    // The PNG reader and writer on an open stream (binary mode).
    bool readPNG(std::FILE* file);
    bool writePNG(std::FILE* file) const;
};

} // namespace vesk
