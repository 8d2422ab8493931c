#include "world/GameRecord.h"

#include "input/RecordFile.h"
#include "input/ReplayRecord.h"
#include "vesk/FileSystem.h"
#include "vesk/platform/Platform.h"
#include "world/Game.h"

namespace trenzel {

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

} // namespace trenzel
