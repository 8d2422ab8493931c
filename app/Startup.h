#pragma once
// What the program does before and around the application object.

#include <string>

namespace trenzel {

// Returns once no process with this file name runs, testing every 100 ms, without a time limit.
void waitWhileRunning(const std::string& program);

// Moves the pending copy `path` + ".tmp" (a regular file, never a directory) onto `path`.
// Failures leave things as they are and are not reported: the copy is tried again next start.
void finishPendingCopy(const std::string& path);

// The companion programs write their new copies as ".tmp" files since they cannot replace
// themselves while running; once they have exited, the copies are swapped in here. Works in
// the working directory (the installation directory).
void prepareStart();

// The whole program: prepareStart(), then the application until the user quits. An error that
// escapes the application is shown in a message box captioned "error". Always 0.
int runProgram(int argc, char** argv);

} // namespace trenzel
