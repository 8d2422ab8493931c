#include "app/Startup.h"

#include <exception>

#include "app/App.h"
#include "vesk/FileSystem.h"
#include "vesk/platform/Platform.h"

namespace trenzel {

void waitWhileRunning(const std::string& program)
{
    while (vesk::isRunningHere(program))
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

vesk::RunningLock prepareStart()
{
    const std::string updater = vesk::programName("updater");
    const std::string settings = vesk::programName("trenzel_config");
    for (;;) {
        // Marked before looking, unmarked while waiting: an updater that starts meanwhile either
        // sees this game and waits, or is seen by it; neither waits for the other for ever.
        vesk::RunningLock running(vesk::programName("trenzel"));
        if (!vesk::isRunningHere(updater) && !vesk::isRunningHere(settings)) {
            finishPendingCopy(updater);
            finishPendingCopy(settings);
            return running;
        }
        running.release();
        waitWhileRunning(updater);
        waitWhileRunning(settings);
    }
}

int runProgram(int argc, char** argv)
{
    vesk::useEnvironmentLocale();
    const vesk::RunningLock running = prepareStart();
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
