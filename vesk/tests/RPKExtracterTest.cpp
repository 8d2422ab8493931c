/*
 * Checks how archives are opened, listed and extracted, using bytes assembled by hand so that
 * every damaged form can be spelled out exactly. Most tests put a header and some entries into a
 * memory stream, build a reader over it, and compare the sorted name list and the extracted bytes
 * with what went in. The parameterised suites vary one thing at a time: the header text, the cut
 * position, the size fields or the member name. Tests that touch the disk work in a scratch
 * directory, so a write that strays beside its destination can be seen.
 */
#include "vesk/RPKExtracter.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vesk/tests/RPKFixtures.h"
#include "vesk/tests/TempDir.h"
#include "vesk/bstream.h"

namespace {

namespace fs = std::filesystem;
using namespace vesk::test;
using vesk::bbuffer;
using vesk::RPKExtracter;

// An archive read from memory.
struct Archive {
    explicit Archive(const std::string& bytes)
    {
        // The stream has to be filled before the reader is built, because the tests expect the
        // member list straight after construction.
        fill(stream, bytes);
        reader = std::make_unique<RPKExtracter>(stream);
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> n;
        for (int i = 0; i < reader->getFileCount(); ++i)
            n.push_back(reader->getFileName(i));
        return n;
    }
    // The member's bytes, or "<false>" when extract refuses.
    std::string get(const std::string& name)
    {
        // A new buffer for each call keeps one member's bytes out of the next result. A member
        // whose data is literally "<false>" could not be told from a refusal, so no test stores
        // that text.
        bbuffer b;
        return reader->extract(name, b) ? contents(b) : "<false>";
    }
    // Declared before the reader, so it is constructed first and destroyed last, and the reader
    // never outlives the stream it was given.
    bbuffer stream;
    std::unique_ptr<RPKExtracter> reader;
};

TEST(RPKExtracter, HeaderOnlyOpensEmpty)
{
    Archive a(header());
    EXPECT_TRUE(a.reader->hasHeader());
    EXPECT_EQ(a.reader->getFileCount(), 0);
    EXPECT_FALSE(a.reader->exists("a"));
    EXPECT_EQ(a.get("a"), "<false>");
    // An index past the end answers with an empty name, here index 0 of an empty list.
    EXPECT_EQ(a.reader->getFileName(0), "");
}

TEST(RPKExtracter, EmptyStreamOpensEmpty)
{
    Archive a("");
    EXPECT_FALSE(a.reader->hasHeader());
    EXPECT_EQ(a.reader->getFileCount(), 0);
}

struct HeaderCase {
    std::string bytes;
    bool accepted;
};

class RPKHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(RPKHeader, DecidesWhetherMembersAreRead)
{
    // A good entry follows every header, so a count of 0 can only come from the header being
    // turned down, not from there being nothing to read.
    Archive a(GetParam().bytes + entry("a", "data"));
    EXPECT_EQ(a.reader->hasHeader(), GetParam().accepted);
    EXPECT_EQ(a.reader->getFileCount(), GetParam().accepted ? 1 : 0);
    EXPECT_EQ(a.get("a"), GetParam().accepted ? "data" : "<false>");
}

// Accepted texts have capital RPK, optional blanks or tabs, then at least one digit. header() pads
// to 10 bytes, so "RPK" alone becomes three letters and seven zeros and fails for lack of a digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, RPKHeader,
    ::testing::Values(HeaderCase{header("RPK 1"), true}, HeaderCase{header("RPK 7"), true},
                      HeaderCase{"RPK 123456", true},          // no padding left, number not checked
                      HeaderCase{header("RPK1"), true},        // the blank is optional
                      HeaderCase{header("RPK  \t3"), true},
                      HeaderCase{std::string("RPK 2xxxxx"), true}, // padding bytes are free
                      HeaderCase{header("RPQ 1"), false}, HeaderCase{header("rpk 1"), false},
                      HeaderCase{header("XPK 1"), false}, HeaderCase{header("RPK x"), false},
                      HeaderCase{header("RPK"), false}, HeaderCase{header(""), false}));

TEST(RPKExtracter, ShorterThanAHeaderIsNotAnArchive)
{
    // These 5 bytes are a valid header text, but header() is not used here, so the padding up to
    // 10 bytes is absent.
    Archive a("RPK 1");
    EXPECT_FALSE(a.reader->hasHeader());
    EXPECT_EQ(a.reader->getFileCount(), 0);
}

TEST(RPKExtracter, DuplicateNamesCountTwiceAndTheLaterEntryWins)
{
    Archive a(header() + entry("dup", "first") + entry("other", "o") + entry("dup", "second"));
    EXPECT_EQ(a.reader->getFileCount(), 3);
    // Both "dup" entries stay in the list, sorted together ahead of "other". Lookup by name then
    // has to settle on one of them, and the last one in archive order is expected.
    EXPECT_EQ(a.names(), (std::vector<std::string>{"dup", "dup", "other"}));
    EXPECT_EQ(a.get("dup"), "second");
    EXPECT_EQ(a.get("other"), "o");
}

TEST(RPKExtracter, NamesSortByUnsignedByteValue)
{
    // The byte 0xC3 is 195 unsigned but -61 as a signed char, which would put the accented name
    // first instead of last. "a/b" precedes "al" because '/' is 0x2F and 'l' is 0x6C, and "al"
    // precedes "alpha" as its prefix.
    Archive a(header() + entry("title.png", "") + entry("\xC3\xA9t\xC3\xA9", "") + entry("alpha", "") +
              entry("Zeta", "") + entry("al", "") + entry("Alpha", "") + entry("a/b", ""));
    EXPECT_EQ(a.names(), (std::vector<std::string>{"Alpha", "Zeta", "a/b", "al", "alpha", "title.png",
                                                   "\xC3\xA9t\xC3\xA9"}));
}

TEST(RPKExtracter, LookupIsExact)
{
    Archive a(header() + entry("sub/Title.png", "png"));
    EXPECT_TRUE(a.reader->exists("sub/Title.png"));
    // Each variant differs by one kind of normalisation: case, separator, directory part, trailing
    // blank or doubled slash. None may be applied when looking up a name.
    for (const char* other : {"sub/title.png", "SUB/Title.png", "sub\\Title.png", "Title.png", "sub/Title.png ",
                              "sub//Title.png", "sub"}) {
        EXPECT_FALSE(a.reader->exists(other)) << other;
        EXPECT_EQ(a.get(other), "<false>") << other;
    }
}

TEST(RPKExtracter, EmptyMemberGivesAnEmptyBuffer)
{
    // Even empty data has a zlib stream of a few bytes, so U is 0 while C is not. Reading "next"
    // afterwards shows that the scan stepped over those bytes correctly.
    Archive a(header() + entry("empty", "") + entry("next", "n"));
    bbuffer b;
    // Old content makes the size check meaningful: a buffer that was merely left alone would still
    // hold 3 bytes.
    b.write("old", 3);
    ASSERT_TRUE(a.reader->extract("empty", b));
    EXPECT_EQ(b.size(), 0);
    EXPECT_EQ(a.get("next"), "n");
}

TEST(RPKExtracter, ExtractReplacesTheBytesAndKeepsThePositions)
{
    Archive a(header() + entry("m", "member"));
    bbuffer b;
    b.write("a much longer old content", 25);
    b.seekg(2);
    ASSERT_TRUE(a.reader->extract("m", b));
    EXPECT_EQ(contents(b), "member");
    EXPECT_EQ(b.tellg(), 2);
    // The write position stays at 25 although the buffer now holds only 6 bytes, so it lies past
    // the end. Callers that go on writing must seek first if they want to append.
    EXPECT_EQ(b.tellp(), 25);
}

// A complete entry, then a second one cut after `keep` bytes.
class RPKTruncated : public ::testing::TestWithParam<int> {};

TEST_P(RPKTruncated, IncompleteHeaderIsNotRegistered)
{
    // In this entry N fills bytes 0 to 3, the name 4 to 9, U 10 to 13 and C 14 to 17. A cut of 4
    // leaves a length without a name, 10 leaves a full name without sizes, and 17 is one byte
    // short of a complete entry header.
    const std::string cut = entry("second", "second data").substr(0, static_cast<std::size_t>(GetParam()));
    Archive a(header() + entry("first", "first data") + cut);
    EXPECT_EQ(a.names(), std::vector<std::string>{"first"});
    EXPECT_FALSE(a.reader->exists("second"));
    EXPECT_EQ(a.get("first"), "first data");
}

// N is 4 bytes, the name 6, U and C 4 each: cuts inside N, the name, U and C.
INSTANTIATE_TEST_SUITE_P(Cuts, RPKTruncated, ::testing::Values(1, 3, 4, 7, 10, 12, 16, 17));

TEST(RPKExtracter, MemberWithCutOffDataIsListedButNotExtracted)
{
    // A zlib stream ends in a 4-byte checksum, so dropping 3 bytes leaves the compressed data
    // whole but the checksum incomplete. The entry header is intact, which is why the name is
    // still listed.
    const std::string second = entry("second", std::string(1000, 'x') + "tail");
    Archive a(header() + entry("first", "first data") + second.substr(0, second.size() - 3));
    EXPECT_EQ(a.names(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(a.get("second"), "<false>");
    EXPECT_EQ(a.get("first"), "first data");
}

// A file stream that hit its end must not spoil later reads of complete members.
TEST(RPKExtracter, TruncatedFileStillServesCompleteMembers)
{
    TempDir t;
    // Six bytes of the second entry are its length and the letters "se", so the scan runs into the
    // end of the file. An fstream then keeps its eof and fail flags until they are cleared, and
    // later reads would fail with them set.
    writeFile(t / "a.rpk", header() + entry("first", "first data") + entry("second", "s").substr(0, 6));
    std::fstream f(t / "a.rpk", std::ios::in | std::ios::binary);
    vesk::biostream s(f);
    RPKExtracter reader(s);
    ASSERT_EQ(reader.getFileCount(), 1);
    bbuffer b;
    ASSERT_TRUE(reader.extract("first", b));
    EXPECT_EQ(contents(b), "first data");
}

TEST(RPKExtracter, MissingFileOpensEmpty)
{
    TempDir t;
    // Opening for input does not create the file, so the stream is already in a failed state when
    // the reader gets it.
    std::fstream f(t / "none.rpk", std::ios::in | std::ios::binary);
    vesk::biostream s(f);
    RPKExtracter reader(s);
    EXPECT_FALSE(reader.hasHeader());
    EXPECT_EQ(reader.getFileCount(), 0);
    EXPECT_EQ(reader.extractAll(), 0);
}

TEST(RPKExtracter, HugeNameLengthStopsTheScan)
{
    // Only 12 bytes follow the length field. The first three values are -1, the largest and the
    // smallest number when taken as signed 32-bit, where a sum or comparison could wrap; 1000 is
    // simply longer than what is left.
    for (std::uint32_t n : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 1000u}) {
        Archive a(header() + entry("first", "f") + u32(n) + "name" + u32(1) + u32(1));
        EXPECT_EQ(a.names(), std::vector<std::string>{"first"}) << n;
    }
}

struct BadMember {
    const char* what;
    std::string entry; // named "bad"
};

class RPKBadMember : public ::testing::TestWithParam<BadMember> {};

// Hostile or damaged sizes and data: extract refuses, the buffer stays as it was, the other
// members still read.
TEST_P(RPKBadMember, ExtractRefusesAndLeavesTheBufferAlone)
{
    // The bad entry sits between two good ones, and in each case its C matches its payload, so the
    // scan can step over it. Only extraction has a reason to refuse.
    Archive a(header() + entry("first", "first data") + GetParam().entry + entry("last", "last data"));
    ASSERT_TRUE(a.reader->exists("bad"));
    bbuffer b;
    b.write("untouched", 9);
    EXPECT_FALSE(a.reader->extract("bad", b));
    EXPECT_EQ(contents(b), "untouched");
    EXPECT_EQ(a.get("first"), "first data");
}

// These four build on one another and are initialised in the order written, so kData must stay
// ahead of kZ and kU, and kZ ahead of kC. kU comes to 36.
const std::string kData = "some member bytes, some member bytes";
const std::string kZ = zlibOf(kData);
const std::uint32_t kU = static_cast<std::uint32_t>(kData.size());
const std::uint32_t kC = static_cast<std::uint32_t>(kZ.size());

std::string damaged()
{
    std::string z = kZ;
    // The XOR flips four bits of the middle byte, so the byte surely changes while the length, and
    // with it kC, stays right.
    z[z.size() / 2] ^= 0x55;
    return z;
}

// With kU at 36, the first two cases claim 37 and 35 bytes. The limit case is 268435457, one byte
// over 256 MiB. Deflate cannot expand data by more than about 1032 to 1, so a U of 1032 * kC + 1
// can be refused from the sizes alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, RPKBadMember,
    ::testing::Values(BadMember{"U larger than the data", rawEntry("bad", kU + 1, kC, kZ)},
                      BadMember{"U smaller than the data", rawEntry("bad", kU - 1, kC, kZ)},
                      BadMember{"U absurd", rawEntry("bad", 0xFFFFFFFFu, kC, kZ)},
                      BadMember{"U above the member limit", rawEntry("bad", (256u << 20) + 1, kC, kZ)},
                      BadMember{"U beyond any zlib ratio", rawEntry("bad", 1032 * kC + 1, kC, kZ)},
                      BadMember{"damaged zlib data", rawEntry("bad", kU, kC, damaged())},
                      BadMember{"not zlib at all", rawEntry("bad", 4, 4, "abcd")},
                      BadMember{"C zero, U not", rawEntry("bad", kU, 0, "")}),
    [](const ::testing::TestParamInfo<BadMember>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them
        // unique. "C zero, U not" becomes "C_zero__U_not".
        std::string n = info.param.what;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

TEST(RPKExtracter, HugeCompressedSizeEndsTheScanAndIsRefused)
{
    // The last value is just one byte more than the payload, the tightest case. The entry header
    // is complete, so "bad" is listed, and it sorts ahead of "first" although it comes later in
    // the archive.
    for (std::uint32_t c : {0xFFFFFFFFu, 0x7FFFFFFFu, kC + 1}) {
        Archive a(header() + entry("first", "f") + rawEntry("bad", kU, c, kZ));
        EXPECT_EQ(a.names(), (std::vector<std::string>{"bad", "first"})) << c;
        EXPECT_EQ(a.get("bad"), "<false>") << c;
        EXPECT_EQ(a.get("first"), "f") << c;
    }
}

struct NameCase {
    std::string name;
    bool safe;
};

class RPKMemberName : public ::testing::TestWithParam<NameCase> {};

// Destination "out/" inside a scratch directory: nothing may appear beside "out".
TEST_P(RPKMemberName, OnlySafeNamesAreWrittenAndOnlyBelowTheDestination)
{
    const NameCase& c = GetParam();
    TempDir t;
    fs::create_directory(t / "out");
    Archive a(header() + entry(c.name, "payload"));
    ASSERT_TRUE(a.reader->exists(c.name));
    EXPECT_EQ(a.get(c.name), "payload"); // memory is always fine
    EXPECT_EQ(vesk::isSafeMemberName(c.name), c.safe);
    // The file writer must agree with the name check in both directions. The destination is a
    // plain prefix, hence its trailing slash.
    EXPECT_EQ(a.reader->extractToFile(c.name, t / "out/"), c.safe);

    // A name such as "a/../../x" would resolve from "out" to an "x" beside it, so the scratch
    // directory must still hold "out" and nothing else.
    std::vector<std::string> top;
    for (const auto& e : fs::directory_iterator(t.path()))
        top.push_back(e.path().filename().string());
    EXPECT_EQ(top, std::vector<std::string>{"out"});
    // A refused name must not leave even an empty directory behind, as "a/.." might if its first
    // part were created before the check.
    const bool written = !fs::is_empty(t / "out");
    EXPECT_EQ(written, c.safe);
}

// Both slashes count as separators on every platform, and a drive prefix is refused even in the
// middle of a name. Two dots are refused only as a whole component, so "a..b" and "..a" pass.
// Names with a zero byte need the explicit length, since a plain literal would end there.
INSTANTIATE_TEST_SUITE_P(
    Names, RPKMemberName,
    ::testing::Values(NameCase{"../x", false}, NameCase{"..", false}, NameCase{"a/../../x", false},
                      NameCase{"a/..", false}, NameCase{"..\\x", false}, NameCase{"a\\..\\..\\x", false},
                      NameCase{"a/..\\..\\x", false}, NameCase{"/etc/x", false}, NameCase{"\\x", false},
                      NameCase{"C:x", false}, NameCase{"c:\\x", false}, NameCase{"x/C:/y", false},
                      NameCase{"", false}, NameCase{"a//b", false}, NameCase{"a/", false},
                      NameCase{"a\\", false}, NameCase{std::string("a\0b", 3), false},
                      NameCase{std::string("\0", 1), false},
                      NameCase{"a..b", true}, NameCase{"..a", true}, NameCase{"a/b..", true},
                      NameCase{".hidden", true}, NameCase{"./a", true}, NameCase{"title.png", true},
                      NameCase{"d/e/f.txt", true}));

TEST(RPKExtracter, TwoLevelsBelowAPrefixCreateTheirDirectories)
{
    for (const char* name : {"one/two/file.txt", "one\\two\\file.txt"}) {
        TempDir t;
        // Directories inside the member name are created on demand, but the prefix itself has to
        // exist beforehand.
        fs::create_directory(t / "pre");
        Archive a(header() + entry(name, "deep"));
        ASSERT_TRUE(a.reader->extractToFile(name, t / "pre/")) << name;
        EXPECT_EQ(readFile(t / "pre/one/two/file.txt"), "deep") << name;
    }
}

TEST(RPKExtracter, ExtractToFileReplacesAnExistingFile)
{
    TempDir t;
    // The old file is longer than the new data, so writing over it without truncating would leave
    // a visible tail.
    writeFile(t / "f", "an older and longer file");
    Archive a(header() + entry("f", "new"));
    ASSERT_TRUE(a.reader->extractToFile("f", t.path() + "/"));
    EXPECT_EQ(readFile(t / "f"), "new");
}

TEST(RPKExtracter, ExtractToFileAnswersFalseWhenTheFileCannotBeCreated)
{
    TempDir t;
    fs::create_directory(t / "dir");
    writeFile(t / "file", "x");
    Archive a(header() + entry("dir", "d") + entry("file/inner", "i") + entry("m", "m"));
    const std::string root = t.path() + "/";
    EXPECT_FALSE(a.reader->extractToFile("dir", root));            // a directory is in the way
    EXPECT_FALSE(a.reader->extractToFile("file/inner", root));     // a file is in the way
    EXPECT_FALSE(a.reader->extractToFile("m", t / "missing/"));    // the prefix does not exist
    EXPECT_FALSE(a.reader->extractToFile("unknown", root));
    EXPECT_EQ(readFile(t / "file"), "x");
}

TEST(RPKExtracter, ExtractAllWritesEachSafeNameOnceIntoTheWorkingDirectory)
{
    TempDir t;
    fs::create_directory(t / "cwd");
    // Five entries give three files: "dup" is written once with its later data, and "../escaped"
    // is skipped without stopping the rest.
    Archive a(header() + entry("dup", "first") + entry("a/b.txt", "ab") + entry("../escaped", "no") +
              entry("c.txt", "c") + entry("dup", "second"));
    int written;
    {
        // The inner block ends this object's life before the checks run, and the count is declared
        // outside so that it survives.
        ScopedCwd cwd(t / "cwd");
        written = a.reader->extractAll();
    }
    EXPECT_EQ(written, 3);
    EXPECT_EQ(readFile(t / "cwd/dup"), "second");
    EXPECT_EQ(readFile(t / "cwd/a/b.txt"), "ab");
    EXPECT_EQ(readFile(t / "cwd/c.txt"), "c");
    EXPECT_FALSE(fs::exists(t / "escaped"));
}

} // namespace
