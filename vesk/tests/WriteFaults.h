#pragma once
// Kills a writer at each of its write-type system calls, or makes each of them fail, and lets the
// test look at the files after every run. The writer runs in a child: this test program started
// again under strace, whose fault injection stops or fails the n-th call of one system call after
// the action started, for n = 1, 2, ... until a run no longer reaches it. A test registers what its child does with
// childAction() at namespace scope; in the child, that action runs instead of the tests.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "vesk/tests/RunProgram.h"
#include "vesk/tests/TempDir.h"

namespace vesk::test {

// The action's exit status is the child's.
using ChildAction = int (*)(const std::string& dir);

constexpr const char* childActionVariable = "TRENZEL_WRITE_FAULT_CHILD";
constexpr const char* childDirVariable = "TRENZEL_WRITE_FAULT_DIR";
// Written to no file just before the action: calls before it (a sanitizer's runtime writes while
// it starts) are not the writer's, and the counting of faults starts after it.
constexpr const char* actionMarker = "trenzel-write-faults-begin";

class ChildActionRun : public ::testing::EmptyTestEventListener {
public:
    explicit ChildActionRun(ChildAction action) : action_(action) {}
    void OnTestProgramStart(const ::testing::UnitTest&) override
    {
        const char* dir = std::getenv(childDirVariable);
        if (::write(-1, actionMarker, std::strlen(actionMarker)) >= 0)
            std::_Exit(125);
        const int status = action_(dir ? dir : ".");
        std::fflush(nullptr);
        std::_Exit(status);
    }

private:
    ChildAction action_;
};

// Registers `action` under `name`; in a child started for that name it runs once everything is
// initialised, and the child then ends with its status.
inline bool childAction(const char* name, ChildAction action)
{
    const char* wanted = std::getenv(childActionVariable);
    if (wanted && std::string(wanted) == name)
        ::testing::UnitTest::GetInstance()->listeners().Append(new ChildActionRun(action));
    return true;
}

inline std::string selfPath()
{
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

enum class FaultKind { kill, fail };

struct Fault {
    const char* syscall;
    FaultKind kind;
    const char* error; // the injected errno for kind fail
};

// Every system call through which a file's bytes, its flush or its rename go, killed and failed.
inline std::vector<Fault> writeFaults()
{
    std::vector<Fault> faults;
    const std::pair<const char*, const char*> calls[] = {
        {"write", "ENOSPC"},  {"writev", "ENOSPC"}, {"pwrite64", "ENOSPC"}, {"fsync", "EIO"},
        {"fdatasync", "EIO"}, {"rename", "EXDEV"},  {"renameat", "EXDEV"},  {"renameat2", "EXDEV"}};
    for (const auto& c : calls) {
        faults.push_back({c.first, FaultKind::kill, nullptr});
        faults.push_back({c.first, FaultKind::fail, c.second});
    }
    return faults;
}

inline std::string describe(const Fault& f, int n)
{
    return std::string(f.kind == FaultKind::kill ? "killed at " : "failed at ") + f.syscall + " #" +
           std::to_string(n);
}

struct ChildOutcome {
    bool reached = false; // the n-th call happened and was killed or failed
    // A failed call was the writer's, on a file in the directory; a sanitizer's runtime writes to
    // a pipe of its own to probe memory, and ends when that fails.
    bool ours = true;
    int status = -1;  // the child's exit status when it was not killed
    std::string call; // the failed call as strace shows it
};

inline std::string childCommand(const std::string& action, const std::string& dir)
{
    return std::string(childActionVariable) + "='" + action + "' " + childDirVariable + "='" + dir + "' ";
}

// One run of the child without faults; its exit status.
inline int runChild(const std::string& action, const std::string& dir)
{
    return runProgram(childCommand(action, dir) + "'" + selfPath() + "' --gtest_filter=-* >/dev/null").status;
}

// How many calls of `syscall` the child makes before its action starts (the marker's own write
// included when the call is write).
inline int callsBeforeAction(const std::string& action, const std::string& dir, const std::string& syscall)
{
    TempDir traceDir;
    const std::string trace = traceDir / "trace";
    runProgram(childCommand(action, dir) + "strace -f -qq -o '" + trace + "' -e trace=write," + syscall + " '" +
               selfPath() + "' --gtest_filter=-* >/dev/null");
    std::istringstream lines(readFile(trace));
    int calls = 0;
    for (std::string line; std::getline(lines, line);) {
        // "PID call(arguments) = result"
        const std::size_t space = line.find(' ');
        if (space != std::string::npos && line.compare(space + 1, syscall.size() + 1, syscall + "(") == 0)
            ++calls;
        if (line.find(actionMarker) != std::string::npos)
            return calls;
    }
    return -1;
}

// Kills or fails the n-th call of the fault's system call after the action started.
inline ChildOutcome runChildWithFault(const std::string& action, const std::string& dir, const Fault& f, int before,
                                      int n)
{
    TempDir traceDir;
    const std::string trace = traceDir / "trace";
    const std::string inject = std::string("inject=") + f.syscall + ":" +
                               (f.kind == FaultKind::kill ? std::string("signal=KILL")
                                                          : std::string("error=") + f.error) +
                               ":when=" + std::to_string(before + n);
    // -y: descriptors are shown with their paths.
    const ProgramResult r = runProgram(childCommand(action, dir) + "strace -f -qq -y -o '" + trace + "' -e trace=" +
                                       f.syscall + " -e " + inject + " '" + selfPath() +
                                       "' --gtest_filter=-* >/dev/null");
    ChildOutcome out;
    if (f.kind == FaultKind::kill) {
        // strace ends the way its child did: 128 + SIGKILL through the shell.
        out.reached = r.status == 128 + 9;
        out.status = out.reached ? -1 : r.status;
    } else {
        std::istringstream lines(readFile(trace));
        for (std::string line; std::getline(lines, line);) {
            if (line.find("(INJECTED)") == std::string::npos)
                continue;
            out.reached = true;
            out.ours = line.find(dir) != std::string::npos;
            out.call = line.substr(0, 160);
        }
        out.status = r.status;
    }
    return out;
}

inline bool haveStrace()
{
    return runProgram("strace -qq -o /dev/null -e trace=write true").status == 0;
}

// For every fault and every n: prepare(), one run of the child, then check(fault text, outcome).
// Returns how many runs reached their fault.
template <typename Prepare, typename Check>
int forEachWriteFault(const std::string& action, const std::string& dir, Prepare prepare, Check check)
{
    int reached = 0;
    for (const Fault& f : writeFaults()) {
        prepare();
        const int before = callsBeforeAction(action, dir, f.syscall);
        EXPECT_GE(before, 0) << "the child never started its action";
        if (before < 0)
            return reached;
        for (int n = 1; n < 1000; ++n) {
            prepare();
            const ChildOutcome out = runChildWithFault(action, dir, f, before, n);
            if (!out.reached)
                break;
            if (!out.ours)
                continue;
            ++reached;
            check(f, describe(f, n) + (out.call.empty() ? "" : " (" + out.call + ")"), out);
            if (::testing::Test::HasFatalFailure())
                return reached;
        }
    }
    return reached;
}

} // namespace vesk::test
