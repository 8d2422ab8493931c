// trenzel_verify: replays one record with the game's own simulation and says how it ended, for
// the web service, which runs one of these per uploaded record so that a record that crashes or
// stalls the game takes only this process with it.
//
//   trenzel_verify [--cpu-seconds N] RECORD
//
// Prints "replayed frames F end E score S" (E -1: the record's words ran out before the game
// ended; S as a record's header stores a score) and exits 0; a record the replay loader refuses
// gives "trenzel_verify: REASON" on the standard error and status 1. It judges nothing: the
// service compares what it prints with what the record claims.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "tools/headless/Verify.h"

int main(int argc, char** argv)
{
    long cpuSeconds = 0;
    std::string record;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--cpu-seconds" && i + 1 < argc) {
            char* end = nullptr;
            errno = 0;
            cpuSeconds = std::strtol(argv[++i], &end, 10);
            if (errno != 0 || *end != '\0' || cpuSeconds < 1) {
                std::fprintf(stderr, "trenzel_verify: bad --cpu-seconds\n");
                return 2;
            }
        } else if (record.empty() && !a.empty() && a[0] != '-') {
            record = a;
        } else {
            std::fprintf(stderr, "usage: trenzel_verify [--cpu-seconds N] RECORD\n");
            return 2;
        }
    }
    if (record.empty()) {
        std::fprintf(stderr, "usage: trenzel_verify [--cpu-seconds N] RECORD\n");
        return 2;
    }
    // The service kills this process when its time is up; should the service itself die, this
    // one goes too, and a processor limit ends it even if neither happens.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (cpuSeconds > 0) {
        const rlimit limit{static_cast<rlim_t>(cpuSeconds), static_cast<rlim_t>(cpuSeconds + 1)};
        ::setrlimit(RLIMIT_CPU, &limit);
    }
    try {
        const trenzel::headless::ReplayOutcome o = trenzel::headless::replayToEnd(record);
        std::printf("replayed frames %ld end %ld score %d\n", o.frames, o.endFrame, static_cast<int>(o.score));
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trenzel_verify: %s\n", e.what());
        return 1;
    }
}
