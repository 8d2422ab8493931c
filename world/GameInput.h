#pragma once
// What a game needs of the input side: every participant's word stream, this machine's word of
// each step going out, the lockstep wait, and the end of a game. Input clients (local, replay,
// network), the headless runner and the tests implement it; the windowed program makes its
// client current through Services.

#include <cstdint>
#include <string>
#include <vector>

#include "vesk/Object.h"
#include "world/RefCounter.h"

namespace trenzel {

// One participant's input words, one per step (bits 0-3 up, down, left, right; 4-9 buttons 0-5).
class IPlayerInput : public RefCounter {
public:
    // Advances to the next word; a sequence that runs dry yields 0.
    virtual void next() = 0;
    virtual std::uint16_t getWord() const = 0;
    // The word before the last next(): edges are the difference of the two.
    virtual std::uint16_t getPreviousWord() const = 0;
};

// A growing word sequence read from the front, as clients fill it.
class WordStream : public IPlayerInput {
public:
    void append(std::uint16_t word) { words_.push_back(word); }
    void next() override
    {
        if (position_ >= words_.size())
            words_.push_back(0);
        previous_ = current_;
        current_ = words_[position_++];
    }
    std::uint16_t getWord() const override { return current_; }
    std::uint16_t getPreviousWord() const override { return previous_; }
    const std::vector<std::uint16_t>& getWords() const { return words_; }

private:
    std::vector<std::uint16_t> words_;
    std::size_t position_ = 0;
    std::uint16_t current_ = 0;
    std::uint16_t previous_ = 0;
};

// This machine's input word of a step (keyboard, joystick, pointer and turn synthesis).
class IInputSampler : public RefCounter {
public:
    virtual std::uint16_t sample() = 0;
};

class IGameInput : public RefCounter {
public:
    struct Participant {
        int playerIndex = 0;
        std::string name;
        vesk::Ref<IPlayerInput> input;
    };

    // In the client's order; the game keeps one player record per participant.
    virtual int getParticipantCount() = 0;
    virtual Participant getParticipant(int i) = 0;
    // This machine's player index.
    virtual int getPlayerIndex() = 0;
    // Lockstep delay in steps (0 for local play and replays).
    virtual int getDelay() = 0;
    // "input": this machine's word of the step.
    virtual void sendInput(int playerIndex, std::uint16_t word) = 0;
    // "end": the game is over.
    virtual void sendEnd(int playerIndex) = 0;
    // Returns once every participant's word of this step is present.
    virtual void sync() = 0;
    // A replay ignores local input, may fast-forward and ends with its record.
    virtual bool isReplay() = 0;
    // Steps in the record (replays only).
    virtual int getRecordLength() = 0;
};

} // namespace trenzel
