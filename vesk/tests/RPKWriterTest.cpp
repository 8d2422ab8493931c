/*
 * Checks archive writing at three levels: single members added to a stream, lists of sources
 * collected from files and directories, and whole archives packed to disk. Layout is compared with
 * hand-built bytes, while content is verified by reading it back through the extracter. The disk
 * tests share a small tree that is built anew for each of them.
 */
#include "vesk/RPKWriter.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vesk/tests/RPKFixtures.h"
#include "vesk/tests/TempDir.h"
#include "vesk/RPKExtracter.h"
#include "vesk/bstream.h"

namespace {

namespace fs = std::filesystem;
using namespace vesk::test;
using vesk::bbuffer;
using vesk::RPKExtracter;
using vesk::RPKWriter;

// The standard fixes the output of mt19937, so a given seed yields the same bytes on every
// platform. Such data hardly compresses, unlike the runs of one letter used beside it.
std::string randomBytes(std::size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(gen() & 0xFF);
    return s;
}

TEST(RPKWriter, WritesTheDocumentedLayout)
{
    bbuffer out;
    RPKWriter writer(out);
    ASSERT_TRUE(writer.add("a.txt", "hello", 5));
    // zlibOf compresses at level 9, so this byte comparison also pins the writer's compression
    // level.
    EXPECT_EQ(contents(out), header("RPK 1") + rawEntry("a.txt", 5, static_cast<std::uint32_t>(zlibOf("hello").size()),
                                                        zlibOf("hello")));
}

struct Member {
    std::string name;
    std::string data;
};

// Members come back in the reader's sorted order, so callers must compare against a list sorted by
// name. The checks are EXPECT because GoogleTest's ASSERT macros cannot be used in a function that
// returns a value.
std::vector<Member> roundTrip(const std::vector<Member>& members)
{
    bbuffer archive;
    RPKWriter writer(archive);
    for (const Member& m : members)
        EXPECT_TRUE(writer.add(m.name, m.data.data(), m.data.size())) << m.name;
    EXPECT_EQ(writer.getFileCount(), static_cast<int>(members.size()));
    RPKExtracter reader(archive);
    std::vector<Member> back;
    for (int i = 0; i < reader.getFileCount(); ++i) {
        bbuffer b;
        const std::string name = reader.getFileName(i);
        EXPECT_TRUE(reader.extract(name, b)) << name;
        back.push_back({name, contents(b)});
    }
    return back;
}

bool operator==(const Member& a, const Member& b) { return a.name == b.name && a.data == b.data; }

TEST(RPKWriter, ArchivesReadBackByteExact)
{
    // Already in name order, so it can be compared index by index without sorting.
    const std::vector<Member> members = {{"a/empty", ""},
                                         {"b/random.bin", randomBytes(200000, 1)},
                                         {"c.txt", std::string(100000, 'z')},
                                         {"d\\win\\style", randomBytes(17, 2)}};
    const std::vector<Member> back = roundTrip(members);
    ASSERT_EQ(back.size(), members.size());
    for (std::size_t i = 0; i < members.size(); ++i)
        EXPECT_TRUE(back[i] == members[i]) << members[i].name;
}

TEST(RPKWriter, ManyMembersReadBack)
{
    std::vector<Member> members;
    for (int i = 0; i < 600; ++i) {
        char name[32];
        // The directory number cycles through 0 to 6, so members are added out of name order:
        // number 599 is "dir04/file0599.dat". The running number keeps names unique, and sizes run
        // from 0 to below 700.
        std::snprintf(name, sizeof name, "dir%02d/file%04d.dat", i % 7, i);
        members.push_back({name, randomBytes(static_cast<std::size_t>(i * 13 % 700), static_cast<unsigned>(i))});
    }
    std::vector<Member> back = roundTrip(members);
    std::sort(members.begin(), members.end(), [](const Member& a, const Member& b) { return a.name < b.name; });
    ASSERT_EQ(back.size(), members.size());
    for (std::size_t i = 0; i < members.size(); ++i)
        EXPECT_TRUE(back[i] == members[i]) << members[i].name;
}

TEST(RPKWriter, RefusesWhatTheReaderWouldNotExtract)
{
    bbuffer out;
    RPKWriter writer(out);
    for (const std::string bad : {"", "../x", "/abs", "C:x", "a//b"})
        EXPECT_FALSE(writer.add(bad, "x", 1)) << bad;
    // The pointer leads to an empty literal, so the size has to be refused before any data is
    // read.
    EXPECT_FALSE(writer.add("big", "", static_cast<std::size_t>(vesk::kRPKMaxMemberSize) + 1));
    // Ten bytes are the header alone: a refused member must leave no partial entry behind.
    EXPECT_EQ(out.size(), 10);
    EXPECT_EQ(writer.getFileCount(), 0);
}

// A small tree: root/a.txt, root/sub/b.bin, root/sub/deep/c, root/empty/ and a loose file.
struct Tree {
    // The scratch directory member is declared below, but it is constructed before this body runs.
    Tree()
    {
        fs::create_directories(t / "root/sub/deep");
        fs::create_directories(t / "root/empty");
        writeFile(t / "root/a.txt", "a");
        writeFile(t / "root/sub/b.bin", randomBytes(3000, 9));
        writeFile(t / "root/sub/deep/c", "");
        writeFile(t / "loose.png", "png");
    }
    TempDir t;
};

TEST(RPKWriter, CollectsFilesRelativeToTheirRootSorted)
{
    Tree tree;
    std::vector<vesk::RPKSource> sources;
    std::string error;
    ASSERT_TRUE(vesk::collectRPKSources({tree.t / "root/", tree.t / "loose.png"}, sources, error)) << error;
    std::vector<std::string> names;
    for (const auto& s : sources)
        names.push_back(s.name);
    // Files from a directory are named relative to it, a loose file by its file name, and both are
    // merged into one sorted list. The empty directory contributes nothing. Index 2 below relies
    // on this order.
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "loose.png", "sub/b.bin", "sub/deep/c"}));
    EXPECT_EQ(readFile(sources[2].path), readFile(tree.t / "root/sub/b.bin"));
}

TEST(RPKWriter, CollectRefusesMissingPathsClashesAndUnstorableNames)
{
    Tree tree;
    std::vector<vesk::RPKSource> sources;
    std::string error;
    EXPECT_FALSE(vesk::collectRPKSources({tree.t / "none"}, sources, error));
    EXPECT_NE(error.find("none"), std::string::npos);

    writeFile(tree.t / "a.txt", "other");
    // Both the file in the root and the loose one would be stored as "a.txt", and the error has to
    // name the clash.
    EXPECT_FALSE(vesk::collectRPKSources({tree.t / "root", tree.t / "a.txt"}, sources, error));
    EXPECT_NE(error.find("a.txt"), std::string::npos);

    // On systems where a backslash is an ordinary character this is one file name. Collecting
    // refuses it, although add() takes a name with backslashes.
    writeFile(tree.t / "root/back\\slash", "x");
    EXPECT_FALSE(vesk::collectRPKSources({tree.t / "root"}, sources, error));
}

TEST(RPKWriter, PackIsReproducibleAndLeavesItsOwnOutputOut)
{
    Tree tree;
    std::string error;
    const std::string archive = tree.t / "root/pack.rpk";
    ASSERT_TRUE(vesk::packRPK(archive, {tree.t / "root"}, error)) << error;
    const std::string first = readFile(archive);
    // If the second run packed the archive left by the first, the result would differ. The tree's
    // own three files are what the count below expects.
    ASSERT_TRUE(vesk::packRPK(archive, {tree.t / "root"}, error)) << error; // the old archive is in the tree now
    EXPECT_EQ(readFile(archive), first);
    EXPECT_FALSE(fs::exists(archive + ".tmp"));

    bbuffer in;
    fill(in, first);
    RPKExtracter reader(in);
    EXPECT_EQ(reader.getFileCount(), 3);
    bbuffer b;
    ASSERT_TRUE(reader.extract("sub/b.bin", b));
    EXPECT_EQ(contents(b), readFile(tree.t / "root/sub/b.bin"));
}

TEST(RPKWriter, FailedPackKeepsTheOldArchive)
{
    Tree tree;
    std::string error;
    const std::string archive = tree.t / "out.rpk";
    writeFile(archive, "old");
    // The first source is good and the second is missing, so the failure must not cost the
    // existing archive.
    EXPECT_FALSE(vesk::packRPK(archive, {tree.t / "root", tree.t / "none"}, error));
    EXPECT_EQ(readFile(archive), "old");
    EXPECT_FALSE(vesk::packRPK(tree.t / "nodir/out.rpk", {tree.t / "root"}, error));
}

} // namespace
