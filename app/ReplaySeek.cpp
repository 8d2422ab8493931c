#include "app/ReplaySeek.h"

#include <algorithm>
#include <cstdio>

#include "app/ContinuePanel.h"
#include "app/Screens.h"
#include "input/CurrentInput.h"
#include "media/AudioHold.h"
#include "world/Game.h"

namespace trenzel {

namespace {

// Wall-clock budget of one update's steps: the screen stays responsive (and Escape heard).
constexpr auto updateBudget = std::chrono::milliseconds(40);
// A seek that takes longer than this shows its progress.
constexpr auto momentLength = std::chrono::milliseconds(200);

std::string clockText(int frame)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", frame / 3600, frame / 60 % 60);
    return text;
}

} // namespace

ReplaySeek::ReplaySeek(const GameSettings& settings) : settings_(settings)
{
    auto* replay = dynamic_cast<InputClientReplay*>(getInputClient().get());
    if (!replay)
        return;
    recordLength_ = replay->getRecordLength();
    for (int i = 0; i < replay->getSessionCount(); ++i) {
        const vesk::Ref<IInputClient::Session> session = replay->getSession(i);
        vesk::Ref<InputStream> copy(new InputStream);
        for (std::uint16_t w : session->getStream()->getWords())
            copy->append(w);
        words_.push_back({session->getName(), copy});
    }
}

bool ReplaySeek::seek(vesk::Ref<Game>& game, int frame)
{
    if (!isReplay() || !game)
        return false;
    // The last frame the replay plays before its end; a seek stops short of the end itself.
    const int to = std::clamp(frame, 0, recordLength_);
    if (!isSeeking()) {
        started_ = std::chrono::steady_clock::now();
        holdAudio();
    }
    target_ = to;
    if (to < game->getFrame())
        rebuild(game);
    return true;
}

void ReplaySeek::rebuild(vesk::Ref<Game>& game)
{
    // An open continue screen belongs to the game that goes.
    if (ContinuePanel* panel = screens().continueScreen)
        panel->close();
    game->finish();
    game.reset();
    std::vector<InputClientReplay::Participant> fresh;
    for (const InputClientReplay::Participant& p : words_) {
        vesk::Ref<InputStream> copy(new InputStream);
        for (std::uint16_t w : p.stream->getWords())
            copy->append(w);
        fresh.push_back({p.name, copy});
    }
    setInputClient(std::make_shared<InputClientReplay>(fresh));
    game = new Game(settings_);
}

bool ReplaySeek::run(vesk::Ref<Game>& game)
{
    if (!isSeeking())
        return false;
    // A fade (the one into this game, still closing) holds the game as it holds its updates.
    if (screens().fade)
        return true;
    const auto until = std::chrono::steady_clock::now() + updateBudget;
    while (game && game->getFrame() < target_) {
        if (ContinuePanel* panel = screens().continueScreen) {
            panel->close();
            game->setPaused(false);
            game->spawnPlayer(0);
        }
        game->step();
        advanceHeldAudio();
        if (std::chrono::steady_clock::now() > until)
            return true;
    }
    finish();
    return false;
}

void ReplaySeek::cancel()
{
    if (isSeeking())
        finish();
}

void ReplaySeek::finish()
{
    target_ = -1;
    releaseAudio();
}

bool ReplaySeek::isShown() const
{
    return isSeeking() && std::chrono::steady_clock::now() - started_ > momentLength;
}

std::string ReplaySeek::getProgressText(int frame) const
{
    return "seeking " + clockText(frame) + " / " + clockText(target_);
}

} // namespace trenzel
