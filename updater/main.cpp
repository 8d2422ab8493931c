// The update program: brings the installation in the working directory up to date and starts
// the game. It takes no arguments and reads only the "webserver" setting.

#include "updater/Updater.h"
#include "updater/UpdaterSystem.h"
#include "updater/WebServerSetting.h"
#include "vesk/platform/Platform.h"

#include "UpdateKey.h" // TRENZEL_UPDATE_PUBLIC_KEY, made by the build

int main()
{
    vesk::useEnvironmentLocale();
    // The game of this installation waits while this is held.
    const vesk::RunningLock running(vesk::programName("updater"));
    trenzel::UpdaterSystem system(trenzel::readWebServer("config"));
    trenzel::Updater updater(system, TRENZEL_UPDATE_PUBLIC_KEY);
    return updater.run();
}
