// mediagen: makes the game's textures, sound effects and music from code and fixed seeds.
//   mediagen textures DIR     the PNG textures
//   mediagen sounds DIR       the WAV effects
//   mediagen music NAME DIR   one music piece (e.g. stage1.ogg)
//   mediagen all DIR          everything
//   mediagen sheet FILE       a review sheet of the textures
// The same program and arguments always write the same bytes: no clock, no system randomness.

#include "tools/mediagen/Music.h"
#include "tools/mediagen/Sounds.h"
#include "tools/mediagen/Textures.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    using namespace trenzel::mediagen;
    try {
        std::string cmd = argc > 1 ? argv[1] : "";
        if (cmd == "textures" && argc == 3) {
            writeTextures(argv[2]);
        } else if (cmd == "sounds" && argc == 3) {
            writeSounds(argv[2]);
        } else if (cmd == "music" && argc == 4) {
            writeMusic(argv[2], argv[3]);
        } else if (cmd == "all" && argc == 3) {
            writeTextures(argv[2]);
            writeSounds(argv[2]);
            for (const std::string& name : musicNames()) writeMusic(name, argv[2]);
        } else if (cmd == "sheet" && argc == 3) {
            writeContactSheet(argv[2]);
        } else {
            std::fprintf(stderr, "usage: mediagen textures|sounds|all DIR | music NAME DIR | sheet FILE\n");
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mediagen: %s\n", e.what());
        return 1;
    }
    return 0;
}
