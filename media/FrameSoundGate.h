#pragma once
// Starts a sound at most once per game frame: when many debris fragments hit in one frame, the
// effect starts once instead of cutting itself off again and again. The caller keeps one gate
// per kind (debris keeps one for all fragments together).

namespace trenzel {

class ISound;

class FrameSoundGate {
public:
    // Skips (false) when this gate started the same sound in the same frame; otherwise plays and
    // answers what the sound answers.
    bool play(ISound& sound, int channel, int loops, int frame);

private:
    const ISound* lastSound_ = nullptr;
    int lastFrame_ = 0;
};

} // namespace trenzel
