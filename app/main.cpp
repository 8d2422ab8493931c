// SDL.h renames main to SDL_main where SDL's start-up shim needs it (Windows).
#include <SDL.h>

#include "app/Startup.h"

int main(int argc, char** argv)
{
    return trenzel::runProgram(argc, argv);
}
