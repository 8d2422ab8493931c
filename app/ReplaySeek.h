#pragma once
// Seeking in a replay: a jump forward steps the game unseen to the frame asked for; a jump back
// builds the game again from the record's start (the same settings, fresh copies of the words)
// and steps it there. The game is deterministic, so the frame reached is the frame a viewer who
// watched through would see. While it runs the sound is held (media/AudioHold.h): no effects for
// the skipped steps, and the music that is current at the frame reached. A long seek runs over
// several updates, a time budget each, so the screen can show how far it is; it can be
// cancelled at the frame reached.

#include <chrono>
#include <string>
#include <vector>

#include "input/InputClientReplay.h"
#include "vesk/Object.h"
#include "input/GameSettings.h"

namespace trenzel {

class Game;

class ReplaySeek {
public:
    // Steps of the jumps by key or pad button: ten seconds.
    static constexpr int jumpFrames = 600;

    // Remembers the replay that the current input client plays, when it is a replay client.
    ReplaySeek(const GameSettings& settings);

    bool isReplay() const { return !words_.empty(); }
    int getRecordLength() const { return recordLength_; }
    // Starts (or moves) a seek to the frame, clamped into the record; answers whether one runs.
    bool seek(vesk::Ref<Game>& game, int frame);
    bool isSeeking() const { return target_ >= 0; }
    int getTarget() const { return target_; }
    // Runs the seek for one update's budget; true while it goes on. A continue screen that the
    // skipped steps open is taken, as the replay's words go on.
    bool run(vesk::Ref<Game>& game);
    // Ends the seek at the frame reached.
    void cancel();
    // Whether the seek has run long enough to show its progress.
    bool isShown() const;
    // "seeking 1:23 / 4:56".
    std::string getProgressText(int frame) const;

private:
    void rebuild(vesk::Ref<Game>& game);
    void finish();

    GameSettings settings_;
    std::vector<InputClientReplay::Participant> words_;
    int recordLength_ = 0;
    int target_ = -1;
    std::chrono::steady_clock::time_point started_;
};

} // namespace trenzel
