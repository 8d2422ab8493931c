/*
 * Checks the file functions and the directory listing against a real file system. Most tests set
 * up a temporary directory with std::filesystem or a helper, call one of the functions and look at
 * the outcome independently of it. Failures are expected as a false result or an empty list.
 */
#include "vesk/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vesk/tests/TempDir.h"

namespace {

namespace fs = std::filesystem;
using vesk::test::TempDir;
using vesk::test::readFile;
using vesk::test::writeFile;

// Nothing is left behind by the failed nested call: not even the missing parent is created.
TEST(FileSystem, CreateDirectoryMakesOneLevelOnly)
{
    TempDir t;
    EXPECT_TRUE(vesk::createDirectory(t / "a"));
    EXPECT_TRUE(fs::is_directory(t / "a"));
    EXPECT_FALSE(vesk::createDirectory(t / "a"));     // exists
    EXPECT_FALSE(vesk::createDirectory(t / "x/y"));   // parent missing
    EXPECT_FALSE(fs::exists(t / "x"));
}

TEST(FileSystem, TellsDirectoriesFromFiles)
{
    TempDir t;
    fs::create_directory(t / "d");
    writeFile(t / "f", "x");
    EXPECT_TRUE(vesk::isDirectory(t / "d"));
    EXPECT_FALSE(vesk::isDirectory(t / "f"));
    EXPECT_FALSE(vesk::isDirectory(t / "none"));
    EXPECT_TRUE(vesk::isRegularFile(t / "f"));
    EXPECT_FALSE(vesk::isRegularFile(t / "d"));
    EXPECT_FALSE(vesk::isRegularFile(t / "none"));
}

TEST(FileSystem, RemovePathTakesFilesAndEmptyDirectories)
{
    TempDir t;
    fs::create_directories(t / "full/inner");
    fs::create_directory(t / "empty");
    writeFile(t / "f", "x");
    EXPECT_TRUE(vesk::removePath(t / "f"));
    EXPECT_TRUE(vesk::removePath(t / "empty"));
    // A directory with content is refused as a whole, and its inner directory is still there
    // afterwards.
    EXPECT_FALSE(vesk::removePath(t / "full"));
    EXPECT_FALSE(vesk::removePath(t / "none"));
    EXPECT_FALSE(fs::exists(t / "f"));
    EXPECT_FALSE(fs::exists(t / "empty"));
    EXPECT_TRUE(fs::exists(t / "full/inner"));
}

// The link itself is removed without being followed, so its target survives.
TEST(FileSystem, RemovePathDeletesALinkToADirectoryNotTheDirectory)
{
    TempDir t;
    fs::create_directory(t / "d");
    fs::create_directory_symlink(t / "d", t / "link");
    EXPECT_TRUE(vesk::removePath(t / "link"));
    EXPECT_TRUE(fs::is_directory(t / "d"));
}

// An existing target is overwritten, which lets a new version be written beside the old one and
// then moved over it.
TEST(FileSystem, RenameReplacesTheTarget)
{
    TempDir t;
    writeFile(t / "new.tmp", "new");
    writeFile(t / "file", "old");
    EXPECT_TRUE(vesk::renamePath(t / "new.tmp", t / "file"));
    EXPECT_EQ(readFile(t / "file"), "new");
    EXPECT_FALSE(fs::exists(t / "new.tmp"));
    EXPECT_FALSE(vesk::renamePath(t / "none", t / "other"));
}

TEST(FileSystem, SameFileSeesThroughSpellings)
{
    TempDir t;
    fs::create_directory(t / "d");
    writeFile(t / "d/f", "x");
    // Same content as d/f but a separate file, so comparing contents would give the wrong answer.
    writeFile(t / "g", "x");
    EXPECT_TRUE(vesk::sameFile(t / "d/f", t / "d/../d/./f"));
    EXPECT_FALSE(vesk::sameFile(t / "d/f", t / "g"));
    EXPECT_FALSE(vesk::sameFile(t / "d/f", t / "none"));
}

TEST(Dir, ListsEveryEntryWithDotsAndAppendsASlash)
{
    TempDir t;
    fs::create_directory(t / "d");
    writeFile(t / "d/a.dat", "");
    fs::create_directory(t / "d/sub");
    const vesk::Dir dir(t / "d");
    EXPECT_EQ(dir.getPath(), t / "d/");
    std::vector<std::string> names = dir.getFileNames();
    // The order in which a directory lists its entries is not fixed, so the names are sorted
    // before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "a.dat", "sub"}));
    EXPECT_EQ(dir.getFileCount(), 4);
    // A path that already ends in a slash does not get a second one.
    EXPECT_EQ(vesk::Dir(t / "d/").getPath(), t / "d/");
}

// A count of 0 stands for a path that cannot be listed; an empty directory would still have its
// two dot entries.
TEST(Dir, MissingDirectoryGivesAnEmptyList)
{
    TempDir t;
    EXPECT_EQ(vesk::Dir(t / "none").getFileCount(), 0);
    writeFile(t / "file", "");
    EXPECT_EQ(vesk::Dir(t / "file").getFileCount(), 0);
}

TEST(Dir, EmptyPathIsTheWorkingDirectory)
{
    TempDir t;
    writeFile(t / "here", "");
    vesk::test::ScopedCwd cwd(t.path());
    const vesk::Dir dir("");
    // No slash is added to an empty path, as that would turn it into the root directory.
    EXPECT_EQ(dir.getPath(), "");
    const auto& names = dir.getFileNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "here"), names.end());
}

} // namespace
