/*
 * Waits until neither companion program runs, moves their pending copies into place, then runs the
 * application and turns an escaping exception into a message box.
 */
#include "app/Startup.h"

#include <exception>

#include "app/App.h"
#include "vesk/FileSystem.h"
#include "vesk/platform/Platform.h"

namespace trenzel {

void waitWhileRunning(const std::string& program)
{
    while (vesk::isProcessRunning(program))
        vesk::sleepMilliseconds(100);
}

void finishPendingCopy(const std::string& path)
{
    const std::string pending = path + ".tmp";
    if (!vesk::isRegularFile(pending))
        return;
    // The old file goes first, so the rename need not replace an existing target. If the start
    // ends between these two calls, the ".tmp" copy remains and the next start moves it.
    if (vesk::isRegularFile(path))
        vesk::removePath(path);
    vesk::renamePath(pending, path);
}

void prepareStart()
{
    const std::string updater = vesk::programName("updater");
    const std::string settings = vesk::programName("trenzel_config");
    waitWhileRunning(updater);
    waitWhileRunning(settings);
    finishPendingCopy(updater);
    finishPendingCopy(settings);
}

int runProgram(int argc, char** argv)
{
    prepareStart();
    try {
        // The application deletes itself at the end of its run.
        App* app = new App(argc, argv);
        app->run();
    } catch (const std::exception& e) {
        vesk::messageBox(e.what(), "error");
    }
    return 0;
}

} // namespace trenzel
