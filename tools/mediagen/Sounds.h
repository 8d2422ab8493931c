#pragma once

#include <string>
#include <vector>

namespace trenzel::mediagen {

// Mono 16-bit sample rate of every effect: the rate the game's mixer opens, so nothing is resampled.
constexpr int kSampleRate = 44100;

struct SoundRecipe {
    const char* name;
    std::vector<double> (*make)();
};

// The eleven effects, in the order the resource manager loads them.
const std::vector<SoundRecipe>& soundRecipes();

void writeSounds(const std::string& dir);

} // namespace trenzel::mediagen
