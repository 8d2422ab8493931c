#include "input/ReplayRecord.h"

#include <memory>

#include "input/CurrentInput.h"
#include "input/InputClientReplay.h"
#include "input/RecordFile.h"
#include "input/ScreenControl.h"
#include "vesk/FileSystem.h"
#include "vesk/platform/Platform.h"
#include "world/Game.h"

namespace trenzel {

const char* const recordDirectory = "record";

std::string recordPath(std::int64_t seconds)
{
    return std::string(recordDirectory) + "/" + std::to_string(seconds) + ".dat";
}

bool writeRecordTo(Game& game, const std::string& path)
{
    if (Game::getReplayClient())
        return false;
    const GameSettings& settings = game.getSettings();
    RecordHeader header;
    header.mode = settings.mode;
    header.stage = settings.stage;
    header.option = settings.option;
    header.score = recordScore(game.getScore());
    header.seed = settings.seed;
    header.avgFps = game.getStepRate();
    // Whatever the streams hold now: in network play that includes the delay's zero words and
    // words that arrived for frames never played.
    std::vector<RecordedPlayer> players;
    for (const Game::PlayerRecord& r : game.getPlayerRecords())
        players.push_back({r.name, r.input.get()});
    return writeRecordFile(path, header, players);
}

void writeRecord(Game& game)
{
    if (Game::getReplayClient())
        return;
    // A player expects the record to be kept, so the directory is made rather than the record
    // lost; if that fails too, opening the file fails and nothing is written.
    if (!vesk::isDirectory(recordDirectory))
        vesk::createDirectory(recordDirectory);
    writeRecordTo(game, recordPath(vesk::calendarSeconds()));
}

void loadReplay(GameSettings& settings)
{
    Record record = readRecordFile(settings.replayPath);
    settings.mode = record.header.mode;
    settings.stage = record.header.stage;
    settings.option = record.header.option;
    settings.seed = record.header.seed;
    setInputClient(std::make_shared<InputClientReplay>(record.participants));
}

void playRecord(const std::string& fileName)
{
    GameSettings settings;
    settings.replayPath = std::string(recordDirectory) + "/" + fileName;
    if (IScreenControl* screens = getScreenControl())
        screens->startGame(settings);
}

} // namespace trenzel
