/*
 * Reads and writes PNG files through libpng, with the bitmap's own rows as the pixel buffers.
 * Loading goes from the path check to the open stream, then through two guarded steps: the header,
 * which also sets up the conversion to 8-bit samples, and the rows. Between them the bitmap is
 * sized, because the row addresses must exist before libpng fills them. Each group of libpng calls
 * that can fail sits in a small function with its own setjmp, so an error becomes a false result
 * and the caller can still release everything.
 */
#include "vesk/Bitmap.h"

#include <png.h>

#include <csetjmp>
#include <new>
#include <vector>

namespace vesk {

namespace {

enum class Format { png, bmp, tga, unknown };

// The test is case-sensitive and does not look for a dot: "a.png" and "xxpng" both count as PNG,
// while "a.PNG" and the bare ".png" do not.
Format formatOf(const std::string& path)
{
    if (path.size() <= 4)
        return Format::unknown;
    const std::string ext = path.substr(path.size() - 3);
    if (ext == "png")
        return Format::png;
    if (ext == "bmp")
        return Format::bmp;
    if (ext == "tga")
        return Format::tga;
    return Format::unknown;
}

// A damaged file is an ordinary outcome here (the caller gets false), so libpng stays quiet.
void onPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onPngWarning(png_structp, png_const_charp) {}

// The size and color type are those of the file; rowBytes is the length of a row after the
// conversions.
struct PngHeader {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int colorType = 0;
    png_size_t rowBytes = 0;
};

// libpng leaves by longjmp into the frame that called setjmp, so the frames below hold nothing
// with a destructor; the buffers they fill belong to the caller.
bool readPngHeader(png_structp png, png_infop info, std::FILE* file, PngHeader* header)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    // An image wider or higher than maxSide makes png_read_info fail, which ends in the false
    // return above.
    png_set_user_limits(png, Bitmap::maxSide, Bitmap::maxSide);
    png_read_info(png, info);
    header->width = png_get_image_width(png, info);
    header->height = png_get_image_height(png, info);
    header->colorType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);

    // Samples of 16 bits are cut to 8, and samples smaller than a byte are spread to one byte
    // each.
    png_set_strip_16(png);
    png_set_packing(png);
    if (header->colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (header->colorType == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    // RGB rows come out four bytes a pixel, so every row fits a row of the bitmap.
    if (header->colorType == PNG_COLOR_TYPE_RGB)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    // Must come before the update below, so that png_read_image runs all the passes of an
    // interlaced file.
    png_set_interlace_handling(png);
    // Applies the conversions to info. Asked before this call, png_get_rowbytes would give the
    // length of the row as stored in the file.
    png_read_update_info(png, info);
    header->rowBytes = png_get_rowbytes(png, info);
    return true;
}

bool readPngRows(png_structp png, png_bytepp rows)
{
    // A new jump target is needed, because the frame that set the previous one has already
    // returned.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    return true;
}

bool writePngImage(png_structp png, png_infop info, std::FILE* file, png_uint_32 width, png_uint_32 height,
                   png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool Bitmap::load(const std::string& path)
{
    // Done before the path is checked, so a refused path also leaves the bitmap empty.
    clear();
    if (formatOf(path) != Format::png)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    const bool ok = readPNG(file);
    std::fclose(file);
    return ok;
}

bool Bitmap::save(const std::string& path) const
{
    if (formatOf(path) != Format::png)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = writePNG(file);
    // Closing flushes the last buffered bytes, so a full disk may show up only here. The stream is
    // closed even when writing failed.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

bool Bitmap::readPNG(std::FILE* file)
{
    clear();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }

    bool ok = false;
    PngHeader header;
    // libpng writes rowBytes into each row without knowing its size, so a longer row would run
    // into the next one. An RGB image 100 pixels wide gives 400 bytes with the filler, which just
    // fits.
    if (readPngHeader(png, info, file, &header) && header.rowBytes <= header.width * sizeof(Pixel)) {
        try {
            // The rows land directly in the bitmap's storage, one bitmap row per image row.
            resize(header.width, header.height);
            std::vector<png_bytep> rows(header.height);
            for (png_uint_32 y = 0; y < header.height; ++y)
                rows[y] = reinterpret_cast<png_bytep>(row(y));
            ok = readPngRows(png, rows.data());
        } catch (const std::bad_alloc&) {
            // Caught here so that the libpng structures are still released below.
            ok = false;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);

    if (!ok) {
        // Rows read before the error are dropped; a half-read image is never handed out.
        clear();
        return false;
    }
    if (header.colorType == PNG_COLOR_TYPE_RGB) {
        // Overwrites any alpha that a tRNS chunk produced, so an RGB file is opaque throughout.
        for (std::size_t i = 0; i < size(); ++i)
            data()[i].a = 255;
    } else if (header.colorType != PNG_COLOR_TYPE_RGB_ALPHA) {
        // The size stays the same; the call is there to discard the decoded samples, which are not
        // in RGBA layout for these types.
        resize(width(), height());
    }
    return true;
}

bool Bitmap::writePNG(std::FILE* file) const
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_bytep> rows(height());
    // libpng takes pointers to non-const rows but only reads them when writing, so the bitmap
    // stays unchanged.
    for (unsigned int y = 0; y < height(); ++y)
        rows[y] = reinterpret_cast<png_bytep>(const_cast<Pixel*>(row(y)));
    // The row vector lives in this frame, which an error jump does not cross. An empty bitmap
    // fails inside, as PNG allows no zero width or height.
    const bool ok = writePngImage(png, info, file, width(), height(), rows.data());
    png_destroy_write_struct(&png, &info);
    return ok;
}

} // namespace vesk
