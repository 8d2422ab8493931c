/*
 * Checks how Bitmap reads and writes PNG files. The usual path builds a PngPicture in memory,
 * writes it into the fixture's temporary directory, loads it and compares size and pixels, with
 * channel() supplying both the stored bytes and the expected ones. Two parameterised suites run
 * one body over other colour types and over damaged files. Tests of failed loads expect false and
 * an empty bitmap, and many start from a filled bitmap so that leftovers would show.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "vesk/Bitmap.h"
#include "vesk/tests/PngFixtures.h"
#include "vesk/tests/TempDir.h"

using namespace vesk;
using vesk::test::PngPicture;

namespace {

using Pixel = Bitmap::Pixel;

// Pixel (x, y) of the 3 × 2 test picture: distinct values everywhere, row 0 on top.
unsigned char channel(unsigned int x, unsigned int y, unsigned int c) { return static_cast<unsigned char>(40 * y + 10 * x + c + 1); }

// Stores rows from the top with the channels of a pixel side by side, one byte each. channels must
// fit colorType: 4 for RGBA, 3 for RGB. The largest value, channel(2, 1, 3), is 64, so nothing
// wraps, and none is 0.
PngPicture picture(int colorType, int channels)
{
    PngPicture image;
    image.width = 3;
    image.height = 2;
    image.colorType = colorType;
    for (unsigned int y = 0; y < image.height; ++y)
        for (unsigned int x = 0; x < image.width; ++x)
            for (int c = 0; c < channels; ++c)
                image.bytes.push_back(channel(x, y, static_cast<unsigned int>(c)));
    return image;
}

// An empty bitmap passes as well, so callers check the size too.
bool allZero(const Bitmap& bitmap)
{
    for (std::size_t i = 0; i < bitmap.size(); ++i) {
        if (bitmap.data()[i] != Pixel(0, 0, 0, 0))
            return false;
    }
    return true;
}

class BitmapFile : public testing::Test {
protected:
    std::string write(const PngPicture& image, const std::string& name = "image.png")
    {
        const std::string path = dir_ / name;
        // EXPECT and not ASSERT, because ASSERT macros return without a value and cannot be used
        // in a function that returns a string.
        EXPECT_TRUE(vesk::test::writePng(path, image));
        return path;
    }

    // GoogleTest builds a new fixture object for every test, so each test has its own TempDir and
    // can reuse the default file name.
    vesk::test::TempDir dir_;
};

TEST_F(BitmapFile, RgbaRowsLoadTopRowFirst)
{
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.load(write(picture(PNG_COLOR_TYPE_RGB_ALPHA, 4))));
    // The size checks are fatal because the loop below would otherwise index outside a smaller
    // bitmap.
    ASSERT_EQ(bitmap.width(), 3u);
    ASSERT_EQ(bitmap.height(), 2u);
    // Flipped rows would show at once: red is 1 at (0, 0) and 41 at (0, 1).
    for (unsigned int y = 0; y < 2; ++y)
        for (unsigned int x = 0; x < 3; ++x)
            EXPECT_EQ(bitmap(x, y), Pixel(channel(x, y, 0), channel(x, y, 1), channel(x, y, 2), channel(x, y, 3)))
                << x << "," << y;
}

TEST_F(BitmapFile, RgbGetsOpaqueAlpha)
{
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.load(write(picture(PNG_COLOR_TYPE_RGB, 3))));
    ASSERT_EQ(bitmap.width(), 3u);
    for (unsigned int y = 0; y < 2; ++y)
        for (unsigned int x = 0; x < 3; ++x)
            EXPECT_EQ(bitmap(x, y), Pixel(channel(x, y, 0), channel(x, y, 1), channel(x, y, 2), 255));
}

// Grey means the PNG colour type, not grey-looking colours: an RGB image of grey pixels keeps
// them, while grey-type images (of any depth, with or without alpha) and palette images load as
// transparent black of the right size.
TEST_F(BitmapFile, RgbImageOfGreyPixelsKeepsThem)
{
    PngPicture image;
    image.width = 2;
    image.height = 1;
    image.colorType = PNG_COLOR_TYPE_RGB;
    // Equal red, green and blue in an image whose type is still RGB.
    image.bytes = {128, 128, 128, 200, 200, 200};
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.load(write(image)));
    EXPECT_EQ(bitmap(0, 0), Pixel(128, 128, 128, 255));
    EXPECT_EQ(bitmap(1, 0), Pixel(200, 200, 200, 255));
}

struct OtherTypeCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    int colorType;
    int bitDepth;
    unsigned int width;
    unsigned int height;
    // Length of a packed row, rounded up to whole bytes: 20 pixels of 1 bit take 3 bytes, 4 pixels
    // of 16 bits take 8.
    int bytesPerRow;
    bool palette;
    bool paletteAlpha;
};

class BitmapOtherColourType : public BitmapFile, public testing::WithParamInterface<OtherTypeCase> {};

TEST_P(BitmapOtherColourType, LoadsAtItsSizeWithEveryByteZero)
{
    const OtherTypeCase& c = GetParam();
    PngPicture image;
    image.width = c.width;
    image.height = c.height;
    image.colorType = c.colorType;
    image.bitDepth = c.bitDepth;
    // A nonzero fill, so a loader that copied the samples would fail the check for zeros.
    image.bytes.assign(static_cast<std::size_t>(c.bytesPerRow) * c.height, 0x9c);
    // All 256 entries exist, so index 0x9c is valid, and each has nonzero colour: looking the
    // colours up would be noticed.
    if (c.palette) {
        for (int i = 0; i < 256; ++i)
            image.palette.push_back(png_color{static_cast<png_byte>(i), 200, 100});
    }
    if (c.paletteAlpha)
        image.paletteAlpha.assign(256, 128);

    // Starts with a nonzero pixel at another size, so the test also shows that load replaces the
    // old contents.
    Bitmap bitmap(1, 1);
    bitmap(0, 0) = Pixel(1, 2, 3, 4);
    ASSERT_TRUE(bitmap.load(write(image)));
    EXPECT_EQ(bitmap.width(), c.width);
    EXPECT_EQ(bitmap.height(), c.height);
    EXPECT_TRUE(allZero(bitmap));
}

// Covers grey below, at and above 8 bits, grey with alpha, and a palette with and without
// transparency. The lambda names the runs after the cases instead of numbering them.
INSTANTIATE_TEST_SUITE_P(
    Types, BitmapOtherColourType,
    testing::Values(OtherTypeCase{"grey8", PNG_COLOR_TYPE_GRAY, 8, 17, 5, 17, false, false},
                    OtherTypeCase{"grey1", PNG_COLOR_TYPE_GRAY, 1, 20, 3, 3, false, false},
                    OtherTypeCase{"grey16", PNG_COLOR_TYPE_GRAY, 16, 4, 4, 8, false, false},
                    OtherTypeCase{"greyAlpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 6, 2, 12, false, false},
                    OtherTypeCase{"palette", PNG_COLOR_TYPE_PALETTE, 8, 5, 3, 5, true, false},
                    OtherTypeCase{"paletteAlpha", PNG_COLOR_TYPE_PALETTE, 8, 5, 3, 5, true, true}),
    [](const testing::TestParamInfo<OtherTypeCase>& info) { return std::string(info.param.name); });

TEST_F(BitmapFile, SixteenBitChannelsKeepTheirHighByte)
{
    PngPicture image;
    image.width = 1;
    image.height = 1;
    image.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    image.bitDepth = 16;
    // PNG stores 16-bit samples with the high byte first: 0x1234 is red and must load as 0x12.
    // High and low bytes differ in each pair, so taking the wrong one fails.
    image.bytes = {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0};
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.load(write(image)));
    EXPECT_EQ(bitmap(0, 0), Pixel(0x12, 0x56, 0x9a, 0xde));
}

TEST_F(BitmapFile, InterlacedImageLoadsLikeAPlainOne)
{
    PngPicture image = picture(PNG_COLOR_TYPE_RGB_ALPHA, 4);
    image.interlace = PNG_INTERLACE_ADAM7;
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.load(write(image)));
    // Row 1 of an Adam7 image comes only in the seventh and last pass, so a reader that stopped
    // early would miss this pixel.
    EXPECT_EQ(bitmap(2, 1), Pixel(channel(2, 1, 0), channel(2, 1, 1), channel(2, 1, 2), channel(2, 1, 3)));
}

TEST_F(BitmapFile, SavedPngLoadsBackPixelForPixel)
{
    // Every channel varies and fits a byte: x * 15 reaches 240, y * 80 reaches 160, and alpha
    // falls from 255 to 239, so lost alpha or swapped channels would show.
    Bitmap original(17, 3);
    for (unsigned int y = 0; y < 3; ++y)
        for (unsigned int x = 0; x < 17; ++x)
            original(x, y) = Pixel(static_cast<unsigned char>(x * 15), static_cast<unsigned char>(y * 80),
                                   static_cast<unsigned char>(x ^ y), static_cast<unsigned char>(255 - x));
    const std::string path = dir_ / "saved.png";
    ASSERT_TRUE(original.save(path));
    Bitmap loaded;
    ASSERT_TRUE(loaded.load(path));
    ASSERT_EQ(loaded.width(), 17u);
    ASSERT_EQ(loaded.height(), 3u);
    for (unsigned int y = 0; y < 3; ++y)
        for (unsigned int x = 0; x < 17; ++x)
            EXPECT_EQ(loaded(x, y), original(x, y)) << x << "," << y;
}

// The reader is picked by the last three characters of the path; only PNG exists.
TEST_F(BitmapFile, OnlyPngNamesAreRead)
{
    // The same valid PNG bytes go under each name, so only the name can cause a refusal.
    const std::string png = vesk::test::readFile(write(picture(PNG_COLOR_TYPE_RGB_ALPHA, 4)));
    // image.PNG shows that the comparison is case-sensitive.
    for (const char* name : {"image.bmp", "image.tga", "image.jpg", "image.PNG"}) {
        const std::string path = dir_ / name;
        vesk::test::writeFile(path, png);
        Bitmap bitmap(2, 2);
        EXPECT_FALSE(bitmap.load(path)) << name;
        EXPECT_TRUE(bitmap.empty()) << name;
    }
    // No dot is needed: the last three characters are enough.
    vesk::test::writeFile(dir_ / "imagepng", png);
    vesk::test::writeFile(dir_ / ".png", png);
    // The change of directory allows bare relative paths. The same file is refused as ".png" but
    // read as "./.png", so the outcome hangs on the path as passed, not on the file.
    vesk::test::ScopedCwd cwd(dir_.path());
    Bitmap bitmap;
    EXPECT_TRUE(bitmap.load("imagepng"));
    EXPECT_FALSE(bitmap.load(".png"));
    EXPECT_TRUE(bitmap.load("./.png"));
}

TEST_F(BitmapFile, SavesOnlyPng)
{
    Bitmap bitmap(16, 16);
    for (const char* name : {"out.bmp", "out.tga", "out.jpg"}) {
        EXPECT_FALSE(bitmap.save(dir_ / name)) << name;
        // A refused save must not leave an empty file behind.
        EXPECT_FALSE(std::ifstream(dir_ / name).good()) << name;
    }
    // The ending is right here, but the directory does not exist and save is not expected to
    // create it.
    EXPECT_FALSE(bitmap.save(dir_ / "missing/out.png"));
}

TEST_F(BitmapFile, MissingFileAnswersFalse)
{
    Bitmap bitmap(3, 3);
    EXPECT_FALSE(bitmap.load(dir_ / "nothing.png"));
    EXPECT_TRUE(bitmap.empty());
}

struct DamageCase {
    const char* name;
    // Edits the bytes of a valid PNG in place. A plain function pointer suffices because the
    // lambdas below capture nothing.
    void (*damage)(std::string& bytes);
};

class BitmapDamaged : public BitmapFile, public testing::WithParamInterface<DamageCase> {};

TEST_P(BitmapDamaged, AnswersFalseAndStaysEmpty)
{
    PngPicture image;
    image.width = 64;
    image.height = 64;
    image.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    // Varied bytes, wrapped to 0..255 by the cast, give the image data enough length for the cases
    // that cut or flip inside it.
    for (int i = 0; i < 64 * 64 * 4; ++i)
        image.bytes.push_back(static_cast<unsigned char>(i * 7 + i / 13));
    std::string bytes = vesk::test::readFile(write(image));
    GetParam().damage(bytes);
    // The damaged copy gets its own name, leaving the valid image.png in place.
    const std::string path = dir_ / "damaged.png";
    vesk::test::writeFile(path, bytes);

    Bitmap bitmap(2, 2);
    EXPECT_FALSE(bitmap.load(path));
    EXPECT_TRUE(bitmap.empty());
    EXPECT_EQ(bitmap.width(), 0u);
}

// The offsets follow the PNG layout: 8 bytes of signature, then the header chunk with 4 bytes of
// length, 4 of type and 13 of data, which puts the first byte of its checksum at 29.
INSTANTIATE_TEST_SUITE_P(
    Files, BitmapDamaged,
    testing::Values(DamageCase{"empty", [](std::string& b) { b.clear(); }},
                    DamageCase{"signatureOnly", [](std::string& b) { b.resize(8); }},
                    DamageCase{"notAPng", [](std::string& b) { b.assign(200, 'x'); }},
                    DamageCase{"headerCrc", [](std::string& b) { b[29] = static_cast<char>(b[29] ^ 0x40); }},
                    DamageCase{"cutInImageData", [](std::string& b) { b.resize(b.size() / 2); }},
                    DamageCase{"imageDataFlipped",
                               [](std::string& b) {
                                   // The chunk's data starts 4 bytes after the position of its
                                   // type name, so this flips the data byte at offset 36.
                                   const std::size_t at = b.find("IDAT") + 40;
                                   b[at] = static_cast<char>(b[at] ^ 0xff);
                               }}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// A header may claim any size; a side beyond Bitmap::maxSide is refused before anything is
// allocated for it.
TEST_F(BitmapFile, OversizedImageIsRefused)
{
    // A single row of one byte per pixel keeps the file small while the width is one past the
    // limit.
    PngPicture image;
    image.width = Bitmap::maxSide + 1;
    image.height = 1;
    image.colorType = PNG_COLOR_TYPE_GRAY;
    image.bytes.assign(image.width, 0);
    Bitmap bitmap;
    EXPECT_FALSE(bitmap.load(write(image)));
    EXPECT_TRUE(bitmap.empty());

    // The limit itself is allowed. bytes is resized to match the new width, and the bitmap that
    // just refused an image must still be able to load one.
    image.width = Bitmap::maxSide;
    image.bytes.assign(image.width, 0);
    EXPECT_TRUE(bitmap.load(write(image)));
    EXPECT_EQ(bitmap.width(), Bitmap::maxSide);
}

} // namespace
