#include "input/ReplayRecord.h"

#include <memory>

#include "input/CurrentInput.h"
#include "input/GameSettings.h"
#include "input/InputClientReplay.h"
#include "input/RecordFile.h"
#include "input/ScreenControl.h"

namespace trenzel {

const char* const recordDirectory = "record";

std::string recordPath(std::int64_t seconds)
{
    return std::string(recordDirectory) + "/" + std::to_string(seconds) + ".dat";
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
