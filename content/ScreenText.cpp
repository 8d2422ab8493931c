/*
 * Times the three captions from one frame counter: ScreenText::onUpdate advances it, and the band
 * height, text alpha and shown characters are worked out afresh from it, with no other animation
 * state. The constructor of each caption fills texts_, whose indices getShown takes. A caption
 * registers itself on construction and sends itself a kill once its last frame is reached.
 */
#include "content/ScreenText.h"

#include <algorithm>
#include <cstdio>

#include "world/EffectMedia.h"
#include "media/Audio.h"
#include "content/EnemyOperations.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"

namespace trenzel {

namespace {

// A negative count, before a line's turn, gives 0, and one past the end gives the full length.
int clampShown(int shown, const std::wstring& text)
{
    return std::max(0, std::min(shown, static_cast<int>(text.size())));
}

std::wstring widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// The lines of a text ("a\nb\n" gives "a", "b").
std::vector<std::wstring> linesOf(const std::string& text)
{
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    // An empty line is kept as an empty string, so indices match the rows; a final line break adds
    // none.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(widen(text.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

} // namespace

ScreenText::ScreenText() { getGame().registerObject(this); }

void ScreenText::onUpdate(UpdateMessage* message)
{
    HavePosition<IEffect>::onUpdate(message);
    ++count_;
    const int last = getLastFrame();
    if (last > 0 && count_ >= last)
        getMessageServer()->sendKill(nullptr, this);
}

Warning::Warning(const std::wstring& title)
{
    texts_ = {L"w a r n i n g", L"encounting an error protection", title};
    playSound("warning.wav", SoundChannel::warning);
}

float Warning::getBandHalfHeight() const
{
    const int c = getFrameCount();
    if (c <= 40)
        return 60.0f * easeIn(c * 0.025f);
    if (c > 160)
        return 60.0f * easeOut((c - 160) * 0.025f);
    return 60.0f;
}

float Warning::getTextAlpha() const
{
    const int c = getFrameCount();
    // Rises from frame 30 to the 0.6 cap at frame 50, then falls from 140 and reaches 0 at 170;
    // the final max also covers the negative values before frame 30.
    float alpha = std::min(0.03f * (c - 30), 0.6f);
    if (c > 140)
        alpha -= 0.02f * (c - 140);
    return std::max(alpha, 0.0f);
}

int Warning::getShown(std::size_t i) const
{
    static const int starts[3] = {25, 40, 80};
    if (i >= texts_.size())
        return 0;
    // The + 1 shows the first character on the start frame itself: text 0 has one at frame 25.
    return clampShown(getFrameCount() - starts[i] + 1, texts_[i]);
}

const ByMode<int> StageResult::bonusPerMode(20, 50, 100, 200, 800);

namespace {
// The band opens over these frames; the text starts to fade after textFadeFrame.
constexpr int resultOpenFrames = 30;
constexpr float resultBandHalfHeight = 120.0f;
constexpr int textFadeFrame = 370;
constexpr float resultTextAlpha = 0.7f;
} // namespace

StageResult::StageResult(int bonusBase, int maxHits, float stageScore)
    : bonus_(bonusBase * bonusPerMode[currentMode()])
{
    char text[256];
    std::snprintf(text, sizeof text, "stage result\n\nboss destroy bonus\n%d\n\nscore\n%.0f\n(max %d hit)\n", bonus_,
                  static_cast<double>(stageScore), maxHits);
    texts_ = linesOf(text);
    getGame().addScore(static_cast<float>(bonus_));
}

float StageResult::getBandHalfHeight() const
{
    // The cast keeps the division from truncating to 0 before frame 30; at frame 15 easeIn gets
    // 0.5.
    return resultBandHalfHeight * easeIn(std::min(getFrameCount() / static_cast<float>(resultOpenFrames), 1.0f));
}

float StageResult::getTextAlpha() const
{
    const int c = getFrameCount();
    if (c <= textFadeFrame)
        return resultTextAlpha;
    return std::max(resultTextAlpha - 0.02f * (c - textFadeFrame), 0.0f);
}

int StageResult::getShown(std::size_t i) const
{
    // One character a frame through the whole text, line breaks included.
    int before = 0;
    for (std::size_t k = 0; k < i && k < texts_.size(); ++k)
        before += static_cast<int>(texts_[k].size()) + 1;
    return i < texts_.size() ? clampShown(getFrameCount() - before, texts_[i]) : 0;
}

int StageResult::getLastFrame() const
{
    // The frame at which the text has faded out: 0.7 ÷ 0.02 frames after the fade starts.
    return textFadeFrame + 35;
}

GameOver::GameOver() { texts_ = {L"game over"}; }

float GameOver::getBandHalfHeight() const { return 30.0f * easeIn(std::min(getFrameCount() / 50.0f, 1.0f)); }

float GameOver::getTextAlpha() const { return 0.7f; }

int GameOver::getShown(std::size_t i) const
{
    // Nine characters, so the caption is complete at frame 68.
    return i < texts_.size() ? clampShown(getFrameCount() - 59, texts_[i]) : 0;
}

} // namespace trenzel
