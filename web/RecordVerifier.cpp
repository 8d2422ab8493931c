/*
 * Runs a verifier program on a record's bytes and turns its exit status and its one line of output
 * into a Replay. Worker threads take jobs from a bounded queue, run one child at a time each and
 * hand the result to the job's done callback, while a timer thread fires late for jobs still
 * unfinished at their deadline. One mutex guards the queue, the running set, the deadlines and
 * each job's pid and begun flag, and it is released before either callback runs.
 */
#include "web/RecordVerifier.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace trenzel::web {

namespace {

using Clock = std::chrono::steady_clock;

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }

private:
    int fd_;
};

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Anything but the expected line leaves the default outcome, failed. The %c has to catch the line
// end: output cut off after "score 12" gives three conversions instead of four, so it is refused
// and not read as a shorter number.
Replay parseAnswer(const std::string& out)
{
    Replay r;
    long frames = 0, end = 0, score = 0;
    char rest = 0;
    if (std::sscanf(out.c_str(), "replayed frames %ld end %ld score %ld%c", &frames, &end, &score, &rest) == 4 &&
        rest == '\n' && frames >= 0 && end >= -1 && score >= INT32_MIN && score <= INT32_MAX) {
        r.outcome = Replay::Outcome::replayed;
        r.frames = frames;
        r.endFrame = end;
        r.score = static_cast<std::int32_t>(score);
    }
    return r;
}

// `publish` is told the process id once it runs, and 0 before it is reaped, so that someone
// else may kill it meanwhile without hitting a reused id.
Replay runChild(const std::string& program, const std::string& bytes, std::chrono::milliseconds budget,
                const std::function<void(pid_t)>& publish)
{
    Replay failed;
    failed.outcome = Replay::Outcome::unavailable;
    Fd input(::memfd_create("record", MFD_CLOEXEC));
    if (input.get() < 0 || !writeAll(input.get(), bytes) || ::lseek(input.get(), 0, SEEK_SET) != 0)
        return failed;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return failed;
    Fd out(pipeFds[0]), outWrite(pipeFds[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child performs these in order: both duplicates must exist before the descriptors from 3
    // up are closed, as the originals are normally among those. dup2 also drops close-on-exec, so
    // 0 and 1 survive the exec.
    posix_spawn_file_actions_adddup2(&actions, input.get(), 0);
    posix_spawn_file_actions_adddup2(&actions, outWrite.get(), 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The service's sockets are not close-on-exec: a child holding a client's connection would
    // keep that client waiting for its end.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // Rounded up plus one second, so the CPU allowance lies above the wall-clock budget: 300000 ms
    // gives 301, 1500 ms gives 3.
    const long cpuSeconds = static_cast<long>(std::ceil(static_cast<double>(budget.count()) / 1000.0)) + 1;
    const std::string cpu = std::to_string(cpuSeconds);
    const char* const argv[] = {program.c_str(), "--cpu-seconds", cpu.c_str(), "/dev/stdin", nullptr};
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end, the pipe would never report its end and each replay would
    // seem to last until the deadline.
    outWrite.reset();
    input.reset();
    if (spawned != 0)
        return failed;
    publish(pid);

    const Clock::time_point deadline = Clock::now() + budget;
    std::string answer;
    bool late = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            late = true;
            break;
        }
        pollfd p{out.get(), POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        // Output is drained even once it is no longer kept, as a child blocked on a full pipe
        // could not finish.
        char piece[256];
        const ssize_t n = ::read(out.get(), piece, sizeof piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // One short line is all it says; more is not an answer.
        if (answer.size() < 1024)
            answer.append(piece, static_cast<std::size_t>(n));
    }
    if (late)
        ::kill(pid, SIGKILL);
    // In work() this takes the verifier's mutex, so stop() either signals a process that still
    // holds its id or finds 0 and leaves it alone.
    publish(0);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    Replay r;
    // Lateness is tested first, because the SIGKILL sent above would otherwise read as a crash.
    // 127 is the status a spawned child gives when the program could not be executed, and SIGXCPU
    // means a used-up CPU limit. Other signals and statuses keep the default, failed.
    if (late)
        r.outcome = Replay::Outcome::tooSlow;
    else if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        r = parseAnswer(answer);
    else if (WIFEXITED(status) && WEXITSTATUS(status) == 1)
        r.outcome = Replay::Outcome::unreadable;
    else if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        r.outcome = Replay::Outcome::unavailable;
    else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU)
        r.outcome = Replay::Outcome::tooSlow;
    return r;
}

} // namespace

Replay replayInChild(const std::string& program, const std::string& bytes, std::chrono::milliseconds budget)
{
    return runChild(program, bytes, budget, [](pid_t) {});
}

// Shared by the queue or the running set and, if there is a late callback, by deadlines_, which
// holds even a finished job until its time comes. pid is 0 while there is nothing to kill.
struct RecordVerifier::Job {
    std::string bytes;
    Done done;
    Late late;
    pid_t pid = 0;
    bool begun = false; // done has begun (or will never run)
};

RecordVerifier::RecordVerifier(VerifierOptions options) : options_(std::move(options))
{
    const int n = options_.workers < 1 ? 1 : options_.workers;
    for (int i = 0; i < n; ++i)
        workers_.emplace_back([this] { work(); });
    timer_ = std::thread([this] { watchDeadlines(); });
}

RecordVerifier::~RecordVerifier() { stop(); }

bool RecordVerifier::submit(std::string bytes, Done done, Late late, std::chrono::milliseconds lateAfter, bool always)
{
    auto job = std::make_shared<Job>();
    job->bytes = std::move(bytes);
    job->done = std::move(done);
    job->late = std::move(late);
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_)
        return false;
    // inHand_ counts waiting and running jobs together: with 2 workers and a queue of 32, the 35th
    // is refused.
    if (!always && inHand_ >= workers_.size() + options_.queue)
        return false;
    ++inHand_;
    queue_.push_back(job);
    if (job->late) {
        deadlines_.emplace(Clock::now() + lateAfter, job);
        deadlineWake_.notify_one();
    }
    wake_.notify_one();
    return true;
}

void RecordVerifier::work()
{
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            job = queue_.front();
            queue_.pop_front();
            // Entered under the same lock that took it off the queue, so stop() cannot miss it
            // between the two.
            running_.insert(job);
        }
        const Replay r = runChild(options_.program, job->bytes, options_.budget, [this, &job](pid_t pid) {
            std::lock_guard<std::mutex> lock(mutex_);
            job->pid = pid;
            // stop() may have come before the process was there to kill.
            if (pid != 0 && stopping_)
                ::kill(pid, SIGKILL);
        });
        {
            std::lock_guard<std::mutex> lock(mutex_);
            running_.erase(job);
            --inHand_;
            if (stopping_)
                return;
            // Set under the mutex, so the timer knows whether late may still run. done is called
            // after the lock is gone and may therefore submit again; an exception leaving it would
            // end the program.
            job->begun = true;
        }
        job->done(r);
    }
}

void RecordVerifier::watchDeadlines()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (stopping_)
            return;
        if (deadlines_.empty()) {
            deadlineWake_.wait(lock);
            continue;
        }
        const auto first = deadlines_.begin();
        // A copy: the wait reads it again on waking, when stop() may have emptied the map.
        const Clock::time_point when = first->first;
        if (Clock::now() < when) {
            deadlineWake_.wait_until(lock, when);
            continue;
        }
        const std::shared_ptr<Job> job = first->second;
        deadlines_.erase(first);
        if (job->begun)
            continue;
        const Late late = job->late;
        lock.unlock();
        late();
        lock.lock();
    }
}

// Must not be called from done or late, as a thread cannot join itself. A second call, such as the
// destructor's after an explicit stop, returns early.
void RecordVerifier::stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ && workers_.empty())
            return;
        stopping_ = true;
        // A running job with pid 0 either has no process yet, which work() kills on learning its
        // pid, or is about to reap it.
        for (const std::shared_ptr<Job>& job : running_)
            if (job->pid != 0)
                ::kill(job->pid, SIGKILL);
        inHand_ -= queue_.size();
        queue_.clear();
        deadlines_.clear();
    }
    wake_.notify_all();
    deadlineWake_.notify_all();
    for (std::thread& t : workers_)
        t.join();
    workers_.clear();
    if (timer_.joinable())
        timer_.join();
}

} // namespace trenzel::web
