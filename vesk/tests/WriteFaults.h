#pragma once
// Kills a writer at each of its write-type system calls, or makes each of them fail, and lets the
// test look at the files after every run. The writer runs in a child: this test program started
// again under strace, whose fault injection stops or fails the n-th call of one system call, for
// n = 1, 2, ... until a run no longer reaches it. A test registers what its child does with
// childAction() at namespace scope; in the child, that action runs instead of the tests.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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

class ChildActionRun : public ::testing::EmptyTestEventListener {
public:
    explicit ChildActionRun(ChildAction action) : action_(action) {}
    void OnTestProgramStart(const ::testing::UnitTest&) override
    {
        const char* dir = std::getenv(childDirVariable);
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
    int status = -1;      // the child's exit status when it was not killed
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

inline ChildOutcome runChildWithFault(const std::string& action, const std::string& dir, const Fault& f, int n)
{
    TempDir traceDir;
    const std::string trace = traceDir / "trace";
    const std::string inject = std::string("inject=") + f.syscall + ":" +
                               (f.kind == FaultKind::kill ? std::string("signal=KILL")
                                                          : std::string("error=") + f.error) +
                               ":when=" + std::to_string(n);
    const ProgramResult r = runProgram(childCommand(action, dir) + "strace -f -qq -o '" + trace + "' -e trace=" +
                                       f.syscall + " -e " + inject + " '" + selfPath() +
                                       "' --gtest_filter=-* >/dev/null");
    ChildOutcome out;
    if (f.kind == FaultKind::kill) {
        // strace ends the way its child did: 128 + SIGKILL through the shell.
        out.reached = r.status == 128 + 9;
        out.status = out.reached ? -1 : r.status;
    } else {
        out.reached = readFile(trace).find("(INJECTED)") != std::string::npos;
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
        for (int n = 1; n < 1000; ++n) {
            prepare();
            const ChildOutcome out = runChildWithFault(action, dir, f, n);
            if (!out.reached)
                break;
            ++reached;
            check(f, describe(f, n), out);
            if (::testing::Test::HasFatalFailure())
                return reached;
        }
    }
    return reached;
}

} // namespace vesk::test
