// The program run in an empty directory leaves "config" and "flag" with their defaults, and
// one run keeps what an existing "config" says.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include "config/Config.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X's of the string it is given, hence the local mutable copy;
        // dir_ takes the finished name only after the call has succeeded.
        std::string pattern = (fs::temp_directory_path() / "trenzel-run-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(fs::exists(program_)) << program_ << " is built with the tests";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the program with `dir_` as its working directory; its exit status.
    int run()
    {
        fs::path back = fs::current_path();
        // The child inherits the working directory, so it is switched just around the spawn. It is
        // restored before the result is looked at, so a failed spawn leaves it restored too.
        fs::current_path(dir_);
        std::string path = program_.string();
        char* argv[] = {path.data(), nullptr};
        pid_t pid = -1;
        int spawned = posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ);
        fs::current_path(back);
        if (spawned != 0)
            return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        // A program ended by a signal gives -1, as a failed spawn does, so a check for 0 rejects
        // both.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // What the settings look like with every default, as this build writes them.
    std::string defaultConfig()
    {
        // A subdirectory of its own keeps this save from overwriting the "config" that the program
        // wrote in dir_.
        fs::path other = dir_ / "defaults";
        fs::create_directory(other);
        trenzel::Config config((other / "config").string());
        config.save();
        return readFile(other / "config");
    }

    const fs::path program_ = fs::path(TRENZEL_BINARY_DIR) / "bin" / "trenzel";
    fs::path dir_;
};

TEST_F(Program, WritesDefaultConfigAndFlagInTheWorkingDirectory)
{
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(readFile(dir_ / "config"), defaultConfig());

    gzFile flag = gzopen((dir_ / "flag").c_str(), "rb");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(gzdirect(flag), 0); // really gzip
    // 0xff filling and room for 64 bytes make the check strict: zeros must come from the file, and
    // a file longer than 20 bytes shows up as a longer vector.
    std::vector<unsigned char> bytes(64, 0xff);
    int n = gzread(flag, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(flag);
    // A read error (-1) becomes an empty vector, which fails the comparison below.
    bytes.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    EXPECT_EQ(bytes, std::vector<unsigned char>(20, 0));
}

TEST_F(Program, KeepsExistingSettingsAndFlags)
{
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // program starts.
    std::ofstream(dir_ / "config") << "vsync=0\nscorename=tester\n";
    {
        gzFile flag = gzopen((dir_ / "flag").c_str(), "wb");
        const unsigned char values[20] = {0x1f, 0, 0, 0, 0x03};
        gzwrite(flag, values, sizeof values);
        gzclose(flag);
    }
    ASSERT_EQ(run(), 0);
    std::string text = readFile(dir_ / "config");
    std::string expected = defaultConfig();
    // 8 and 17 are the lengths of the default lines replaced, newline included. Were a default
    // line absent, find would give npos and replace would throw, failing the test.
    expected.replace(expected.find("vsync=1\n"), 8, "vsync=0\n");
    expected.replace(expected.find("scorename=nullpo\n"), 17, "scorename=tester\n");
    EXPECT_EQ(text, expected);

    gzFile flag = gzopen((dir_ / "flag").c_str(), "rb");
    ASSERT_NE(flag, nullptr);
    unsigned char bytes[20] = {};
    EXPECT_EQ(gzread(flag, bytes, sizeof bytes), 20);
    gzclose(flag);
    EXPECT_EQ(bytes[0], 0x1f);
    EXPECT_EQ(bytes[4], 0x03);
}

} // namespace
