/*
 * Runs the path helpers, the replacing writer and the directory listing on real files, mostly
 * inside a TempDir of the test's own. Files are set up through std::filesystem and writeFile, and
 * the disk is then read back by the same means, so a wrong effect shows even when the returned
 * value is right. With ReplacingFile the order is open, write, commit, and the path must keep its
 * old content until the commit succeeds.
 */
#include "vesk/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <unistd.h>

#include "vesk/tests/TempDir.h"

namespace {

namespace fs = std::filesystem;
using vesk::test::TempDir;
using vesk::test::readFile;
using vesk::test::writeFile;

TEST(FileSystem, CreateDirectoryMakesOneLevelOnly)
{
    TempDir t;
    EXPECT_TRUE(vesk::createDirectory(t / "a"));
    EXPECT_TRUE(fs::is_directory(t / "a"));
    EXPECT_FALSE(vesk::createDirectory(t / "a"));     // exists
    EXPECT_FALSE(vesk::createDirectory(t / "x/y"));   // parent missing
    // Making parents on the way, as create_directories does, would leave x behind.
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
    // The directory holds inner, so removal must be refused, not carried out recursively.
    EXPECT_FALSE(vesk::removePath(t / "full"));
    EXPECT_FALSE(vesk::removePath(t / "none"));
    EXPECT_FALSE(fs::exists(t / "f"));
    EXPECT_FALSE(fs::exists(t / "empty"));
    EXPECT_TRUE(fs::exists(t / "full/inner"));
}

TEST(FileSystem, RemovePathDeletesALinkToADirectoryNotTheDirectory)
{
    TempDir t;
    fs::create_directory(t / "d");
    fs::create_directory_symlink(t / "d", t / "link");
    EXPECT_TRUE(vesk::removePath(t / "link"));
    // Since d is empty, removing through the link could succeed as well; only this check tells the
    // two apart.
    EXPECT_TRUE(fs::is_directory(t / "d"));
}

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
    // Has the same content as d/f, so comparing by content would wrongly take the two for one
    // file.
    writeFile(t / "g", "x");
    EXPECT_TRUE(vesk::sameFile(t / "d/f", t / "d/../d/./f"));
    EXPECT_FALSE(vesk::sameFile(t / "d/f", t / "g"));
    EXPECT_FALSE(vesk::sameFile(t / "d/f", t / "none"));
}

// The names in a directory.
std::vector<std::string> entries(const std::string& dir)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, and the callers compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReplacingFile, PutsTheNewFileInPlaceOnlyAtCommit)
{
    TempDir t;
    writeFile(t / "f", "old");
    {
        vesk::ReplacingFile file(t / "f");
        ASSERT_TRUE(file.isOpen());
        ASSERT_TRUE(file.write("new bytes", 9));
        // The write has succeeded, yet a reader of the path still gets the complete old file.
        EXPECT_EQ(readFile(t / "f"), "old");
        ASSERT_TRUE(file.commit());
    }
    EXPECT_EQ(readFile(t / "f"), "new bytes");
    // The writer is gone by now, so a temporary file left beside f would show as a second name.
    EXPECT_EQ(entries(t.path()), std::vector<std::string>{"f"});
}

TEST(ReplacingFile, WithoutCommitOrAfterAFailureTheOldFileStaysAndNothingIsLeft)
{
    TempDir t;
    writeFile(t / "f", "old");
    {
        vesk::ReplacingFile file(t / "f");
        ASSERT_TRUE(file.write("half", 4));
    }
    {
        vesk::ReplacingFile file(t / "f");
        ASSERT_TRUE(file.write("half", 4));
        // A failure is final: the write before it succeeded, but further writes and the commit are
        // refused.
        file.fail();
        EXPECT_FALSE(file.write("more", 4));
        EXPECT_FALSE(file.commit());
    }
    EXPECT_EQ(readFile(t / "f"), "old");
    EXPECT_EQ(entries(t.path()), std::vector<std::string>{"f"});
}

TEST(ReplacingFile, KeepsTheModeOfTheFileItReplaces)
{
    TempDir t;
    writeFile(t / "program", "1");
    // 0700 + 0040 + 0010 gives 0750, which the replacement must take over from the old file.
    fs::permissions(t / "program", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    ASSERT_TRUE(vesk::replaceFile(t / "program", std::string("2")));
    EXPECT_EQ(fs::status(t / "program").permissions() & fs::perms::mask,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

TEST(ReplacingFile, LeavesAFileThatMayNotBeWrittenAlone)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    TempDir t;
    writeFile(t / "config", "old");
    // A rename needs write permission on the directory, not on the file, so a rename alone would
    // get past this mode.
    fs::permissions(t / "config", fs::perms::owner_read);
    EXPECT_FALSE(vesk::replaceFile(t / "config", std::string("new")));
    EXPECT_EQ(readFile(t / "config"), "old");
}

TEST(ReplacingFile, ReplacesTheFileBehindALinkAndKeepsTheLink)
{
    TempDir t;
    fs::create_directory(t / "real");
    writeFile(t / "real/config", "old");
    fs::create_symlink(t / "real/config", t / "config");
    ASSERT_TRUE(vesk::replaceFile(t / "config", std::string("new")));
    // Renaming onto the link's own path would turn it into a plain file and leave real/config old.
    EXPECT_TRUE(fs::is_symlink(t / "config"));
    EXPECT_EQ(readFile(t / "real/config"), "new");
}

TEST(ReplacingFile, WritesADeviceInPlaceAndReportsAFullOne)
{
    // A device cannot be replaced by a file (and as root the rename would succeed).
    EXPECT_TRUE(vesk::replaceFile("/dev/null", std::string("x")));
    // Writes to /dev/full fail for lack of space. With buffering that may surface only at the
    // flush, so the result must cover the flush too.
    EXPECT_FALSE(vesk::replaceFile("/dev/full", std::string("x")));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(ReplacingFile, FailsForADirectoryOrAMissingOne)
{
    TempDir t;
    fs::create_directory(t / "d");
    EXPECT_FALSE(vesk::replaceFile(t / "d", std::string("x")));
    EXPECT_FALSE(vesk::replaceFile(t / "missing/f", std::string("x")));
    EXPECT_FALSE(vesk::replaceFile("", std::string("x")));
    EXPECT_TRUE(fs::is_directory(t / "d"));
    // No temporary file is left, and the missing parent was not created.
    EXPECT_EQ(entries(t.path()), std::vector<std::string>{"d"});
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
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "a.dat", "sub"}));
    // The four are ".", "..", a.dat and sub; what lies inside sub would not count.
    EXPECT_EQ(dir.getFileCount(), 4);
    // A slash that is already there is not doubled.
    EXPECT_EQ(vesk::Dir(t / "d/").getPath(), t / "d/");
}

TEST(Dir, MissingDirectoryGivesAnEmptyList)
{
    TempDir t;
    // An empty directory would count 2, for "." and "..", so 0 means nothing could be listed.
    EXPECT_EQ(vesk::Dir(t / "none").getFileCount(), 0);
    writeFile(t / "file", "");
    EXPECT_EQ(vesk::Dir(t / "file").getFileCount(), 0);
}

TEST(Dir, EmptyPathIsTheWorkingDirectory)
{
    TempDir t;
    writeFile(t / "here", "");
    // Declared after t, so it is destroyed before the directory is.
    vesk::test::ScopedCwd cwd(t.path());
    const vesk::Dir dir("");
    // Here no slash is appended: "/" would name the root instead.
    EXPECT_EQ(dir.getPath(), "");
    const auto& names = dir.getFileNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "here"), names.end());
}

} // namespace
