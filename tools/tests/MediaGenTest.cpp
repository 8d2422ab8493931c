// The generated media: the generator repeats itself byte for byte, and every file fits its use in
// the game (texture sizes and transparency, effect levels, music length and a click-free loop).

#include "tools/mediagen/Png.h"
#include "vesk/RPKExtracter.h"
#include "vesk/bstream.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using trenzel::mediagen::readPng;

namespace {

// Textures and effects are made here and packed into the archive; the music lies loose.
const std::string kPacked = std::string(TRENZEL_BINARY_DIR) + "/mediagen/pack/";
// Holds resource.rpk and the loose .ogg files. The trailing slash matters, as file names are
// appended straight to it.
const std::string kResource = std::string(TRENZEL_BINARY_DIR) + "/bin/resource/";
const std::string kGenerator = std::string(TRENZEL_BINARY_DIR) + "/bin/mediagen";

// A file that cannot be opened gives an empty vector, just as an empty file does, so a comparison
// of two reads proves something only when one side is known to hold bytes.
std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Goes through the shell, so args may carry a redirection such as 2>/dev/null. The result is the
// raw value of std::system; the tests rely only on zero meaning success.
int run(const std::string& args) { return std::system((kGenerator + " " + args).c_str()); }

// ---------------------------------------------------------------------------------------------
// Determinism: the real program, run twice into two fresh directories.

class MediaGenRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time apart. Removing the
        // directory first clears what an earlier process with the same id may have left, which
        // would upset the file count.
        base_ = fs::temp_directory_path() / ("mediagen-test-" + std::to_string(::getpid()));
        fs::remove_all(base_);
        // Both directories must exist before the generator starts: it fails on a missing one, as
        // BadArgumentsFail checks.
        for (const char* d : {"a", "b"}) fs::create_directories(base_ / d);
    }
    void TearDown() override { fs::remove_all(base_); }

    std::string dir(const char* d) const { return (base_ / d).string(); }

    fs::path base_;
};

TEST_F(MediaGenRun, TwoRunsWriteTheSameBytesAsTheBuild)
{
    // The two runs go side by side; the shortest piece stands for the music and its encoder.
    auto both = [&](const std::string& what) {
        int status[2] = {-1, -1};
        // Each thread writes its own element of status, so no lock is needed; the join below must
        // come before either result is read.
        std::thread second([&] { status[1] = run(what + " " + dir("b")); });
        status[0] = run(what + " " + dir("a"));
        second.join();
        return status[0] == 0 && status[1] == 0;
    };
    ASSERT_TRUE(both("textures"));
    ASSERT_TRUE(both("sounds"));
    ASSERT_TRUE(both("music boss.ogg"));
    int files = 0;
    for (const auto& entry : fs::directory_iterator(base_ / "a")) {
        std::string name = entry.path().filename().string();
        std::vector<unsigned char> a = readFile(entry.path().string());
        EXPECT_FALSE(a.empty()) << name;
        // A name that is missing from b reads as empty and so differs from a, which was just
        // checked to hold bytes.
        EXPECT_EQ(a, readFile(dir("b") + "/" + name)) << name;
        // Music is compared with the loose copy, the rest with the files made for packing. The
        // length check keeps size() - 4 from wrapping round on a short name; "boss.ogg" has 8
        // characters, so its last four are ".ogg".
        std::string built = (name.size() > 4 && name.substr(name.size() - 4) == ".ogg" ? kResource : kPacked) + name;
        EXPECT_EQ(a, readFile(built)) << name << " differs from the build's copy";
        ++files;
    }
    // 16 textures, 11 sounds and the one piece of music, the same numbers as the cases of
    // TextureTest and SoundTest below. Adding a file to the generator means changing both places.
    EXPECT_EQ(files, 16 + 11 + 1);
}

TEST_F(MediaGenRun, BadArgumentsFail)
{
    EXPECT_NE(run("music nosuch.ogg " + dir("a") + " 2>/dev/null"), 0);
    EXPECT_NE(run("textures " + dir("a") + "/missing/deeper 2>/dev/null"), 0);
    // The shell takes the redirection away, so the generator starts with no arguments at all.
    EXPECT_NE(run("2>/dev/null"), 0);
}

// ---------------------------------------------------------------------------------------------
// Textures.

struct Image {
    // Pixels lie row by row, four bytes each, with alpha last. In an image 64 wide, pixel (2, 1)
    // starts at byte (64 + 2) * 4 = 264 and its alpha is byte 267. Neither accessor checks its
    // coordinates, so callers must stay inside width and height.
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    int alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
    const unsigned char* px(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// A failed read is recorded as a test failure, but the image is still returned: ASSERT_TRUE cannot
// be used in a function that returns a value.
Image load(const std::string& name)
{
    Image img;
    EXPECT_TRUE(readPng(kPacked + name, img.width, img.height, img.rgba)) << name;
    return img;
}

// n & (n - 1) clears the lowest set bit, so only a power of two gives zero: 64 & 63 is 0, but 96 &
// 95 is 64. The lower bound of 16 also keeps out zero and negative numbers.
bool isPowerOfTwo(int n) { return n >= 16 && (n & (n - 1)) == 0; }

// Clear demands an alpha of at most 2 along all four borders; Any skips that check. The beam
// textures need Any: their columns are all alike, so the bright middle row reaches the left and
// right borders.
enum class Edge { Clear, Any };

struct TextureCase {
    const char* name;
    int width, height;
    Edge edge; // sprites and beams fade to nothing before the quad's border
};

// googletest finds this function by the type of its argument and names the case in its messages
// with it, instead of dumping the bytes of the struct.
void PrintTo(const TextureCase& c, std::ostream* os) { *os << c.name; }

class TextureTest : public ::testing::TestWithParam<TextureCase> {};

TEST_P(TextureTest, SizeFormatAndBorder)
{
    const TextureCase& c = GetParam();
    std::vector<unsigned char> file = readFile(kPacked + c.name);
    // The PNG signature takes 8 bytes and the IHDR chunk 25, which makes 33. Stopping here on a
    // shorter file keeps the reads of bytes 24 and 25 in range.
    ASSERT_GT(file.size(), 33u) << c.name;
    // The game's loader reads only 8-bit RGB(A); anything else loads black.
    EXPECT_EQ(file[24], 8) << "bit depth";
    EXPECT_EQ(file[25], 6) << "colour type RGBA";

    Image img = load(c.name);
    EXPECT_EQ(img.width, c.width);
    EXPECT_EQ(img.height, c.height);
    EXPECT_TRUE(isPowerOfTwo(img.width) && isPowerOfTwo(img.height));

    int lit = 0, maxAlpha = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // The comparison adds 0 or 1, so lit counts the pixels that are more than half opaque.
            // The check below wants more than one in 200 of them: for 512 x 128 that is 65536 /
            // 200 = 327, so at least 328.
            lit += img.alpha(x, y) > 128;
            maxAlpha = std::max(maxAlpha, img.alpha(x, y));
        }
    EXPECT_GE(maxAlpha, 200) << "nothing bright";
    EXPECT_GT(lit, img.width * img.height / 200) << "too little to see";

    if (c.edge == Edge::Clear) {
        int worst = 0;
        // Takes the highest alpha on the top and bottom rows, and the next loop adds the left and
        // right columns. One visible pixel is enough to fail, where an average would hide it.
        for (int x = 0; x < img.width; ++x) worst = std::max({worst, img.alpha(x, 0), img.alpha(x, img.height - 1)});
        for (int y = 0; y < img.height; ++y) worst = std::max({worst, img.alpha(0, y), img.alpha(img.width - 1, y)});
        EXPECT_LE(worst, 2) << "a visible square edge";
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, TextureTest,
    ::testing::Values(TextureCase{"title.png", 512, 128, Edge::Clear}, TextureCase{"damage.png", 256, 256, Edge::Any},
                      TextureCase{"warning.png", 512, 128, Edge::Clear}, TextureCase{"lockon.png", 128, 128, Edge::Clear},
                      TextureCase{"gl.png", 64, 64, Edge::Any}, TextureCase{"ray.png", 64, 64, Edge::Any},
                      TextureCase{"rray.png", 64, 64, Edge::Any}, TextureCase{"laser.png", 64, 64, Edge::Any},
                      TextureCase{"gravity.png", 256, 256, Edge::Clear}, TextureCase{"flare.png", 128, 128, Edge::Clear},
                      TextureCase{"ring_r.png", 256, 256, Edge::Clear}, TextureCase{"ring_b.png", 256, 256, Edge::Clear},
                      TextureCase{"burner.png", 128, 128, Edge::Clear}, TextureCase{"burnerb.png", 128, 128, Edge::Clear},
                      TextureCase{"explode1.png", 512, 512, Edge::Clear}, TextureCase{"explode2.png", 1024, 512, Edge::Clear}),
    [](const ::testing::TestParamInfo<TextureCase>& info) {
        // Test names may hold only letters, digits and underscores, so the extension has to go:
        // "ring_r.png" becomes "ring_r".
        std::string n = info.param.name;
        n = n.substr(0, n.find('.'));
        return n;
    });

// A beam is stretched along its ribbon: every column must be the same, fading out across it.
TEST(BeamTextureTest, ColumnsAreIdenticalAndFadeAcross)
{
    for (const char* name : {"gl.png", "ray.png", "rray.png", "laser.png"}) {
        Image img = load(name);
        for (int y = 0; y < img.height; ++y)
            for (int x = 1; x < img.width; ++x)
                ASSERT_TRUE(std::equal(img.px(x, y), img.px(x, y) + 4, img.px(0, y))) << name << " row " << y;
        // The loop above has shown every column equal to column 0, so looking at its top, bottom
        // and middle pixels speaks for the whole width.
        EXPECT_EQ(img.alpha(0, 0), 0) << name;
        EXPECT_EQ(img.alpha(0, img.height - 1), 0) << name;
        EXPECT_EQ(img.alpha(0, img.height / 2), 255) << name;
    }
}

// Sheets: the game shows cell (frame - 1) for 96 frames of the 16 x 8 sheet and 64 of the 8 x 8
// one. The animation starts with a flash, fades to nothing at its last shown frame, and cells
// beyond it are empty; no cell bleeds into its neighbours.
struct SheetCase {
    // frames counts the cells that are shown, from cell 0 on, and may be less than columns * rows:
    // explode2.png has 16 * 8 = 128 cells but shows 96, while explode1.png shows all of its 64.
    const char* name;
    int columns, rows, frames;
};

void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }

class SheetTest : public ::testing::TestWithParam<SheetCase> {};

TEST_P(SheetTest, FlashFirstEmptyAfterLastFrame)
{
    const SheetCase& c = GetParam();
    Image img = load(c.name);
    // Both sheets come out at cells of 64 x 64: 512 / 8 each way for explode1.png, 1024 / 16 by
    // 512 / 8 for explode2.png.
    const int cw = img.width / c.columns, ch = img.height / c.rows;
    // The mean alpha of one cell, from 0 for empty to 1 for fully opaque. Cells are numbered along
    // the rows: with 16 columns, cell 35 is column 3 of row 2, so its pixels start at (192, 128).
    auto cellEnergy = [&](int i) {
        double sum = 0;
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x) sum += img.alpha((i % c.columns) * cw + x, (i / c.columns) * ch + y);
        return sum / (cw * ch * 255.0);
    };
    // The highest alpha on the four edges of one cell, so a single stray pixel shows.
    auto cellBorder = [&](int i) {
        int worst = 0;
        int x0 = (i % c.columns) * cw, y0 = (i / c.columns) * ch;
        for (int k = 0; k < cw; ++k) worst = std::max({worst, img.alpha(x0 + k, y0), img.alpha(x0 + k, y0 + ch - 1)});
        for (int k = 0; k < ch; ++k) worst = std::max({worst, img.alpha(x0, y0 + k), img.alpha(x0 + cw - 1, y0 + k)});
        return worst;
    };
    double first = cellEnergy(0);
    EXPECT_GT(first, 0.05);
    // Cell 0 starts at the origin of the sheet, so half a cell each way is its centre. Taking the
    // smallest of the three colours demands that all are bright, which means white and not merely
    // a strong red.
    const unsigned char* centre = img.px(cw / 2, ch / 2);
    EXPECT_GT(std::min({centre[0], centre[1], centre[2]}), 230) << "the first frame is a white flash";
    // The limit is relative to the flash: if the first cell has a mean alpha of 0.2, the last
    // shown one must stay below 0.01.
    EXPECT_LT(cellEnergy(c.frames - 1), first * 0.05) << "the last shown frame has not faded";
    for (int i = 0; i < c.frames; ++i) EXPECT_LE(cellBorder(i), 2) << "cell " << i << " touches its border";
    // Comparing with exactly 0.0 is sound here, since a sum of zero alphas has no rounding. For
    // explode1.png the loop has nothing to do, as all of its cells are shown.
    for (int i = c.frames; i < c.columns * c.rows; ++i) EXPECT_EQ(cellEnergy(i), 0.0) << "cell " << i;
    // A third of the way in it is fire: red light well above blue.
    int fire = c.frames / 3;
    // Colours are weighted by alpha, so the hidden colour of transparent pixels counts for
    // nothing. The cell looked at is 64 / 3 = 21 (column 5, row 2) in explode1.png and 96 / 3 = 32
    // (column 0, row 2) in explode2.png.
    double red = 0, blue = 0;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            const unsigned char* p = img.px((fire % c.columns) * cw + x, (fire / c.columns) * ch + y);
            red += p[0] * p[3];
            blue += p[2] * p[3];
        }
    EXPECT_GT(red, blue * 1.5) << "not fire-coloured";
}

INSTANTIATE_TEST_SUITE_P(All, SheetTest,
                         ::testing::Values(SheetCase{"explode1.png", 8, 8, 64}, SheetCase{"explode2.png", 16, 8, 96}),
                         [](const ::testing::TestParamInfo<SheetCase>& info) {
                             return std::string(info.param.name).substr(0, 8);
                         });

// ---------------------------------------------------------------------------------------------
// Sound effects.

struct Wav {
    // The zeros stay when loadWav refuses a file, so the format checks fail instead of reading
    // stale values. Samples are scaled to run from -1 to just below 1.
    int channels = 0, rate = 0, bits = 0;
    std::vector<double> samples;
};

// Reads a little-endian number of at most four bytes by starting from the last one: 44 AC 00 00 in
// hex gives 0xAC, then 0xAC44, which is 44100. The caller must make sure that the bytes exist.
std::uint32_t le(const std::vector<unsigned char>& b, size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

Wav loadWav(const std::string& name)
{
    Wav w;
    std::vector<unsigned char> b = readFile(kPacked + name);
    // The size is tested first, so the header strings and the fixed offsets below stay in range.
    // Those offsets fit only the plain 44-byte header, where a 16-byte format chunk is followed
    // directly by the data; there is no search for chunks.
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt ")
        return w;
    w.channels = static_cast<int>(le(b, 22, 2));
    w.rate = static_cast<int>(le(b, 24, 4));
    w.bits = static_cast<int>(le(b, 34, 2));
    std::uint32_t bytes = le(b, 40, 4);
    // Stops at the stated data size or at the end of the file, whichever comes first; i + 1 makes
    // sure that both bytes of a sample are there.
    for (size_t i = 44; i + 1 < b.size() && i < 44 + bytes; i += 2)
        w.samples.push_back(static_cast<std::int16_t>(le(b, i, 2)) / 32768.0);
    return w;
}

struct SoundCase {
    const char* name;
    double minSeconds, maxSeconds;
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

class SoundTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundTest, FormatLevelAndEnds)
{
    const SoundCase& c = GetParam();
    Wav w = loadWav(c.name);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.rate, 44100) << "the mixer's rate";
    EXPECT_EQ(w.channels, 1);
    ASSERT_FALSE(w.samples.empty());
    // Samples can be counted as time because the effects are mono; 22050 of them at 44100 a second
    // last 0.5 seconds.
    double seconds = static_cast<double>(w.samples.size()) / w.rate;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);

    double peak = 0, sum = 0;
    int run = 0, longestClip = 0;
    for (double s : w.samples) {
        peak = std::max(peak, std::fabs(s));
        sum += s * s;
        // Counts neighbouring samples near full scale and starts again at the first lower one. A
        // lone peak or up to three in a row pass; four in a row, a flattened top, count as
        // clipping.
        run = std::fabs(s) > 0.995 ? run + 1 : 0;
        longestClip = std::max(longestClip, run);
    }
    double rms = std::sqrt(sum / w.samples.size());
    EXPECT_GT(peak, 0.5) << "too quiet";
    EXPECT_GT(rms, 0.03) << "nearly silent";
    EXPECT_LT(longestClip, 4) << "clipped";
    // A sound starts from silence and falls back to it, so a first or last sample far from zero is
    // a jump that is heard. The end is held to a tighter limit than the start.
    EXPECT_LT(std::fabs(w.samples.front()), 0.05) << "starts with a click";
    EXPECT_LT(std::fabs(w.samples.back()), 0.01) << "ends with a click";
}

INSTANTIATE_TEST_SUITE_P(
    All, SoundTest,
    ::testing::Values(SoundCase{"explosion1.wav", 0.1, 0.5}, SoundCase{"explosion2.wav", 0.3, 1.0},
                      SoundCase{"explosion3.wav", 0.5, 1.5}, SoundCase{"explosion4.wav", 0.8, 2.5},
                      SoundCase{"explosion5.wav", 1.5, 4.0}, SoundCase{"explosion6.wav", 3.0, 7.0},
                      SoundCase{"lock.wav", 0.05, 0.4}, SoundCase{"warning.wav", 2.0, 4.0},
                      SoundCase{"charge1.wav", 0.3, 2.0}, SoundCase{"charge2.wav", 0.3, 2.0},
                      SoundCase{"charge3.wav", 0.3, 2.5}),
    [](const ::testing::TestParamInfo<SoundCase>& info) {
        return std::string(info.param.name).substr(0, std::string(info.param.name).find('.'));
    });

// Bigger blasts last longer; each charge level sounds higher than the one before.
TEST(SoundOrderTest, ExplosionsGrowAndChargesRise)
{
    double previous = 0;
    for (int k = 1; k <= 6; ++k) {
        // A file that cannot be loaded has no samples and so lasts 0 seconds, which fails the
        // strict comparison even for the first blast.
        Wav w = loadWav("explosion" + std::to_string(k) + ".wav");
        double seconds = static_cast<double>(w.samples.size()) / 44100.0;
        EXPECT_GT(seconds, previous) << "explosion" << k;
        previous = seconds;
    }
    // Sign changes per second stand in for pitch: a pure 440 Hz tone gives about 880. Dividing by
    // the length makes sounds of different lengths comparable. Without samples the result is 0 /
    // 0, not a number, and the comparisons below fail.
    auto crossingsPerSecond = [](const Wav& w) {
        int n = 0;
        for (size_t i = 1; i < w.samples.size(); ++i) n += (w.samples[i - 1] < 0) != (w.samples[i] < 0);
        return n / (static_cast<double>(w.samples.size()) / 44100.0);
    };
    double c1 = crossingsPerSecond(loadWav("charge1.wav")), c2 = crossingsPerSecond(loadWav("charge2.wav")),
           c3 = crossingsPerSecond(loadWav("charge3.wav"));
    EXPECT_LT(c1, c2);
    EXPECT_LT(c2, c3);
}

// ---------------------------------------------------------------------------------------------
// The archive the game reads when no loose file is there: every texture, effect and shader,
// nothing else.

TEST(MediaArchiveTest, HoldsEveryTextureSoundAndShaderAsMade)
{
    // The list is compared as a whole, so the order counts too: names go by byte value, with '.'
    // before letters and '_', as in "title.vsh" before "title_glow.fsh". It holds 16 textures, 11
    // sounds and 9 shaders.
    const std::vector<std::string> expected = {
        "bloom.fsh", "burner.png", "burnerb.png", "charge1.wav", "charge2.wav", "charge3.wav",
        "damage.png", "explode1.png", "explode2.png", "explosion1.wav", "explosion2.wav",
        "explosion3.wav", "explosion4.wav", "explosion5.wav", "explosion6.wav", "flare.png",
        "gl.png", "glow.fsh", "gravity.png", "laser.png", "lock.wav", "lockon.png", "ray.png",
        "ring_b.png", "ring_r.png", "rray.png", "stage2.fsh", "stage2.vsh", "stage4.fsh",
        "stage4.vsh", "title.fsh", "title.png", "title.vsh", "title_glow.fsh", "warning.png",
        "warning.wav",
    };
    const std::string shaders = std::string(TRENZEL_SOURCE_DIR) + "/media/shaders/";
    // The stream and the archive are built on top of this file, so it is declared first and closed
    // last.
    std::fstream file(kResource + "resource.rpk", std::ios::in | std::ios::binary);
    ASSERT_TRUE(file.is_open());
    vesk::biostream stream(file);
    vesk::RPKExtracter archive(stream);
    ASSERT_TRUE(archive.hasHeader());
    std::vector<std::string> names;
    for (int i = 0; i < archive.getFileCount(); ++i) names.push_back(archive.getFileName(i));
    EXPECT_EQ(names, expected);
    for (const std::string& name : expected) {
        vesk::bbuffer member;
        ASSERT_TRUE(archive.extract(name, member)) << name;
        std::vector<unsigned char> bytes(member.vector().begin(), member.vector().end());
        // True for .fsh and .vsh: in "glow.fsh" the fourth character from the end is the dot and
        // the last two are "sh". Shaders are compared with the source tree, as they are packed
        // from there and not generated.
        bool shader = name.size() > 4 && name[name.size() - 4] == '.' && name.substr(name.size() - 2) == "sh";
        EXPECT_EQ(bytes, readFile((shader ? shaders : kPacked) + name)) << name;
    }
    // Loose copies would win over the archive; only the music may lie beside it.
    for (const auto& entry : fs::directory_iterator(kResource)) {
        std::string ext = entry.path().extension().string();
        EXPECT_TRUE(ext == ".ogg" || entry.path().filename() == "resource.rpk") << entry.path();
    }
}

// ---------------------------------------------------------------------------------------------
// Music.

struct Decoded {
    long rate = 0;
    int channels = 0;
    std::vector<float> left, right;
};

// Decodes the whole file into memory, one vector per channel and both of the same length. On
// false, out may hold the part decoded before the error.
bool decode(const std::string& path, Decoded& out)
{
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return false;
    vorbis_info* vi = ov_info(&vf, -1);
    out.rate = vi->rate;
    out.channels = vi->channels;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // Returns the samples per channel, often fewer than asked for, with 0 at the end and a
        // negative number for an error. pcm points into the decoder's own buffers, so the samples
        // are copied before the next call.
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        // The library could carry on after a hole in the data, but here damage of any kind fails
        // the file.
        if (n < 0) {
            ov_clear(&vf);
            return false;
        }
        if (n == 0) break;
        out.left.insert(out.left.end(), pcm[0], pcm[0] + n);
        // For a mono file the right side repeats the left, so pcm[1] is not touched when it does
        // not exist.
        out.right.insert(out.right.end(), pcm[out.channels > 1 ? 1 : 0], pcm[out.channels > 1 ? 1 : 0] + n);
    }
    ov_clear(&vf);
    return true;
}

class MusicTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MusicTest, DecodesLastsAndLoopsWithoutAClick)
{
    Decoded d;
    ASSERT_TRUE(decode(kResource + GetParam(), d));
    EXPECT_EQ(d.rate, 44100);
    EXPECT_EQ(d.channels, 2);
    double seconds = static_cast<double>(d.left.size()) / 44100.0;
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 150.0);

    // Each channel is judged alone, so a silent or clicking side cannot hide behind a good one.
    for (const std::vector<float>* ch : {&d.left, &d.right}) {
        const std::vector<float>& x = *ch;
        double peak = 0, sum = 0;
        for (float s : x) {
            peak = std::max(peak, static_cast<double>(std::fabs(s)));
            sum += static_cast<double>(s) * s;
        }
        EXPECT_GT(peak, 0.5);
        EXPECT_LE(peak, 1.0);
        EXPECT_GT(std::sqrt(sum / x.size()), 0.05) << "too quiet";
        // At the loop point the end runs into the start: the step there must look like the
        // ordinary steps around it (their RMS), not stand out as a click.
        const size_t window = 4096;
        double steps = 0;
        // The last 4096 samples have 4095 steps between them and so do the first 4096 in the next
        // loop, which gives the divisor 2 * 4096 - 2 = 8190. The step across the loop point is
        // left out, as it is the one being judged.
        for (size_t i = x.size() - window; i + 1 < x.size(); ++i) steps += std::pow(x[i + 1] - x[i], 2.0);
        for (size_t i = 0; i + 1 < window; ++i) steps += std::pow(x[i + 1] - x[i], 2.0);
        double typical = std::sqrt(steps / (2 * window - 2));
        double wrap = std::fabs(x.front() - x.back());
        // With a typical step of 0.01 the jump may be up to 0.022. The fixed 0.002 leaves some
        // room when the music is so quiet at its ends that the typical step is close to zero.
        EXPECT_LE(wrap, 2.0 * typical + 0.002) << "click at the loop point (typical step " << typical << ")";
        // Playing on from the end: neither side goes silent.
        double edge = 0;
        // Sums the absolute values of the first and last 4096 samples; the mean over these 8192
        // values has to stay above 0.005.
        for (size_t i = 0; i < window; ++i) edge += std::fabs(x[i]) + std::fabs(x[x.size() - 1 - i]);
        EXPECT_GT(edge / (2 * window), 0.005) << "a gap at the loop point";
    }
}

INSTANTIATE_TEST_SUITE_P(All, MusicTest,
                         ::testing::Values("title.ogg", "stage1.ogg", "stage2.ogg", "stage3.ogg", "stage4.ogg",
                                           "stage5.ogg", "boss.ogg"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string n = info.param;
                             return n.substr(0, n.find('.'));
                         });

} // namespace
