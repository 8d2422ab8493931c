#pragma once
// What the program does before and around the application object.

#include <string>

#include "vesk/platform/Platform.h"

namespace trenzel {

// Returns once `program` of this installation (the working directory) no longer runs
// (vesk::isRunningHere), testing every 100 ms, without a time limit.
void waitWhileRunning(const std::string& program);

// Moves the pending copy `path` + ".tmp" (a regular file, never a directory) onto `path`.
// Failures leave things as they are and are not reported: the copy is tried again next start.
void finishPendingCopy(const std::string& path);

// Waits while the updater or the settings program of this installation runs, then marks the game
// running there (the lock it returns, which the updater waits for) and swaps in the companions'
// pending ".tmp" copies: they cannot replace themselves while running. Works in the working
// directory (the installation directory); companions of other installations are not waited for.
vesk::RunningLock prepareStart();

// The whole program: the locale from the environment, prepareStart(), then the application until the user quits. An error that
// escapes the application is shown in a message box captioned "error". Always 0.
int runProgram(int argc, char** argv);

} // namespace trenzel
