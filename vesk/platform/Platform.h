#pragma once
// The few operating-system services the programs need: processes, the marks of running
// programs, message boxes, the locale, sleeping, calendar time, processor count and program file
// names. A port replaces only the source file of this folder.

#include <cstdint>
#include <string>

namespace vesk {

// True when a running process's executable has the file name `name`, compared without path,
// case-insensitively (ASCII letters) and as a whole string. False when the process list
// cannot be read.
bool isProcessRunning(const std::string& name);

// The programs of one installation (the directory they run in) find each other, and only each
// other, by these two.
//
// Marks this process as a running `program` of the installation in `directory` ("" for the
// working directory, else ending with '/'): a shared lock on directory + program + ".lock", held
// until release or destruction, and released by the system however the process ends. Several
// copies may hold it at once. Where no lock file can be made (a read-only installation) nothing
// is marked.
class RunningLock {
public:
    explicit RunningLock(const std::string& program, const std::string& directory = "");
    ~RunningLock();
    RunningLock(RunningLock&& other) noexcept;
    RunningLock& operator=(RunningLock&& other) noexcept;
    RunningLock(const RunningLock&) = delete;
    RunningLock& operator=(const RunningLock&) = delete;

    bool isHeld() const { return fd_ >= 0; }
    void release();

private:
    int fd_ = -1;
};

// True while `program` of the installation in `directory` runs: some process holds its
// RunningLock there, or a process whose executable has that file name (compared as
// isProcessRunning does) runs with that directory as its working directory, which finds a
// companion that marks nothing (the separate settings program). The same program of another
// installation, or another program of that name elsewhere, does not count.
bool isRunningHere(const std::string& program, const std::string& directory = "");

// Starts the program at `path` with no arguments and does not wait for it. No shell is
// involved. False when it could not be started.
bool startProgram(const std::string& path);

enum class MessageKind { Ok, Information };

// Shows a message (UTF-8) with a caption and an OK button and returns when it is closed. The
// text always goes to standard error as well; a window appears only on a desktop with a
// message tool at hand.
void messageBox(const std::string& text, const std::string& caption,
                MessageKind kind = MessageKind::Ok);

// Asks a yes/no question. In a window where one can be shown, else on the terminal; with
// neither, the answer is No.
bool askYesNo(const std::string& text, const std::string& caption);

// Takes the process locale from the environment (LANG, LC_ALL, ...), so that narrow text in the
// user's locale (names from "config", peers and records) converts to the toolkit's wide text;
// numbers keep the C locale's form, since files and protocol lines are read and written with
// printf and scanf formats. A locale the environment names but the system lacks leaves the C
// locale. Called first thing by each program.
void useEnvironmentLocale();

void sleepMilliseconds(std::uint32_t ms);

// Seconds since 1970-01-01 00:00 UTC.
std::int64_t calendarSeconds();

// Processors available to the program, at least 1.
int processorCount();

// The file name of a companion program on this system: "trenzel" here, "trenzel.exe" on
// Windows.
std::string programName(const std::string& base);

} // namespace vesk
