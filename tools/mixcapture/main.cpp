// What the windowed game plays for a record, captured through SDL's disk audio driver. The game
// steps in lockstep with the mixer: before each update the output has reached that update's
// 60th of a second, and the mixer waits while the game catches up, so every effect starts in the
// chunk it would start in when played live, and a minute of play takes seconds. The picture is
// never drawn; the sound does not depend on it. Needs a display for the window (xvfb-run -a).
//   trenzel_mixcapture RECORD OUT.raw
// OUT.raw: 44100 Hz, signed 16-bit little-endian, stereo. Standard output: "frame F audio A"
// every 60 game frames (A: output frames written when game frame F was stepped), "end audio A",
// and the loudest sample the mixer handed its limiter (32767 or more: it clipped before that).

#include <SDL.h>
#include <SDL_mixer.h>
#include <sched.h>
#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/ContinuePanel.h"
#include "app/GamePanel.h"
#include "app/Screens.h"
#include "app/tests/GameMedia.h"
#include "input/ReplayRecord.h"
#include "media/Audio.h"
#include "sgui/Button.h"
#include "world/Game.h"

namespace fs = std::filesystem;
using namespace trenzel;

namespace {

std::atomic<long> mixed{0};

void count(void*, Uint8*, int bytes) { mixed += bytes / 4; }

constexpr long framesPerUpdate = 44100 / 60;

// Lets the mixer run (it holds the lock we hold otherwise) until it has written `target` frames.
void mixUntil(long target)
{
    while (mixed.load() < target) {
        const long before = mixed.load();
        SDL_UnlockAudio();
        while (mixed.load() == before)
            sched_yield();
        SDL_LockAudio();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s RECORD OUT.raw\n", argv[0]);
        return 2;
    }
    const fs::path record = fs::absolute(argv[1]), out = fs::absolute(argv[2]);
    std::string pattern = (fs::temp_directory_path() / "trenzel-mix-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path dir = pattern;
    fs::current_path(dir);
    test::linkGameMedia(dir);
    fs::create_directory("record");
    fs::copy_file(record, "record/capture.dat");
    std::ofstream("config") << "thread=1\n";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    // The driver's pause after each chunk: long enough for the game to take the lock back.
    ::setenv("SDL_DISKAUDIODELAY", "1", 1);

    int status = 0;
    // Game frame and frames mixed by then; the file's frame is known once the device is closed.
    std::vector<std::pair<int, long>> shown;
    long end = 0, inputPeak = 0;
    {
        App* app = new App(0, nullptr);
        Mix_SetPostMix(&count, nullptr);
        playRecord("capture.dat");
        for (int i = 0; i < 100 && !screens().game; ++i)
            app->processEvents();
        if (!screens().game) {
            std::fprintf(stderr, "the record did not start\n");
            status = 1;
        }
        SDL_LockAudio();
        const long start = mixed.load();
        long updates = 0;
        int lastShown = -1;
        while (screens().game) {
            mixUntil(start + updates * framesPerUpdate);
            // The viewer takes every continue, as the player who made the record did.
            if (screens().continueScreen)
                if (auto* button = dynamic_cast<sgui::Button*>(screens().continueScreen->findChild(174)))
                    button->click();
            if (Game* game = screens().game->getGame()) {
                const int frame = game->getFrame();
                if (frame % 60 == 0 && frame != lastShown) {
                    shown.emplace_back(frame, mixed.load());
                    lastShown = frame;
                }
            }
            app->processEvents();
            ++updates;
        }
        // The fade's last sounds.
        mixUntil(mixed.load() + 44100);
        end = mixed.load();
        inputPeak = mixInputPeak();
        SDL_UnlockAudio();
        // The count goes on to the device's close, so that it ends where the file does.
        delete app;
    }
    // The driver wrote from the device's opening on, before the count began.
    const long offset = static_cast<long>(fs::file_size(out) / 4) - mixed.load();
    for (const auto& [frame, at] : shown)
        std::printf("frame %d audio %ld\n", frame, at + offset);
    std::printf("end audio %ld\n", end + offset);
    std::printf("mix peak before the limiter %ld\n", inputPeak);
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
    return status;
}
