/*
 * Checks how a stream of 16-bit input words is read one frame at a time and how it comes through a
 * gzip file. In the first tests words are appended in memory, next() makes the following word
 * current, and the direction and button queries look at that word and, for presses and releases,
 * at the one before it. The later tests share a fixture with one file in a temporary directory.
 * They put a saved stream or hand-made bytes into it, then load it or compare the uncompressed
 * content.
 */
#include "input/InputStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <zlib.h>

#include "vesk/Object.h"
#include "vesk/tests/TempDir.h"

namespace {

using namespace trenzel;

std::vector<std::uint16_t> readAll(InputStream& s, int count)
{
    std::vector<std::uint16_t> out;
    for (int i = 0; i < count; ++i) {
        s.next();
        out.push_back(s.getCurrentWord());
    }
    return out;
}

TEST(InputStream, NextOnAnEmptyStreamYieldsOneZeroWord)
{
    vesk::Ref<InputStream> s(new InputStream);
    s->next();
    EXPECT_EQ(s->size(), 1u);
    EXPECT_FALSE(s->up());
    EXPECT_FALSE(s->down());
    EXPECT_FALSE(s->left());
    EXPECT_FALSE(s->right());
    for (int n = 0; n < 6; ++n)
        EXPECT_FALSE(s->held(n)) << n;
}

TEST(InputStream, ADryStreamYieldsZerosAndGrows)
{
    InputStream s;
    s.append(0x0011);
    s.append(0x0202);
    EXPECT_EQ(readAll(s, 5), (std::vector<std::uint16_t>{0x0011, 0x0202, 0, 0, 0}));
    // Two words were appended and five read, so the three zeros handed out were stored as words
    // too.
    EXPECT_EQ(s.size(), 5u);
    EXPECT_EQ(s.getPosition(), 5u);
    // Words appended later are read after the zeros that filled the gap.
    s.append(0x0004);
    EXPECT_EQ(readAll(s, 2), (std::vector<std::uint16_t>{0x0004, 0}));
}

TEST(InputStream, DirectionsAndButtonsOfTheCurrentWord)
{
    InputStream s;
    s.append(InputBit::up | InputBit::right | InputBit::button(2) | InputBit::button(5));
    s.next();
    EXPECT_TRUE(s.up());
    EXPECT_FALSE(s.down());
    EXPECT_FALSE(s.left());
    EXPECT_TRUE(s.right());
    const bool expected[6] = {false, false, true, false, false, true};
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(s.held(n), expected[n]) << n;
}

TEST(InputStream, PressedAndReleasedCompareWithThePreviousWord)
{
    struct Step {
        std::uint16_t word;
        bool held, pressed, released;
    };
    const std::uint16_t b1 = InputBit::button(1);
    // Before the first next() both words are 0, so a button down in the first word is pressed.
    const Step steps[] = {
        {b1, true, true, false},   {b1, true, false, false}, {0, false, false, true},
        {0, false, false, false},  {b1, true, true, false},  {InputBit::up, false, false, true},
    };
    InputStream s;
    for (const Step& st : steps)
        s.append(st.word);
    int frame = 0;
    // Frame 2 releases the button by a word of 0, frame 5 by a word that still has a direction
    // set, so a release hangs on the button's own bit and not on the whole word being 0.
    for (const Step& st : steps) {
        s.next();
        EXPECT_EQ(s.held(1), st.held) << frame;
        EXPECT_EQ(s.pressed(1), st.pressed) << frame;
        EXPECT_EQ(s.released(1), st.released) << frame;
        EXPECT_FALSE(s.pressed(0) || s.released(0)) << frame;
        ++frame;
    }
}

TEST(InputStream, ButtonNumbersOutsideZeroToFiveAreNeverHeld)
{
    InputStream s;
    // With all 16 bits set, a number outside 0 to 5 that reached any bit would read as held, and
    // the 0 after it would then read as a release.
    s.append(0xFFFF);
    s.append(0);
    s.next();
    for (int n : {-1, 6, 11})
        EXPECT_FALSE(s.held(n) || s.pressed(n)) << n;
    s.next();
    for (int n : {-1, 6, 11})
        EXPECT_FALSE(s.released(n)) << n;
}

// ---- serialised form ----------------------------------------------------------------------

class StreamFile : public ::testing::Test {
protected:
    std::string path() const { return dir_ / "stream.gz"; }

    void save(InputStream& s)
    {
        gzFile f = gzopen(path().c_str(), "wb");
        // ASSERT_NE returns from this helper alone, so the calling test goes on after a failed
        // open.
        ASSERT_NE(f, nullptr);
        s.save(f);
        // Closing flushes what zlib still buffers, so it has to happen before the file is read
        // again.
        gzclose(f);
    }
    void load(InputStream& s)
    {
        gzFile f = gzopen(path().c_str(), "rb");
        ASSERT_NE(f, nullptr);
        s.load(f);
        gzclose(f);
    }
    // The uncompressed content.
    std::string content()
    {
        gzFile f = gzopen(path().c_str(), "rb");
        std::string out;
        char buf[256];
        int n;
        // gzread gives 0 at the end and -1 on an error; both stop the loop.
        while ((n = gzread(f, buf, sizeof buf)) > 0)
            out.append(buf, static_cast<std::size_t>(n));
        gzclose(f);
        return out;
    }
    void writeContent(const std::string& bytes)
    {
        gzFile f = gzopen(path().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!bytes.empty())
            gzwrite(f, bytes.data(), static_cast<unsigned>(bytes.size()));
        gzclose(f);
    }

    vesk::test::TempDir dir_;
};

TEST_F(StreamFile, SavesCountThenWordsLittleEndian)
{
    InputStream s;
    s.append(0x0201);
    s.append(0x03FF);
    save(s);
    // The count takes four bytes and each word two, so 0x0201 becomes 01 02. The explicit length 8
    // is needed because the literal holds zero bytes.
    EXPECT_EQ(content(), std::string("\x02\x00\x00\x00\x01\x02\xFF\x03", 8));
}

TEST_F(StreamFile, EmptyStreamSavesACountOfZeroAndLoadsEmpty)
{
    InputStream empty;
    save(empty);
    EXPECT_EQ(content(), std::string(4, '\0'));

    InputStream s;
    // One word is there beforehand, so a size of 0 shows that loading cleared it.
    s.append(7);
    load(s);
    EXPECT_EQ(s.size(), 0u);
}

TEST_F(StreamFile, LoadReplacesTheWordsAndKeepsPositionAndCurrentWord)
{
    InputStream original;
    for (std::uint16_t w : {0x0010, 0x0000, 0x0208, 0x03FF})
        original.append(w);
    save(original);

    InputStream s;
    s.append(InputBit::button(0));
    s.next();
    load(s);
    EXPECT_EQ(s.getWords(), original.getWords());
    EXPECT_EQ(s.getPosition(), 1u);
    EXPECT_TRUE(s.held(0));
    // Position 1 now points into the loaded words, so this reads the second of them, 0x0000, and
    // not 0x0010.
    s.next();
    EXPECT_EQ(s.getCurrentWord(), 0x0000);
}

TEST_F(StreamFile, DamagedCountsLoadWhatTheFileHolds)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::uint16_t> expected;
    };
    // A count of -1 yields nothing although a word follows. The count 0x7FFFFFFF is followed by
    // just two words, so reading stops where the data does.
    const Case cases[] = {
        {"noCount", std::string("\x01\x00", 2), {}},
        {"negativeCount", std::string("\xFF\xFF\xFF\xFF\x01\x00", 6), {}},
        {"countBeyondTheFile", std::string("\xFF\xFF\xFF\x7F\x01\x00\x02\x00", 8), {1, 2}},
        {"halfAWordAtTheEnd", std::string("\x03\x00\x00\x00\x01\x00\x02", 7), {1}},
        {"wordsBeyondTheCountLeftUnread", std::string("\x01\x00\x00\x00\x05\x00\x06\x00", 8), {5}},
    };
    for (const Case& c : cases) {
        writeContent(c.bytes);
        InputStream s;
        s.append(9);
        load(s);
        EXPECT_EQ(s.getWords(), c.expected) << c.name;
    }
}

TEST_F(StreamFile, LongStreamsRoundTrip)
{
    InputStream original;
    // That makes 80000 bytes of varying words, so a lost or doubled one would shift those after
    // it.
    for (int i = 0; i < 40000; ++i)
        original.append(static_cast<std::uint16_t>((i * 37) & InputBit::all));
    save(original);
    InputStream s;
    load(s);
    EXPECT_EQ(s.getWords(), original.getWords());
}

} // namespace
