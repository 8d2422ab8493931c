// Two trenzel programs on one virtual display play one network game: the first hosts through
// its start dialog, the second joins it through the typed address, both driven by pointer and
// key events sent to their windows; then both records must hold the same words for both
// players, and the headless runner must compute the same frames from either.
// TRENZEL_TEST_DISPLAY

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/ip/tcp.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/GameMedia.h"
#include "input/RecordFile.h"
#include "input/InputStream.h"
#include "online/tests/ServerListService.h"

namespace fs = std::filesystem;

namespace trenzel {
namespace {

const char* const program = TRENZEL_BINARY_DIR "/bin/trenzel";
const char* const headless = TRENZEL_BINARY_DIR "/bin/trenzel_headless";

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

std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

template <class F>
bool waitFor(F ready, int seconds = 60)
{
    for (int i = 0; i < seconds * 20; ++i) {
        if (ready())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Xlib, loaded when needed: the test sends events to the programs' windows as the X server
// would deliver them, without moving the one pointer both windows share.
class X {
public:
    X()
    {
        lib_ = dlopen("libX11.so.6", RTLD_NOW);
        if (!lib_)
            return;
        open_ = reinterpret_cast<decltype(open_)>(dlsym(lib_, "XOpenDisplay"));
        close_ = reinterpret_cast<decltype(close_)>(dlsym(lib_, "XCloseDisplay"));
        send_ = reinterpret_cast<decltype(send_)>(dlsym(lib_, "XSendEvent"));
        flush_ = reinterpret_cast<decltype(flush_)>(dlsym(lib_, "XFlush"));
        keycode_ = reinterpret_cast<decltype(keycode_)>(dlsym(lib_, "XKeysymToKeycode"));
        warp_ = reinterpret_cast<decltype(warp_)>(dlsym(lib_, "XWarpPointer"));
        if (open_)
            display_ = open_(nullptr);
    }
    ~X()
    {
        if (display_)
            close_(display_);
        if (lib_)
            dlclose(lib_);
    }
    bool ok() const { return display_ && send_ && flush_ && keycode_ && warp_; }

    // The real pointer off both windows: with no window manager the keyboard focus follows
    // it, and a game that loses the focus pauses.
    void parkPointer()
    {
        warp_(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, 1000, 740);
        flush_(display_);
    }

    // A left click at the window's point: a motion there, a press, a release.
    void click(Window w, int x, int y)
    {
        XEvent e = {};
        e.xmotion.type = MotionNotify;
        e.xmotion.display = display_;
        e.xmotion.window = w;
        e.xmotion.x = x;
        e.xmotion.y = y;
        e.xmotion.same_screen = True;
        send_(display_, w, False, PointerMotionMask, &e);
        for (int type : {ButtonPress, ButtonRelease}) {
            XEvent b = {};
            b.xbutton.type = type;
            b.xbutton.display = display_;
            b.xbutton.window = w;
            b.xbutton.x = x;
            b.xbutton.y = y;
            b.xbutton.button = Button1;
            b.xbutton.same_screen = True;
            if (type == ButtonRelease)
                b.xbutton.state = Button1Mask;
            send_(display_, w, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &b);
            flush_(display_);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    void key(Window w, KeySym sym, bool down)
    {
        XEvent e = {};
        e.xkey.type = down ? KeyPress : KeyRelease;
        e.xkey.display = display_;
        e.xkey.window = w;
        e.xkey.keycode = keycode_(display_, sym);
        e.xkey.same_screen = True;
        send_(display_, w, False, down ? KeyPressMask : KeyReleaseMask, &e);
        flush_(display_);
    }

private:
    void* lib_ = nullptr;
    Display* (*open_)(const char*) = nullptr;
    int (*close_)(Display*) = nullptr;
    Status (*send_)(Display*, Window, Bool, long, XEvent*) = nullptr;
    int (*flush_)(Display*) = nullptr;
    KeyCode (*keycode_)(Display*, KeySym) = nullptr;
    int (*warp_)(Display*, Window, Window, int, int, unsigned, unsigned, int, int) = nullptr;
    Display* display_ = nullptr;
};

// The program started in its own directory with these settings.
class Game {
public:
    Game(const std::string& settings)
    {
        std::string pattern = (fs::temp_directory_path() / "trenzel-net-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        test::linkGameMedia(dir_);
        std::ofstream(dir_ / "config") << "shader=0\n" << settings;
        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(dir_.c_str()) != 0)
                _exit(126);
            int err = open("stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, 2);
            int out = open("stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            putenv(const_cast<char*>("ASAN_OPTIONS=detect_leaks=0"));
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
        fs::remove_all(dir_);
    }
    bool running()
    {
        if (!exited_ && waitpid(pid_, &status_, WNOHANG) == pid_)
            exited_ = true;
        return !exited_;
    }
    // Ends it as the window manager would; answers its exit status.
    int terminate()
    {
        kill(pid_, SIGTERM);
        if (!exited_ && waitpid(pid_, &status_, 0) == pid_)
            exited_ = true;
        return exited_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }
    const fs::path& dir() const { return dir_; }
    std::vector<fs::path> records() const
    {
        std::vector<fs::path> out;
        if (fs::is_directory(dir_ / "record"))
            for (const auto& f : fs::directory_iterator(dir_ / "record"))
                out.push_back(f.path());
        return out;
    }

private:
    fs::path dir_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool exited_ = false;
};

// Every window called "trenzel" at the game's size (the program's top window), by id; the
// program makes and drops a small one while it starts.
std::vector<Window> topWindows()
{
    std::vector<Window> out;
    std::istringstream in(run("xwininfo -root -tree 2>/dev/null"));
    for (std::string line; std::getline(in, line);)
        if (line.find("\"trenzel\"") != std::string::npos && line.find("640x480") != std::string::npos) {
            std::istringstream l(line);
            std::string id;
            l >> id;
            out.push_back(static_cast<Window>(std::stoul(id, nullptr, 16)));
        }
    return out;
}

// The window SDL draws in and reads the pointer from: the top window's child.
Window drawingWindow(Window top)
{
    std::istringstream in(run("xwininfo -children -id " + std::to_string(top) + " 2>/dev/null"));
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find("0x");
        if (at != std::string::npos && line.find("children") == std::string::npos &&
            line.find("Parent") == std::string::npos && line.find("Root") == std::string::npos &&
            line.find("xwininfo") == std::string::npos)
            return static_cast<Window>(std::stoul(line.substr(at), nullptr, 16));
    }
    return 0;
}

int freePort()
{
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor a(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    return a.local_endpoint().port();
}

std::size_t countPaths(onlinetest::ServerListService& s, const std::string& prefix)
{
    const std::vector<std::string> paths = s.paths();
    return static_cast<std::size_t>(std::count_if(paths.begin(), paths.end(), [&](const std::string& p) {
        return p.rfind(prefix, 0) == 0;
    }));
}

// The "frame F hash H" line the headless runner prints after F steps of the record.
std::string hashAt(const fs::path& record, std::size_t frames)
{
    const std::string out = run(std::string(headless) + " --replay " + record.string() + " --steps " +
                                std::to_string(frames) + " --every " + std::to_string(frames) + " 2>&1");
    std::istringstream in(out);
    const std::string key = "frame " + std::to_string(frames) + " hash ";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0)
            return line.substr(0, line.find(" objects"));
    return "no hash line in: " + out.substr(0, 400);
}

// The dialog's controls, in window coordinates (the window is the logical screen).
constexpr int titleStart[] = {320, 310};
constexpr int serverToggle[] = {170, 187};
constexpr int clientToggle[] = {170, 212};
constexpr int connectTyped[] = {245, 187};
constexpr int dialogStart[] = {300, 311};

TEST(StartDialogProgram, AHostAndAJoinerByTypedAddressPlayInLockstep)
{
    X x;
    ASSERT_TRUE(x.ok()) << "no X display";
    x.parkPointer();
    onlinetest::ServerListService service;
    const int port = freePort();
    const std::string web = "webserver=" + service.host() + "\n";

    Game host(web + "port=" + std::to_string(port) + "\nscorename=host\n");
    ASSERT_TRUE(waitFor([&] { return topWindows().size() == 1 || !host.running(); })) << "no window";
    ASSERT_TRUE(host.running()) << readFile(host.dir() / "stderr");
    const Window hostTop = topWindows().front();
    Window hostWindow = 0;
    ASSERT_TRUE(waitFor([&] { return (hostWindow = drawingWindow(hostTop)) != 0; }));
    std::this_thread::sleep_for(std::chrono::seconds(1));

    // "start" on the title, then "server" until the host registers with the web list.
    x.click(hostWindow, titleStart[0], titleStart[1]);
    ASSERT_TRUE(waitFor([&] {
        x.click(hostWindow, serverToggle[0], serverToggle[1]);
        return countPaths(service, "/trenzel/r/server/?cmd=add&port=" + std::to_string(port) + "&name=host") > 0;
    }, 30)) << readFile(host.dir() / "stderr");

    Game joiner(web + "last_server=127.0.0.1\nlast_port=" + std::to_string(port) + "\nscorename=guest\n");
    ASSERT_TRUE(waitFor([&] { return topWindows().size() == 2 || !joiner.running(); })) << "no second window";
    ASSERT_TRUE(joiner.running()) << readFile(joiner.dir() / "stderr");
    std::vector<Window> tops = topWindows();
    const Window joinerTop = tops[0] == hostTop ? tops[1] : tops[0];
    Window joinerWindow = 0;
    ASSERT_TRUE(waitFor([&] { return (joinerWindow = drawingWindow(joinerTop)) != 0; }));
    std::this_thread::sleep_for(std::chrono::seconds(1));

    // "start", then "client" until the list is asked for, then "connect" with the typed address.
    x.click(joinerWindow, titleStart[0], titleStart[1]);
    ASSERT_TRUE(waitFor([&] {
        x.click(joinerWindow, clientToggle[0], clientToggle[1]);
        return countPaths(service, "/trenzel/r/server/") > countPaths(service, "/trenzel/r/server/?");
    }, 30));
    x.click(joinerWindow, connectTyped[0], connectTyped[1]);
    std::this_thread::sleep_for(std::chrono::seconds(3));

    // The host starts the game for both; each player holds a key of its own for a while.
    x.click(hostWindow, dialogStart[0], dialogStart[1]);
    std::this_thread::sleep_for(std::chrono::seconds(3)); // the fade
    for (int round = 0; round < 8; ++round) {
        x.key(hostTop, XK_Right, true);
        x.key(joinerTop, XK_z, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        x.key(hostTop, XK_Right, false);
        x.key(joinerTop, XK_z, false);
        x.key(joinerTop, XK_Up, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        x.key(joinerTop, XK_Up, false);
    }
    // The game began: the host is gone from the list.
    EXPECT_EQ(countPaths(service, "/trenzel/r/server/?cmd=del"), 1u);

    EXPECT_EQ(joiner.terminate(), 0) << readFile(joiner.dir() / "stderr");
    EXPECT_EQ(host.terminate(), 0) << readFile(host.dir() / "stderr");

    const std::vector<fs::path> hostRecords = host.records(), joinerRecords = joiner.records();
    ASSERT_EQ(hostRecords.size(), 1u) << readFile(host.dir() / "stderr");
    ASSERT_EQ(joinerRecords.size(), 1u) << readFile(joiner.dir() / "stderr");
    const Record a = readRecordFile(hostRecords[0].string());
    const Record b = readRecordFile(joinerRecords[0].string());
    EXPECT_EQ(a.header.seed, b.header.seed);
    EXPECT_EQ(a.header.mode, b.header.mode);
    EXPECT_EQ(a.header.stage, b.header.stage);
    ASSERT_EQ(a.participants.size(), 2u);
    ASSERT_EQ(b.participants.size(), 2u);
    EXPECT_EQ(a.participants[0].name, "host");
    EXPECT_EQ(a.participants[1].name, "guest");
    EXPECT_EQ(b.participants[0].name, "host");
    EXPECT_EQ(b.participants[1].name, "guest");

    // Both machines read the same words in every frame both played.
    std::size_t common = SIZE_MAX;
    for (int p = 0; p < 2; ++p) {
        const std::vector<std::uint16_t>& wa = a.participants[p].stream->getWords();
        const std::vector<std::uint16_t>& wb = b.participants[p].stream->getWords();
        const std::size_t n = std::min(wa.size(), wb.size());
        common = std::min(common, n);
        EXPECT_TRUE(std::equal(wa.begin(), wa.begin() + static_cast<std::ptrdiff_t>(n), wb.begin())) << p;
        // Each player's key reached the other machine.
        EXPECT_TRUE(std::any_of(wb.begin(), wb.begin() + static_cast<std::ptrdiff_t>(n), [](std::uint16_t w) { return w != 0; }))
            << "player " << p << " pressed nothing that arrived";
    }
    ASSERT_GE(common, 120u) << "two seconds of play at the least";
    const std::size_t frames = common - 10;
    EXPECT_EQ(hashAt(hostRecords[0], frames), hashAt(joinerRecords[0], frames));
}

} // namespace
} // namespace trenzel
