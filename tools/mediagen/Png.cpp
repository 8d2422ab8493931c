/*
 * Saves and loads whole RGBA images through libpng, with the public functions owning the FILE and
 * the vector while plain row helpers talk to the library. A libpng error jumps back into the
 * helper, which frees its structs and returns false; writePng() turns that into an exception,
 * readPng() passes it on. Reading takes two passes over the file, one for the size and one for the
 * pixels.
 */
#include "tools/mediagen/Png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <stdexcept>

namespace trenzel::mediagen {

namespace {

void onPngWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp to png_jmpbuf; these two stay free of C++ objects for that.
bool writeRows(std::FILE* file, int width, int height, const unsigned char* rgba)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, onPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // A null info skips setjmp and shares the cleanup branch. Later libpng errors land here too,
    // so png and info must not be reassigned below this line.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, rgba + static_cast<size_t>(y) * width * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Answers the image size through w and h; rows go into buffer (allocated by the caller after a
// first call with buffer == nullptr that only reads the header).
bool readRows(std::FILE* file, int* w, int* h, unsigned char* buffer, size_t bufferSize)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, onPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    *w = static_cast<int>(png_get_image_width(png, info));
    *h = static_cast<int>(png_get_image_height(png, info));
    int type = png_get_color_type(png, info);
    bool usable = png_get_bit_depth(png, info) == 8 &&
                  (type == PNG_COLOR_TYPE_RGB_ALPHA || type == PNG_COLOR_TYPE_RGB);
    if (usable && buffer && bufferSize == static_cast<size_t>(*w) * *h * 4) {
        // RGB rows get an opaque alpha byte after each pixel, so both colour types fill 4 bytes
        // per pixel. png_read_update_info() must follow for the change to reach the rows.
        if (type == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
        png_read_update_info(png, info);
        for (int y = 0; y < *h; ++y)
            png_read_row(png, buffer + static_cast<size_t>(y) * *w * 4, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return usable;
}

} // namespace

void writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("writePng(): cannot open " + path);
    bool ok = writeRows(file, width, height, rgba.data());
    // fclose() comes first in the test so that it runs even after a failed write; it also flushes
    // buffered data, so a full disk may only show here.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) throw std::runtime_error("writePng(): cannot write " + path);
}

bool readPng(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    int w = 0, h = 0;
    bool ok = readRows(file, &w, &h, nullptr, 0);
    if (ok) {
        rgba.assign(static_cast<size_t>(w) * h * 4, 0);
        // The header pass has moved the file position, and the second pass starts with a new png
        // struct that expects the signature again.
        std::rewind(file);
        ok = readRows(file, &w, &h, rgba.data(), rgba.size());
    }
    std::fclose(file);
    width = w;
    height = h;
    return ok;
}

} // namespace trenzel::mediagen
