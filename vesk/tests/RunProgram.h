#pragma once
// Runs a command line through the shell, as a developer would type it, and keeps its exit
// status, standard output and standard error. For tests of the project's own programs only.

#include <cstdio>
#include <string>

#include <sys/wait.h>

#include "vesk/tests/TempDir.h"

namespace vesk::test {

struct ProgramResult {
    int status = -1; // the exit status, -1 when the program did not exit normally
    std::string out;
    std::string err;
};

inline ProgramResult runProgram(const std::string& command)
{
    ProgramResult r;
    TempDir dir;
    const std::string errFile = dir / "err";
    FILE* p = ::popen((command + " 2>'" + errFile + "'").c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = readFile(errFile);
    return r;
}

} // namespace vesk::test
