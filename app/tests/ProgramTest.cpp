// The built program end to end, on a virtual display. TRENZEL_TEST_DISPLAY

#include "config/Config.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace trenzel {
namespace {

const char* const program = TRENZEL_BINARY_DIR "/bin/trenzel";

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "trenzel-program-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    fs::path operator/(const std::string& name) const { return path_ / name; }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

std::string run(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The game started in `dir` with its standard error in "stderr" there.
class Game {
public:
    Game(const TempDir& dir, const std::vector<std::string>& unset = {},
         const std::vector<std::string>& set = {})
    {
        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(dir.path().c_str()) != 0)
                _exit(126);
            int err = open("stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, 2);
            for (const std::string& name : unset)
                unsetenv(name.c_str());
            for (const std::string& pair : set)
                putenv(const_cast<char*>(pair.c_str()));
            execl(program, program, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Game()
    {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool running()
    {
        if (exited_)
            return false;
        if (waitpid(pid_, &status_, WNOHANG) == pid_)
            exited_ = true;
        return !exited_;
    }
    // The exit status, or -1 when it did not end normally.
    int wait()
    {
        if (!exited_ && waitpid(pid_, &status_, 0) == pid_)
            exited_ = true;
        return exited_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }
    void terminate() { kill(pid_, SIGTERM); }

private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool exited_ = false;
};

// The id of the game's window, "" until it is mapped.
std::string windowId()
{
    const std::string info = run("xwininfo -name trenzel 2>/dev/null");
    const std::string key = "Window id: ";
    const auto at = info.find(key);
    if (at == std::string::npos || info.find("Map State: IsViewable") == std::string::npos)
        return "";
    return info.substr(at + key.size(), info.find(' ', at + key.size()) - at - key.size());
}

// A window dump in X's xwd format, reduced to what the checks need.
struct Shot {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB

    bool read(const std::string& data)
    {
        auto field = [&](std::size_t i) {
            const auto* b = reinterpret_cast<const unsigned char*>(data.data()) + 4 * i;
            return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 |
                   std::uint32_t(b[2]) << 8 | b[3];
        };
        if (data.size() < 100)
            return false;
        const std::uint32_t header = field(0), bpp = field(11), line = field(12);
        const std::uint32_t byteOrder = field(7), colours = field(19);
        width = field(4);
        height = field(5);
        const std::size_t start = header + 12u * colours;
        if (bpp != 32 || data.size() < start + std::size_t(line) * height)
            return false;
        pixels.resize(std::size_t(width) * height);
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x) {
                const auto* b =
                    reinterpret_cast<const unsigned char*>(data.data()) + start + y * line + 4 * x;
                const std::uint32_t v = byteOrder == 0
                                            ? b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t(b[3]) << 24
                                            : std::uint32_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
                pixels[std::size_t(y) * width + x] = v & 0xFFFFFF;
            }
        return true;
    }
    // Pixels in [x0, x1) × [y0, y1) brighter than dark grey.
    int lit(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1) const
    {
        int n = 0;
        for (std::uint32_t y = y0; y < y1 && y < height; ++y)
            for (std::uint32_t x = x0; x < x1 && x < width; ++x) {
                const std::uint32_t p = pixels[std::size_t(y) * width + x];
                n += ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) > 3 * 64;
            }
        return n;
    }
};

// Polls `ready` every 50 ms; gives up after a minute (a hung program, not a slow one).
template <class F>
bool waitFor(F ready)
{
    for (int i = 0; i < 1200; ++i) {
        if (ready())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(Program, RunsUntilTerminatedAndSavesTheDefaultSettings)
{
    TempDir dir;
    Game game(dir);
    std::string id;
    ASSERT_TRUE(waitFor([&] { return !game.running() || !(id = windowId()).empty(); }));
    ASSERT_TRUE(game.running()) << readFile(dir / "stderr");

    // Long enough for the frame-rate read-out to have counted a full second.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const std::string dump = run("xwd -silent -id " + id);
    {
        std::ofstream(fs::path(TRENZEL_BINARY_DIR) / "tests" / "ProgramTest.xwd", std::ios::binary)
            << dump;
    }
    Shot shot;
    ASSERT_TRUE(shot.read(dump)) << "no window dump (is xwd installed?)";
    ASSERT_EQ(shot.width, 640u);
    ASSERT_EQ(shot.height, 480u);
    // The two read-outs at the top right, one under the other; nothing else is drawn yet.
    EXPECT_GT(shot.lit(580, 5, 640, 20), 10) << "no \"fps: %d\"";
    EXPECT_GT(shot.lit(580, 21, 640, 36), 10) << "no \"obj: %d\"";
    EXPECT_EQ(shot.lit(0, 40, 640, 480), 0);

    game.terminate();
    EXPECT_EQ(game.wait(), 0) << readFile(dir / "stderr");

    // What a fresh Config writes. "vsync" may have been turned off by the retrace check: a
    // virtual display has no retrace, so the swaps may not wait.
    Config defaults((dir / "defaults").string());
    defaults.save();
    std::vector<std::string> expected = lines(readFile(dir / "defaults"));
    std::vector<std::string> saved = lines(readFile(dir / "config"));
    ASSERT_EQ(saved.size(), expected.size());
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (expected[i].rfind("vsync=", 0) == 0)
            EXPECT_TRUE(saved[i] == "vsync=1" || saved[i] == "vsync=0") << saved[i];
        else
            EXPECT_EQ(saved[i], expected[i]);
    }
}

TEST(Program, ReportsAnErrorThatEndsItAndStillReturnsZero)
{
    TempDir dir;
    // No display for the message box, and a video driver that does not exist.
    Game game(dir, {"DISPLAY"}, {"SDL_VIDEODRIVER=no-such-driver"});
    EXPECT_EQ(game.wait(), 0);
    const std::string err = readFile(dir / "stderr");
    EXPECT_EQ(err.rfind("error: ", 0), 0u) << err;
}

} // namespace
} // namespace trenzel
