// The rpk command line, run as the build will run it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "vesk/tests/RPKFixtures.h"
#include "vesk/tests/RunProgram.h"
#include "vesk/tests/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace vesk::test;

const std::string kRpk = TRENZEL_BINARY_DIR "/bin/rpk";

ProgramResult run(const std::string& args) { return runProgram(kRpk + " " + args); }

// Single quotes keep spaces and other special characters in a path from being split or expanded.
// The path must not hold a single quote itself.
std::string q(const std::string& s) { return "'" + s + "'"; }

TEST(RpkTool, PackListExtractRestoresTheTree)
{
    TempDir t;
    fs::create_directories(t / "src/Sub/deep");
    writeFile(t / "src/b.txt", "bee");
    // The length is given because the data starts with a zero byte; without it the string would
    // end there and be empty.
    writeFile(t / "src/Sub/deep/x.bin", std::string("\0\x01\xFFzz", 5));
    writeFile(t / "src/Sub/empty", "");
    writeFile(t / "title.png", "png");

    // A directory is packed by its contents, with names relative to it, while a single file goes
    // in under its bare name. That is why "src" does not appear in the listing.
    ASSERT_EQ(run("pack " + q(t / "out.rpk") + " " + q(t / "src") + " " + q(t / "title.png")).status, 0);
    const ProgramResult listed = run("list " + q(t / "out.rpk"));
    EXPECT_EQ(listed.status, 0);
    // The order is by byte value, so the capital S comes before b.
    EXPECT_EQ(listed.out, "Sub/deep/x.bin\nSub/empty\nb.txt\ntitle.png\n");

    // Neither new nor place exists yet, so extracting has to create both levels.
    ASSERT_EQ(run("extract " + q(t / "out.rpk") + " " + q(t / "new/place")).status, 0);
    EXPECT_EQ(readFile(t / "new/place/Sub/deep/x.bin"), readFile(t / "src/Sub/deep/x.bin"));
    EXPECT_EQ(readFile(t / "new/place/b.txt"), "bee");
    EXPECT_TRUE(fs::is_regular_file(t / "new/place/Sub/empty"));
    EXPECT_EQ(readFile(t / "new/place/title.png"), "png");
}

TEST(RpkTool, ExtractRefusesHostileMembersAndSaysSo)
{
    TempDir t;
    // The bad member comes first, so finding "fine" afterwards shows that extraction goes on past
    // a refused one, though the status is still 1. From out, "../escaped" would land right beside
    // it.
    writeFile(t / "evil.rpk", header() + entry("../escaped", "x") + entry("fine", "ok"));
    fs::create_directory(t / "out");
    EXPECT_EQ(run("extract " + q(t / "evil.rpk") + " " + q(t / "out")).status, 1);
    EXPECT_EQ(readFile(t / "out/fine"), "ok");
    EXPECT_FALSE(fs::exists(t / "escaped"));
}

TEST(RpkTool, ReportsMisuseAndForeignFiles)
{
    TempDir t;
    writeFile(t / "junk", "not an archive");
    // A wrong command line gives 2: no command, nothing to pack, an unknown command. Files that
    // cannot be used give 1.
    EXPECT_EQ(run("").status, 2);
    EXPECT_EQ(run("pack " + q(t / "only.rpk")).status, 2);
    EXPECT_EQ(run("frobnicate x").status, 2);
    EXPECT_EQ(run("list " + q(t / "junk")).status, 1);
    EXPECT_EQ(run("list " + q(t / "none.rpk")).status, 1);
    EXPECT_EQ(run("pack " + q(t / "o.rpk") + " " + q(t / "none")).status, 1);
    // A failed pack must not leave an archive behind that could pass for a finished one.
    EXPECT_FALSE(fs::exists(t / "o.rpk"));
}

} // namespace
