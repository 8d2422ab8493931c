// The built program end to end, on a virtual display. TRENZEL_TEST_DISPLAY TRENZEL_TEST_PROGRAMS

#include "config/Config.h"

#include <gtest/gtest.h>
#include <zlib.h>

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
            // Mesa and X11 keep allocations until exit that a sanitizer build would report.
            putenv(const_cast<char*>("ASAN_OPTIONS=detect_leaks=0"));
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

// What a fresh Config writes.
std::string defaultConfig(const TempDir& dir)
{
    Config defaults((dir / "defaults").string());
    defaults.save();
    return readFile(dir / "defaults");
}

// The 20 bytes of the gzip file "flag", or what could be read of them.
std::vector<unsigned char> readFlag(const fs::path& p)
{
    std::vector<unsigned char> bytes(64);
    gzFile flag = gzopen(p.c_str(), "rb");
    if (!flag)
        return {};
    const int n = gzread(flag, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(flag);
    bytes.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return bytes;
}

// Starts the game and returns the id of its window once that is on the screen.
std::string startAndWaitForWindow(Game& game, const TempDir& dir)
{
    std::string id;
    EXPECT_TRUE(waitFor([&] { return !game.running() || !(id = windowId()).empty(); }));
    EXPECT_TRUE(game.running()) << readFile(dir / "stderr");
    return id;
}

TEST(Program, ShowsBothReadOutsAndSavesTheDefaultsWhenTerminated)
{
    TempDir dir;
    Game game(dir);
    const std::string id = startAndWaitForWindow(game, dir);
    ASSERT_FALSE(id.empty());

    // Long enough for the frame-rate read-out to have counted a full second.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const std::string dump = run("xwd -silent -id " + id);
    std::ofstream(fs::path(TRENZEL_BINARY_DIR) / "tests" / "ProgramTest.xwd", std::ios::binary)
        << dump;
    Shot shot;
    ASSERT_TRUE(shot.read(dump)) << "no window dump (is xwd installed?)";
    ASSERT_EQ(shot.width, 640u);
    ASSERT_EQ(shot.height, 480u);
    // The two read-outs at the top right, one under the other; no screen is open yet.
    EXPECT_GT(shot.lit(580, 5, 640, 20), 10) << "no \"fps: %d\"";
    EXPECT_GT(shot.lit(580, 21, 640, 36), 10) << "no \"obj: %d\"";
    EXPECT_EQ(shot.lit(0, 40, 640, 480), 0);

    game.terminate(); // SDL turns it into a quit event
    EXPECT_EQ(game.wait(), 0) << readFile(dir / "stderr");

    // "vsync" may have been turned off by the retrace check: a virtual display has no
    // retrace, so its swaps need not wait.
    std::vector<std::string> expected = lines(defaultConfig(dir));
    std::vector<std::string> saved = lines(readFile(dir / "config"));
    ASSERT_EQ(saved.size(), expected.size());
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (expected[i].rfind("vsync=", 0) == 0)
            EXPECT_TRUE(saved[i] == "vsync=1" || saved[i] == "vsync=0") << saved[i];
        else
            EXPECT_EQ(saved[i], expected[i]);
    }
    EXPECT_EQ(readFlag(dir / "flag"), std::vector<unsigned char>(20, 0));
}

TEST(Program, KeepsExistingSettingsAndFlags)
{
    TempDir dir;
    std::ofstream(dir / "config") << "vsync=0\nscorename=tester\n";
    const std::vector<unsigned char> flags = {0x1f, 0, 0, 0, 0x03, 0, 0, 0, 0, 0,
                                              0,    0, 0, 0, 0,    0, 0, 0, 0, 0};
    {
        gzFile flag = gzopen((dir / "flag").c_str(), "wb");
        gzwrite(flag, flags.data(), static_cast<unsigned>(flags.size()));
        gzclose(flag);
    }
    Game game(dir);
    ASSERT_FALSE(startAndWaitForWindow(game, dir).empty());
    game.terminate();
    EXPECT_EQ(game.wait(), 0) << readFile(dir / "stderr");

    std::string expected = defaultConfig(dir);
    expected.replace(expected.find("vsync=1\n"), 8, "vsync=0\n");
    expected.replace(expected.find("scorename=nullpo\n"), 17, "scorename=tester\n");
    EXPECT_EQ(readFile(dir / "config"), expected);
    EXPECT_EQ(readFlag(dir / "flag"), flags);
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
