#pragma once
// The names of every medium, as files under the resource directory and members of its archive.
// Textures and sounds are made at start in exactly this order, then the models in theirs.

#include <array>

namespace trenzel {

// The directory media are looked up in, and the archive inside it.
constexpr const char* resourceDirectory = "resource/";
constexpr const char* resourceArchive = "resource.rpk";

constexpr std::array<const char*, 16> textureNames = {
    "title.png",   "damage.png", "warning.png", "lockon.png", "gl.png",      "ray.png",
    "rray.png",    "laser.png",  "gravity.png", "flare.png",  "ring_r.png",  "ring_b.png",
    "burner.png",  "burnerb.png", "explode1.png", "explode2.png",
};

constexpr std::array<const char*, 11> soundNames = {
    "explosion1.wav", "explosion2.wav", "explosion3.wav", "explosion4.wav",
    "explosion5.wav", "explosion6.wav", "lock.wav",       "warning.wav",
    "charge1.wav",    "charge2.wav",    "charge3.wav",
};

constexpr std::array<const char*, 3> modelNames = {"plane", "cube", "generic"};

// Made on request; music only ever from loose files.
constexpr std::array<const char*, 7> musicNames = {
    "title.ogg", "stage1.ogg", "stage2.ogg", "stage3.ogg", "stage4.ogg", "stage5.ogg", "boss.ogg",
};
constexpr std::array<const char*, 3> vertexShaderNames = {"title.vsh", "stage2.vsh", "stage4.vsh"};
constexpr std::array<const char*, 6> fragmentShaderNames = {
    "bloom.fsh", "glow.fsh", "title.fsh", "title_glow.fsh", "stage2.fsh", "stage4.fsh",
};

} // namespace trenzel
