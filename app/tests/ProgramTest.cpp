// The built program end to end, on a virtual display. TRENZEL_TEST_DISPLAY

#include "app/tests/GameMedia.h"
#include "config/Config.h"
#include "vesk/Bitmap.h"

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
        // The game's media, as the installation has them beside the program.
        test::linkGameMedia(path_);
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
    // For looking at: the dump as a PNG.
    bool savePNG(const fs::path& path) const
    {
        vesk::Bitmap bitmap(width, height);
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x) {
                const std::uint32_t p = pixels[std::size_t(y) * width + x];
                bitmap(x, y) = vesk::Bitmap::Pixel(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF, 255);
            }
        return bitmap.save(path.string());
    }
    // The mean brightness (0 to 255) of [x0, x1) × [y0, y1).
    double mean(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1) const
    {
        double sum = 0;
        for (std::uint32_t y = y0; y < y1 && y < height; ++y)
            for (std::uint32_t x = x0; x < x1 && x < width; ++x) {
                const std::uint32_t p = pixels[std::size_t(y) * width + x];
                sum += ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3.0;
            }
        return sum / (double(x1 - x0) * (y1 - y0));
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

// The title screen with the shader path on and off: the background, the logo in its rectangle,
// the four buttons, the version and the read-outs. The dumps are kept in the build's tests folder
// as ProgramTest-shader-N.png.
class TitleScreen : public testing::TestWithParam<bool> {};

TEST_P(TitleScreen, ShowsTheTitleAndSavesTheSettingsWhenTerminated)
{
    const bool shader = GetParam();
    TempDir dir;
    std::ofstream(dir / "config") << (shader ? "shader=1\n" : "shader=0\n");
    Game game(dir);
    const std::string id = startAndWaitForWindow(game, dir);
    ASSERT_FALSE(id.empty());

    // Long enough for the frame-rate read-out to have counted a full second.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const std::string dump = run("xwd -silent -id " + id);
    Shot shot;
    ASSERT_TRUE(shot.read(dump)) << "no window dump (is xwd installed?)";
    ASSERT_EQ(shot.width, 640u);
    ASSERT_EQ(shot.height, 480u);
    shot.savePNG(fs::path(TRENZEL_BINARY_DIR) / "tests" /
                 (std::string("ProgramTest-shader-") + (shader ? "1" : "0") + ".png"));
    // The two read-outs at the top right, one under the other.
    EXPECT_GT(shot.lit(580, 5, 640, 20), 10) << "no \"fps: %d\"";
    EXPECT_GT(shot.lit(580, 21, 640, 36), 10) << "no \"obj: %d\"";
    // The logo fills a good part of its rectangle, brighter than the background beside it.
    EXPECT_GT(shot.lit(125, 80, 525, 200), 400 * 120 / 10) << "no logo";
    const double logo = shot.mean(125, 80, 525, 200);
    EXPECT_GT(logo, shot.mean(0, 80, 120, 200) + 20) << "the logo is not in its rectangle";
    EXPECT_GT(logo, shot.mean(530, 80, 640, 200) + 20) << "the logo is not in its rectangle";
    // Each button's caption and outline, and the version at the bottom right.
    for (std::uint32_t y : {300u, 340u, 380u, 420u})
        EXPECT_GT(shot.lit(260, y, 380, y + 20), 40) << "no button at y = " << y;
    EXPECT_GT(shot.lit(450, 465, 640, 480), 30) << "no version";
    // The background: boxes in the lower half, away from the buttons.
    EXPECT_GT(shot.mean(0, 220, 250, 480) + shot.mean(390, 220, 640, 460), 6) << "no background";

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
        else if (expected[i].rfind("shader=", 0) == 0)
            EXPECT_EQ(saved[i], shader ? "shader=1" : "shader=0");
        else
            EXPECT_EQ(saved[i], expected[i]);
    }
    EXPECT_EQ(readFlag(dir / "flag"), std::vector<unsigned char>(20, 0));
}

INSTANTIATE_TEST_SUITE_P(Shader, TitleScreen, testing::Bool());

// A driver without the shader extensions: "shader" is switched off at start and saved as 0.
TEST(Program, WithoutShadersSavesShaderOff)
{
    TempDir dir;
    std::ofstream(dir / "config") << "shader=1\n";
    Game game(dir, {}, {"MESA_EXTENSION_OVERRIDE=-GL_ARB_fragment_shader -GL_ARB_shader_objects"});
    ASSERT_FALSE(startAndWaitForWindow(game, dir).empty());
    game.terminate();
    EXPECT_EQ(game.wait(), 0) << readFile(dir / "stderr");
    const std::string saved = readFile(dir / "config");
    EXPECT_NE(saved.find("\nshader=0\n"), std::string::npos) << saved;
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
