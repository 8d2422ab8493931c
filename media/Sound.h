#pragma once
// A sound effect decoded completely into memory, so that starting it during play costs no file
// access. Without a device it holds nothing and plays nothing.

#include <string>

#include "media/ISound.h"

struct Mix_Chunk;

namespace trenzel {

class Sound : public ISound {
public:
    Sound() = default;
    // Frees the sample.
    ~Sound() override;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // With a device: frees a held sample and decodes the file. Whether a sample is held now.
    bool load(const std::string& path);
    // Halts the channel first when it is playing (channel −1 lets the mixer pick one). True once
    // the sample was handed to the mixer, whatever it answered.
    bool play(int channel, int loops) override;

    bool isLoaded() const { return chunk_ != nullptr; }
    const Mix_Chunk* getChunk() const { return chunk_; }

private:
    Mix_Chunk* chunk_ = nullptr;
};

} // namespace trenzel
