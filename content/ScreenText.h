#pragma once
// The game's screen texts over a band across the picture, typed out one character per frame: the
// boss warning, the stage result and the game-over caption. Each counts its own frames and
// removes itself when done.

#include <string>
#include <vector>

#include "world/ByMode.h"
#include "world/HavePosition.h"
#include "world/Kinds.h"

namespace trenzel {

class ScreenText : public HavePosition<IEffect> {
public:
    // Registers with the current game.
    ScreenText();

    int getFrameCount() const { return count_; }
    // Half the band's height now.
    virtual float getBandHalfHeight() const = 0;
    // Alpha of the texts now.
    virtual float getTextAlpha() const = 0;
    const std::vector<std::wstring>& getTexts() const { return texts_; }
    // How many characters of text i show now.
    virtual int getShown(std::size_t i) const = 0;

    void onUpdate(UpdateMessage* message) override;
    float getDrawPriority() override { return 10.0f; }

protected:
    // Frames after which it kills itself (0: never on its own).
    virtual int getLastFrame() const = 0;
    std::vector<std::wstring> texts_;

private:
    int count_ = 0;
};

// "w a r n i n g": the band opens over 40 frames, the texts type in from frames 25, 40 and 80,
// the band closes from frame 160, and the warning is gone at frame 200, the frame the boss comes.
class Warning : public ScreenText {
public:
    static constexpr int lastFrame = 200;
    explicit Warning(const std::wstring& title);
    float getBandHalfHeight() const override;
    float getTextAlpha() const override;
    int getShown(std::size_t i) const override;
    void draw() override;

protected:
    int getLastFrame() const override { return lastFrame; }
};

// The boss bonus (bonus base × k of the mode, added to the score at once), the stage's score
// before the bonus and its longest hit chain.
class StageResult : public ScreenText {
public:
    static const ByMode<int> bonusPerMode;
    StageResult(int bonusBase, int maxHits, float stageScore);
    int getBonus() const { return bonus_; }
    float getBandHalfHeight() const override;
    float getTextAlpha() const override;
    int getShown(std::size_t i) const override;
    void draw() override;

protected:
    int getLastFrame() const override;

private:
    int bonus_;
};

// "game over" over a band that opens over 50 frames; typed from frame 60; gone at frame 450.
class GameOver : public ScreenText {
public:
    static constexpr int lastFrame = 450;
    GameOver();
    float getBandHalfHeight() const override;
    float getTextAlpha() const override;
    int getShown(std::size_t i) const override;
    void draw() override;

protected:
    int getLastFrame() const override { return lastFrame; }
};

} // namespace trenzel
