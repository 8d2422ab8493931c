/*
 * Checks how ClearFlag keeps one 32-bit value per mode in a gzip file. Each test points path_ at a
 * fresh temporary directory and approaches the file from one side at a time. What save() writes is
 * unpacked with plain zlib calls and compared byte by byte, while what load() reads is often a
 * stream built or damaged by hand. A mistake made the same way in save() and load() therefore
 * cannot hide itself.
 */
#include "config/ClearFlag.h"
#include "vesk/tests/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

namespace fs = std::filesystem;
using trenzel::ClearFlag;

class FlagFile : public ::testing::Test {
protected:
    void SetUp() override { path_ = (dir_ / "flag").string(); }

    std::string rawFile() const
    {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The file's gzip payload, decoded independently of the gz file functions.
    std::vector<unsigned char> gunzip() const
    {
        // The string has to be a named copy, because the stream's next_in points into its buffer
        // until inflateEnd.
        std::string raw = rawFile();
        z_stream z{};
        EXPECT_EQ(inflateInit2(&z, 16 + MAX_WBITS), Z_OK); // gzip wrapper only
        std::vector<unsigned char> out(256);
        z.next_in = reinterpret_cast<Bytef*>(raw.data());
        z.avail_in = static_cast<uInt>(raw.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        // Z_FINISH expects the whole stream in one call, so the payload must fit the 256 bytes of
        // out. The expected payload is 20 bytes.
        EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
        out.resize(z.total_out);
        inflateEnd(&z);
        return out;
    }
    void writeGzip(const std::vector<unsigned char>& payload)
    {
        gzFile f = gzopen(path_.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!payload.empty())
            gzwrite(f, payload.data(), static_cast<unsigned>(payload.size()));
        gzclose(f);
    }
    // The file must exist before this is called: load() leaves the values alone when it is
    // missing, and the 0x5a5a filler would come back.
    ClearFlag loaded()
    {
        ClearFlag flags(path_);
        for (int m = 0; m < ClearFlag::modeCount; ++m)
            flags.get(m) = 0x5a5a; // must not survive a load of an existing file
        flags.load();
        return flags;
    }

    // Declaration order matters here: dir_ is initialised from temp_.path(), so temp_ has to be
    // constructed first.
    vesk::test::TempDir temp_;
    fs::path dir_{temp_.path()};
    std::string path_;
};

TEST_F(FlagFile, ClearingStageThreeOfModeTwoSetsBitTwoOfTheThirdValue)
{
    ClearFlag flags(path_);
    flags.get(2) |= 1 << (3 - 1);
    flags.save();
    std::vector<unsigned char> expected(20, 0);
    // Mode 2 starts at byte 4 * 2 = 8, and stage 3 is bit 2, so the lowest byte of that value is 1
    // << 2 = 0x04.
    expected[8] = 0x04;
    EXPECT_EQ(gunzip(), expected);
}

TEST_F(FlagFile, ValuesRoundTripLittleEndianInModeOrder)
{
    const std::int32_t values[] = {0x1f, 0x01020304, 0, -2, 0x7fffffff};
    ClearFlag flags(path_);
    for (int m = 0; m < 5; ++m)
        flags.get(m) = values[m];
    flags.save();

    std::vector<unsigned char> bytes = gunzip();
    ASSERT_EQ(bytes.size(), 20u);
    // Mode 1 fills bytes 4 to 7 with 04 03 02 01, and mode 3 holds -2, which is 0xfffffffe, as fe
    // ff ff ff in bytes 12 to 15.
    EXPECT_EQ(bytes[4], 0x04);
    EXPECT_EQ(bytes[7], 0x01);
    EXPECT_EQ(bytes[12], 0xfe);
    EXPECT_EQ(bytes[15], 0xff);

    ClearFlag back = loaded();
    for (int m = 0; m < 5; ++m)
        EXPECT_EQ(back.get(m), values[m]) << m;
}

TEST_F(FlagFile, ModeOutsideRangeThrows)
{
    ClearFlag flags(path_);
    for (int mode : {-1, 5, 100})
        EXPECT_THROW(flags.get(mode), std::runtime_error) << mode;
    const ClearFlag& constant = flags;
    EXPECT_THROW(constant.get(5), std::runtime_error);
    EXPECT_EQ(constant.get(4), 0);
}

TEST_F(FlagFile, MissingFileKeepsTheValues)
{
    ClearFlag flags(path_);
    flags.get(1) = 3;
    flags.load();
    EXPECT_EQ(flags.get(1), 3);
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(FlagFile, ShortStreamLeavesUnreadValuesAtZero)
{
    // Two whole values and half of a third.
    writeGzip({1, 0, 0, 0, 2, 0, 0, 0, 3, 0});
    ClearFlag flags = loaded();
    EXPECT_EQ(flags.get(0), 1);
    EXPECT_EQ(flags.get(1), 2);
    for (int m = 2; m < 5; ++m)
        EXPECT_EQ(flags.get(m), 0) << m;

    writeGzip({});
    flags = loaded();
    for (int m = 0; m < 5; ++m)
        EXPECT_EQ(flags.get(m), 0) << m;
}

TEST_F(FlagFile, BrokenStreamsNeverYieldMoreThanTheyHold)
{
    ClearFlag good(path_);
    for (int m = 0; m < 5; ++m)
        good.get(m) = m + 1;
    good.save();
    const std::string whole = rawFile();

    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << whole.substr(0, cut);
        ClearFlag flags = loaded();
        for (int m = 0; m < 5; ++m)
            EXPECT_TRUE(flags.get(m) == 0 || flags.get(m) == m + 1) << "cut " << cut << " mode " << m;
    }
    std::string flipped = whole;
    // The mask is not zero, so the byte really changes. Which values result is left open; only an
    // exception would fail the test.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x55);
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << flipped;
    EXPECT_NO_THROW(loaded());
}

TEST_F(FlagFile, CannotWriteIsSilent)
{
    ClearFlag flags((dir_ / "missing" / "flag").string());
    flags.get(0) = 1;
    EXPECT_NO_THROW(flags.save());
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

} // namespace
