/*
 * Checks how two stream types behave behind nearly the same calls. The bbuffer cases work in
 * memory and show that reading and writing keep separate positions, which may lie outside the
 * data, and that a short read delivers nothing. The biostream cases wrap a standard stream over a
 * string or a file, where the wrapped stream's own state decides the answers.
 */
#include "vesk/bstream.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "vesk/tests/TempDir.h"

namespace {

using vesk::bbuffer;
using vesk::biostream;

// Takes the whole vector whatever the positions are; zero bytes count like others.
std::string contents(const bbuffer& b) { return std::string(b.vector().begin(), b.vector().end()); }

TEST(bbuffer, WritePastTheEndFillsTheGapWithZeros)
{
    bbuffer b;
    b.seekp(10);
    b.write("WXYZ", 4);
    EXPECT_EQ(contents(b), std::string(10, '\0') + "WXYZ");
    EXPECT_EQ(b.size(), 14);
    EXPECT_EQ(b.tellp(), 14);
}

TEST(bbuffer, WriteInsideOverwritesWithoutGrowing)
{
    bbuffer b;
    b.write("abcdef", 6);
    b.seekp(2);
    b.write("XY", 2);
    EXPECT_EQ(contents(b), "abXYef");
    // The write position is 4 after "XY", so -3 leads to 1 and the "Q" replaces the 'b'.
    b.skipp(-3);
    b.writeBytes("Q", 1);
    EXPECT_EQ(contents(b), "aQXYef");
}

TEST(bbuffer, ShortReadFailsCopiesNothingAndStopsAtTheEnd)
{
    bbuffer b;
    b.write("abcdefg", 7);
    EXPECT_EQ(b.tellg(), 0); // writing leaves the read position alone
    char out[4];
    ASSERT_TRUE(b.read(out, 4));
    EXPECT_EQ(std::string(out, 4), "abcd");
    EXPECT_FALSE(b.eof());

    // Only "efg" is left for a request of 4. The dots would reveal even a partial copy.
    std::memcpy(out, "....", 4);
    EXPECT_FALSE(b.readBytes(out, 4));
    EXPECT_EQ(std::string(out, 4), "....");
    EXPECT_EQ(b.tellg(), 7);
    EXPECT_TRUE(b.eof());
    EXPECT_TRUE(b.fail());
}

TEST(bbuffer, ReadingTheLastByteReachesEof)
{
    bbuffer b;
    b.write("ab", 2);
    char out[2];
    EXPECT_TRUE(b.read(out, 2));
    EXPECT_TRUE(b.eof());
}

TEST(bbuffer, PositionsMoveFreelyAndReadsPastTheEndFail)
{
    bbuffer b;
    b.write("abcdef", 6);
    b.seekg(100);
    EXPECT_EQ(b.tellg(), 100);
    char c;
    EXPECT_FALSE(b.read(&c, 1));
    EXPECT_EQ(b.tellg(), 6);
    // The failed read pulled the position back from 100 to 6, so -3 lands on 3, the 'd'.
    b.skipg(-3);
    ASSERT_TRUE(b.read(&c, 1));
    EXPECT_EQ(c, 'd');
    // A negative position is accepted here; only the read that follows fails.
    b.seekg(-5);
    EXPECT_FALSE(b.read(&c, 1));
}

TEST(bbuffer, OwnerCanFillTheVectorDirectly)
{
    bbuffer b;
    b.resize(3);
    std::memcpy(b.data(), "xyz", 3);
    char out[3];
    ASSERT_TRUE(b.read(out, 3));
    EXPECT_EQ(std::string(out, 3), "xyz");
}

TEST(biostream, ForwardsWritesReadsAndPositions)
{
    std::stringstream ss(std::ios::in | std::ios::out | std::ios::binary);
    biostream s(ss);
    s.write("hello world", 11);
    EXPECT_EQ(s.tellp(), 11);
    s.seekp(6);
    s.writeBytes("WORLD", 5);
    EXPECT_EQ(ss.str(), "hello WORLD");

    s.seekg(2);
    EXPECT_EQ(s.size(), 11);
    EXPECT_EQ(s.tellg(), 2); // size() puts the get position back
    s.skipg(4);
    char out[5];
    EXPECT_TRUE(s.read(out, 5));
    EXPECT_EQ(std::string(out, 5), "WORLD");
    // Five bytes from position 6 end exactly at 11. A standard stream sets eof only when it tries
    // to read beyond the end, whereas bbuffer reports it on reaching the last byte.
    EXPECT_FALSE(s.eof());
    EXPECT_FALSE(s.fail());
}

TEST(biostream, ShortReadAnswersTrueButShowsInEofAndFail)
{
    std::stringstream ss(std::string("abc"), std::ios::in | std::ios::out | std::ios::binary);
    biostream s(ss);
    char out[4];
    EXPECT_TRUE(s.read(out, 4));
    EXPECT_TRUE(s.eof());
    EXPECT_TRUE(s.fail());
    EXPECT_EQ(s.tellg(), -1);
    EXPECT_EQ(s.tellp(), -1);
}

TEST(biostream, MissingFileIsAFailedStream)
{
    vesk::test::TempDir dir;
    std::fstream f(dir / "missing", std::ios::in | std::ios::binary);
    biostream s(f);
    EXPECT_TRUE(s.fail());
    EXPECT_EQ(s.size(), -1);
    EXPECT_EQ(s.tellg(), -1);
}

TEST(biostream, WorksOnAFile)
{
    vesk::test::TempDir dir;
    {
        // The inner scope destroys the fstream, which flushes and closes the file before it is
        // opened again for reading.
        std::fstream f(dir / "file", std::ios::out | std::ios::binary | std::ios::trunc);
        biostream s(f);
        s.write("0123456789", 10);
    }
    std::fstream f(dir / "file", std::ios::in | std::ios::binary);
    biostream s(f);
    EXPECT_EQ(s.size(), 10);
    s.seekg(7);
    char out[3];
    s.read(out, 3);
    EXPECT_EQ(std::string(out, 3), "789");
    EXPECT_FALSE(s.fail());
}

} // namespace
