// The platform layer for Linux and other POSIX systems with a /proc file system.

#include "vesk/platform/Platform.h"

#include <chrono>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vesk {

namespace {

bool sameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string baseName(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file name of a process's executable; its short command name when the executable link
// cannot be read (another user's process). Empty when the process is gone or a zombie.
// True for a process that has ended but was not reaped yet: it runs nothing and must not
// keep a waiting program waiting.
bool isZombie(const std::string& dir)
{
    std::FILE* stat = std::fopen((dir + "/stat").c_str(), "r");
    if (!stat)
        return false;
    char text[512] = {};
    std::size_t n = std::fread(text, 1, sizeof text - 1, stat);
    std::fclose(stat);
    // "pid (comm) S ...": the command may hold spaces and parentheses, the state follows the last ')'.
    const char* close = std::strrchr(text, ')');
    return n > 0 && close && close[1] == ' ' && close[2] == 'Z';
}

std::string processName(const char* pid)
{
    std::string dir = std::string("/proc/") + pid;
    if (isZombie(dir))
        return {};
    char target[4096];
    ssize_t n = readlink((dir + "/exe").c_str(), target, sizeof target - 1);
    if (n > 0) {
        std::string path(target, static_cast<std::size_t>(n));
        // A running program whose file was replaced or removed still counts.
        const std::string deleted = " (deleted)";
        if (path.size() > deleted.size() &&
            path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
            path.resize(path.size() - deleted.size());
        return baseName(path);
    }
    std::FILE* comm = std::fopen((dir + "/comm").c_str(), "r");
    if (!comm)
        return {};
    char line[64] = {};
    std::string name;
    if (std::fgets(line, sizeof line, comm))
        name.assign(line, std::strcspn(line, "\n"));
    std::fclose(comm);
    return name;
}

bool isNumber(const char* s)
{
    if (!*s)
        return false;
    for (; *s; ++s)
        if (!std::isdigit(static_cast<unsigned char>(*s)))
            return false;
    return true;
}

// The spawned program starts with default signal handling even if this process blocks or
// ignores signals (the network code ignores SIGPIPE).
struct SpawnAttributes {
    posix_spawnattr_t attr;
    SpawnAttributes()
    {
        posix_spawnattr_init(&attr);
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGCHLD);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attr); }
};

pid_t spawn(const std::vector<std::string>& args, const posix_spawn_file_actions_t* actions)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    SpawnAttributes attributes;
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], actions, &attributes.attr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

// The exit status of a child, -1 when it did not exit normally or cannot be waited for.
int waitFor(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A program found on PATH. Empty entries (the working directory) are skipped on purpose.
std::string findTool(const char* name)
{
    const char* path = std::getenv("PATH");
    if (!path)
        return {};
    std::string list(path);
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        std::string dir = list.substr(start, end - start);
        start = end + 1;
        if (dir.empty() || dir[0] != '/')
            continue;
        std::string candidate = dir + "/" + name;
        struct stat st;
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

bool onDesktop()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// Writes all of `text` to `fd`; a reader that went away must not kill us with SIGPIPE.
void writeAll(int fd, const std::string& text)
{
    sigset_t pipeSet, old;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
    bool broken = false;
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            broken = errno == EPIPE;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (broken) {
        // Take the SIGPIPE this thread just raised before unblocking it again.
        timespec zero{0, 0};
        sigtimedwait(&pipeSet, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

enum class Dialog { Error, Information, Question };

// Shows a window with zenity or xmessage and returns 1 for OK / Yes, 0 for No, or -1 when no
// window could be shown. Texts are passed as arguments or through a pipe, never
// through a shell.
int showWindow(Dialog dialog, const std::string& text, const std::string& caption)
{
    if (!onDesktop())
        return -1;
    std::string zenity = findTool("zenity");
    if (!zenity.empty()) {
        const char* kind = dialog == Dialog::Question      ? "--question"
                           : dialog == Dialog::Information ? "--info"
                                                           : "--error";
        pid_t pid = spawn({zenity, kind, "--no-markup", "--title=" + caption, "--text=" + text},
                          nullptr);
        if (pid > 0) {
            int status = waitFor(pid);
            return status == 0 ? 1 : status == 1 ? 0 : -1;
        }
    }
    std::string xmessage = findTool("xmessage");
    if (xmessage.empty())
        return -1;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    // The text is read from standard input so that it can never be taken for an option.
    std::vector<std::string> args = {xmessage, "-center", "-title", caption, "-xrm",
                                     "*international: true", "-buttons",
                                     dialog == Dialog::Question ? "Yes:10,No:11" : "OK:10",
                                     "-file", "-"};
    pid_t pid = spawn(args, &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    if (pid <= 0) {
        close(fds[1]);
        return -1;
    }
    writeAll(fds[1], text);
    close(fds[1]);
    // Button codes of their own, so that a failure (status 1) is not taken for an answer.
    int status = waitFor(pid);
    return status == 10 ? 1 : status == 11 ? 0 : -1;
}

void toStderr(const std::string& text, const std::string& caption)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
}

} // namespace

bool isProcessRunning(const std::string& name)
{
    if (name.empty())
        return false;
    DIR* proc = opendir("/proc");
    if (!proc)
        return false;
    bool found = false;
    while (dirent* entry = readdir(proc)) {
        if (!isNumber(entry->d_name))
            continue;
        // A process that ended during the walk has no name and matches nothing.
        if (sameName(processName(entry->d_name), name)) {
            found = true;
            break;
        }
    }
    closedir(proc);
    return found;
}

RunningLock::RunningLock(const std::string& program, const std::string& directory)
{
    const std::string path = directory + program + ".lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    // Blocks only while a look by isRunningHere holds the lock for a moment.
    while (::flock(fd_, LOCK_SH) != 0) {
        if (errno != EINTR) {
            release();
            return;
        }
    }
}

RunningLock::~RunningLock() { release(); }

RunningLock::RunningLock(RunningLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

RunningLock& RunningLock::operator=(RunningLock&& other) noexcept
{
    if (this != &other) {
        release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void RunningLock::release()
{
    if (fd_ >= 0)
        ::close(fd_); // closing the last descriptor of the open file drops the lock
    fd_ = -1;
}

namespace {

// Someone holds the shared lock when an exclusive one cannot be had; a lock taken for the look
// is given back at once.
bool isLockHeld(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    const bool held = rc != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

bool isProcessRunningIn(const std::string& name, const std::string& directory)
{
    struct stat here;
    if (name.empty() || ::stat(directory.empty() ? "." : directory.c_str(), &here) != 0)
        return false;
    DIR* proc = opendir("/proc");
    if (!proc)
        return false;
    bool found = false;
    while (dirent* entry = readdir(proc)) {
        if (!isNumber(entry->d_name) || !sameName(processName(entry->d_name), name))
            continue;
        // Another user's process cannot be looked into and is taken for another installation's.
        struct stat cwd;
        const std::string link = std::string("/proc/") + entry->d_name + "/cwd";
        if (::stat(link.c_str(), &cwd) == 0 && cwd.st_dev == here.st_dev && cwd.st_ino == here.st_ino) {
            found = true;
            break;
        }
    }
    closedir(proc);
    return found;
}

} // namespace

bool isRunningHere(const std::string& program, const std::string& directory)
{
    return isLockHeld(directory + program + ".lock") || isProcessRunningIn(program, directory);
}

bool startProgram(const std::string& path)
{
    if (path.empty())
        return false;
    pid_t pid = spawn({path}, nullptr);
    if (pid <= 0)
        return false;
    // Nobody waits for the program; a detached reaper collects it so it leaves no zombie.
    std::thread([pid] { waitFor(pid); }).detach();
    return true;
}

void messageBox(const std::string& text, const std::string& caption, MessageKind kind)
{
    toStderr(text, caption);
    // This system's plain OK boxes report errors; zenity has no kind without an icon.
    showWindow(kind == MessageKind::Information ? Dialog::Information : Dialog::Error, text,
               caption);
}

bool askYesNo(const std::string& text, const std::string& caption)
{
    toStderr(text, caption);
    int answer = showWindow(Dialog::Question, text, caption);
    if (answer >= 0)
        return answer == 1;
    if (!isatty(STDIN_FILENO))
        return false; // nobody to ask: the safe answer
    for (;;) {
        std::fprintf(stderr, "[y/n] ");
        std::fflush(stderr);
        char line[64];
        if (!std::fgets(line, sizeof line, stdin))
            return false;
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
        if (c == 'y')
            return true;
        if (c == 'n')
            return false;
    }
}

void useEnvironmentLocale()
{
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
}

void sleepMilliseconds(std::uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::int64_t calendarSeconds()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

int processorCount()
{
    unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

std::string programName(const std::string& base)
{
    return base;
}

} // namespace vesk
