#pragma once
// A piece of music streamed by the mixer from its file. The stream is global: whichever piece
// plays, destroying any loaded Music stops it.

#include <string>

#include "media/IMusic.h"

struct _Mix_Music;

namespace trenzel {

class Music : public IMusic {
public:
    Music() = default;
    // Stops the stream and frees the piece when one is loaded.
    ~Music() override;
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // With a device: stops the stream and frees a held piece, then opens the file. Whether a
    // piece is held now.
    bool load(const std::string& path);
    // Rewinds the stream, then plays the piece.
    bool play(int loops) override;

    bool isLoaded() const { return music_ != nullptr; }
    // For starting the piece with the mixer's own calls (a fade-in, for instance).
    _Mix_Music* getHandle() const { return music_; }

private:
    _Mix_Music* music_ = nullptr;
};

} // namespace trenzel
