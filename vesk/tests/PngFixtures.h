/*
 * Encodes a picture described in memory into a PNG file through libpng and reports success as a
 * bool. The outer function opens the file and builds a table of row pointers into the caller's
 * bytes. The inner one drives libpng and leaves the file open on both of its exits, so the outer
 * one closes it.
 */
#pragma once
// Writes PNG files of any colour type for the loader tests (the Bitmap writer only makes RGBA).

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

namespace vesk::test {

struct PngPicture {
    unsigned int width = 0;
    unsigned int height = 0;
    int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    int bitDepth = 8;
    int interlace = PNG_INTERLACE_NONE;
    // Row after row, packed as the colour type and depth say.
    std::vector<unsigned char> bytes;
    std::vector<png_color> palette;
    std::vector<unsigned char> paletteAlpha;  // tRNS of a palette image
};

namespace detail {

// libpng reports errors by longjmp, which skips destructors. This function therefore takes plain
// pointers and owns no C++ objects, while the row vector lives in the caller.
inline bool writePngFile(std::FILE* file, const PngPicture* image, png_bytepp rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, image->width, image->height, image->bitDepth, image->colorType, image->interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Palette and transparency must be set before png_write_info, which emits them ahead of the
    // pixels.
    if (!image->palette.empty())
        png_set_PLTE(png, info, image->palette.data(), static_cast<int>(image->palette.size()));
    if (!image->paletteAlpha.empty())
        png_set_tRNS(png, info, image->paletteAlpha.data(), static_cast<int>(image->paletteAlpha.size()), nullptr);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace detail

inline bool writePng(const std::string& path, const PngPicture& image)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    // The row length is derived, not stored: 12 bytes over 3 rows give 4 per row. Zero height
    // skips the division.
    const std::size_t rowBytes = image.height ? image.bytes.size() / image.height : 0;
    std::vector<png_bytep> rows(image.height);
    for (unsigned int y = 0; y < image.height; ++y)
        rows[y] = const_cast<png_bytep>(image.bytes.data() + y * rowBytes);
    const bool ok = detail::writePngFile(file, &image, rows.data());
    std::fclose(file);
    return ok;
}

} // namespace vesk::test
