#pragma once
// Uploaded records replayed with the game's own simulation, each in a verifier process of its
// own (trenzel_verify). The game keeps process-wide state (the current game, the services, the
// message server), so replays could not share the service's threads anyway; a process also
// takes a record that crashes or stalls the game with it, and one past its time is killed.
// A fixed number of workers each run one process at a time, and only so many records may wait:
// no client can take more of the machine than that.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace trenzel::web {

struct VerifierOptions {
    // The verifier program.
    std::string program;
    // Records replayed at once, one process each.
    int workers = 2;
    // Records that may wait for a worker beyond those being replayed.
    std::size_t queue = 32;
    // Wall-clock time a replay may take before its process is killed. The busiest stage 1 game
    // measured ("future", firing all the time, thousands of objects) replays at about 580 steps
    // per second on a release build: 300 s is some 48 minutes of that.
    std::chrono::milliseconds budget{300000};
};

// How a replay went, as the verifier process told it.
struct Replay {
    enum class Outcome {
        replayed,    // frames, endFrame and score are the replay's
        tooSlow,     // killed at the end of its budget
        unreadable,  // the replay loader refused the record
        failed,      // the process crashed or said nothing that reads
        unavailable, // no process could be started
    };
    Outcome outcome = Outcome::failed;
    long frames = 0;
    long endFrame = -1;
    std::int32_t score = 0;
};

// One verifier process on the record's bytes (its standard input is a memory file holding
// them), killed once `budget` has passed. Blocks for as long as it runs.
Replay replayInChild(const std::string& program, const std::string& bytes, std::chrono::milliseconds budget);

class RecordVerifier {
public:
    using Done = std::function<void(const Replay&)>;
    using Late = std::function<void()>;

    explicit RecordVerifier(VerifierOptions options);
    ~RecordVerifier();
    RecordVerifier(const RecordVerifier&) = delete;
    RecordVerifier& operator=(const RecordVerifier&) = delete;

    // Queues the record; `done` runs on a worker thread with the outcome. With a `late`, if
    // `done` has not begun `lateAfter` from now, `late` runs once on the timer thread (and may
    // overlap `done`, which still follows). False, and nothing queued, when workers + queue
    // records are already in hand, unless `always` (records already promised a verdict).
    bool submit(std::string bytes, Done done, Late late = {}, std::chrono::milliseconds lateAfter = {},
                bool always = false);
    // Kills the running processes and drops every record in hand: callbacks not yet begun never
    // run. Returns once every worker has ended.
    void stop();

    const VerifierOptions& options() const { return options_; }

private:
    struct Job;
    void work();
    void watchDeadlines();

    VerifierOptions options_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable deadlineWake_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::set<std::shared_ptr<Job>> running_;
    std::multimap<std::chrono::steady_clock::time_point, std::shared_ptr<Job>> deadlines_;
    std::size_t inHand_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
    std::thread timer_;
};

} // namespace trenzel::web
