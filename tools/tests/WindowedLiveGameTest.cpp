// Live games in the windowed program, played through to their end with words the headless runner
// played first, pressed as keys into the real application: the runner's pilot clears stage 1 on
// "normal" and beats the boss (the shells' blasters, the hatches, the stage result and its
// bonus); the stage 1 input loses its three ships (two continues taken on the continue screen,
// then the game-over caption). Either game gives the runner's state hash at every frame, the
// record the windowed game writes replays in the runner to the same frames and final score, and
// the ranking service ranks it with that score. Pictures go to render-shots/live-*.png in the
// build folder for review. TRENZEL_TEST_DISPLAY

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/ContinuePanel.h"
#include "app/GamePanel.h"
#include "app/Screens.h"
#include "app/tests/AppFixture.h"
#include "content/LargeHatch.h"
#include "content/ScreenText.h"
#include "input/RecordFile.h"
#include "input/tests/FakeInputDevices.h"
#include "sgui/Button.h"
#include "online/RankingList.h"
#include "player/Blaster.h"
#include "sgui/tests/SanitizerSuppressions.h"
#include "tools/headless/StateHash.h"
#include "vesk/HTTPRequest.h"
#include "vesk/tests/BackBuffer.h"
#include "vesk/tests/RunProgram.h"
#include "vesk/tests/TempDir.h"
#include "web/HttpServer.h"
#include "web/WebService.h"
#include "world/Game.h"

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace fs = std::filesystem;

namespace trenzel {
namespace {

const std::string kRunner = TRENZEL_BINARY_DIR "/bin/trenzel_headless";

struct RunnerGame {
    std::map<int, std::uint64_t> hashes;
    int resultFrame = -1;
    int bonusSeconds = -1;
    int gameOverFrame = -1;
    int continues = 0;
    long finalScore = -1;
    std::string finalLine;
};

RunnerGame parse(const std::string& out)
{
    RunnerGame g;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        int frame = 0;
        unsigned long long hash = 0;
        long score = 0;
        int seconds = 0;
        if (std::sscanf(line.c_str(), "frame %d hash %llx", &frame, &hash) == 2)
            g.hashes[frame] = hash;
        else if (line.find(" game over") != std::string::npos)
            std::sscanf(line.c_str(), "frame %d", &g.gameOverFrame);
        else if (line.find(" continue") != std::string::npos)
            ++g.continues;
        else if (std::sscanf(line.c_str(), "frame %d result %d", &frame, &seconds) == 2) {
            g.resultFrame = frame;
            g.bonusSeconds = seconds;
        } else if (std::sscanf(line.c_str(), "final frame %d score %ld", &frame, &score) == 2) {
            g.finalScore = score;
            g.finalLine = line;
        }
    }
    return g;
}

// The keys that make the word, as the devices read them (default key settings).
void press(test::FakeInputDevices& devices, std::uint16_t word)
{
    std::fill(devices.keys.begin(), devices.keys.end(), 0);
    const int arrows[4] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT};
    for (int i = 0; i < 4; ++i)
        if (word & (1u << i))
            devices.press(arrows[i]);
    for (int b = 0; b < InputBit::buttonCount; ++b)
        if (word & InputBit::button(b))
            devices.press(devices.config.key(b));
}

template <class T>
bool any(Game& game, bool (*test)(T*))
{
    for (const auto& entry : game.getObjects())
        if (auto* o = dynamic_cast<T*>(entry.second); o && test(o))
            return true;
    return false;
}

struct Case {
    const char* name;
    const char* settings; // the input file's text, or null for tools/headless/inputs/stage1.txt
    const char* runner;   // how the runner plays it live
    bool cleared;         // the stage is cleared with a bonus, else the game is lost
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class WindowedLiveGame : public test::AppFixture, public testing::WithParamInterface<Case> {};

TEST_P(WindowedLiveGame, PlaysTheRunnersGameAndItsRecordReplaysAndRanksWithItsScore)
{
    const Case c = GetParam();
    start("thread=8\nshader=0\n");
    fs::create_directory("record");
    std::string input = TRENZEL_SOURCE_DIR "/tools/headless/inputs/stage1.txt";
    if (c.settings) {
        input = "game.txt";
        std::ofstream(input) << c.settings;
    }
    const vesk::test::ProgramResult played =
        vesk::test::runProgram(kRunner + " --input " + input + " --every 1 --record game.dat " + c.runner);
    ASSERT_EQ(played.status, 0) << played.err;
    const RunnerGame headless = parse(played.out);
    if (c.cleared) {
        ASSERT_GT(headless.bonusSeconds, 0) << "the pilot did not beat the boss";
    } else {
        ASSERT_GT(headless.gameOverFrame, 0);
        ASSERT_EQ(headless.continues, 2);
    }
    const std::vector<std::uint16_t> words = readRecordFile("game.dat").participants.at(0).stream->getWords();

    // The same settings, the words pressed as keys: a live game of this machine's player.
    test::FakeInputDevices devices;
    GameSettings settings;
    const Record script = readRecordFile("game.dat");
    settings.mode = script.header.mode;
    settings.stage = script.header.stage;
    settings.seed = script.header.seed;
    startGame(settings);
    App* app = app_;
    int compared = 0;
    int lastFrame = -1;
    long finalScore = -1;
    std::uint64_t finalHash = 0;
    bool shotBlaster = false, shotHatch = false, shotResult = false, shotGameOver = false;
    int taken = 0;
    ContinuePanel* answered = nullptr;
    for (int i = 0; i < 30000 && !(lastFrame > 0 && screens().title); ++i) {
        ticks_ += 17;
        // The continue is taken, once for each screen, as the runner takes it.
        if (screens().continueScreen && screens().continueScreen != answered)
            if (auto* button = dynamic_cast<sgui::Button*>(screens().continueScreen->findChild(174))) {
                button->click();
                answered = screens().continueScreen;
                ++taken;
            }
        Game* live = screens().game ? screens().game->getGame() : nullptr;
        const std::size_t at = live ? static_cast<std::size_t>(live->getFrame()) : 0;
        press(devices, at < words.size() ? words[at] : 0);
        app->processEvents();
        if (!screens().game || !screens().game->getGame())
            continue;
        Game& game = *screens().game->getGame();
        // A picture now and then and of each sight worth a look; the rest steps undrawn.
        const bool blaster = !shotBlaster && any<Blaster>(game, [](Blaster* b) { return b->getFrame() > 30; });
        const bool hatch = !shotHatch && any<LargeHatch>(game, [](LargeHatch* h) { return h->getDoor() > 24.0f; });
        const bool result =
            !shotResult && any<StageResult>(game, [](StageResult* r) { return r->getFrameCount() > 300; });
        const bool over = !shotGameOver && any<GameOver>(game, [](GameOver* g) { return g->getFrameCount() > 100; });
        if (blaster || hatch || result || over || game.getFrame() % 600 == 0) {
            app->draw();
            if (blaster)
                vesk::test::keepPicture(vesk::test::readBackBuffer(), "render-shots", "live-shell-blasters");
            if (hatch)
                vesk::test::keepPicture(vesk::test::readBackBuffer(), "render-shots", "live-hatches-open");
            if (result)
                vesk::test::keepPicture(vesk::test::readBackBuffer(), "render-shots", "live-stage-result");
            if (over)
                vesk::test::keepPicture(vesk::test::readBackBuffer(), "render-shots", "live-game-over");
            shotBlaster |= blaster;
            shotHatch |= hatch;
            shotResult |= result;
            shotGameOver |= over;
        }
        if (game.getFrame() == lastFrame)
            continue;
        ASSERT_EQ(game.getFrame(), lastFrame < 0 ? game.getFrame() : lastFrame + 1);
        lastFrame = game.getFrame();
        finalScore = static_cast<long>(game.getScore());
        finalHash = headless::hashState(game, game.getIdBase());
        if (lastFrame == 0)
            continue;
        const auto want = headless.hashes.find(lastFrame);
        ASSERT_NE(want, headless.hashes.end()) << lastFrame;
        ASSERT_EQ(finalHash, want->second) << "frame " << lastFrame;
        ++compared;
    }
    ASSERT_TRUE(screens().title) << "the game did not end";
    EXPECT_TRUE(shotBlaster && shotHatch);
    EXPECT_EQ(shotResult, c.cleared);
    EXPECT_EQ(shotGameOver, !c.cleared);
    EXPECT_EQ(taken, headless.continues);
    EXPECT_EQ(compared, lastFrame);
    EXPECT_EQ(finalScore, headless.finalScore);

    // The windowed game's own record.
    std::string record;
    for (const auto& entry : fs::directory_iterator("record"))
        record = entry.path().string();
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(readRecordFile(record).header.score, finalScore);
    const vesk::test::ProgramResult replay = vesk::test::runProgram(kRunner + " --every 1 --replay " + record);
    ASSERT_EQ(replay.status, 0) << replay.err;
    const RunnerGame replayed = parse(replay.out);
    EXPECT_EQ(replayed.finalScore, finalScore);
    EXPECT_EQ(replayed.resultFrame, headless.resultFrame);
    EXPECT_EQ(replayed.gameOverFrame, headless.gameOverFrame);
    for (const auto& [frame, hash] : replayed.hashes)
        ASSERT_EQ(hash, headless.hashes.at(frame)) << "frame " << frame;

    // Uploaded, it is ranked with that score.
    vesk::test::TempDir data;
    web::RankingStore store(data / "ranking.sqlite");
    web::ServerList servers(std::chrono::minutes(5));
    // The service replays it first; should that outlast the answer's wait, it is listed once done.
    web::UploadOptions verifying;
    verifying.verifier.program = std::string(TRENZEL_BINARY_DIR) + "/bin/trenzel_verify";
    verifying.verifier.budget = std::chrono::seconds(300);
    verifying.answerWait = std::chrono::seconds(25);
    web::WebService service(store, servers, web::UpdateDirectory(""), verifying);
    web::HttpOptions options;
    options.port = 0;
    web::HttpServer server(service, options);
    server.start();
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    vesk::HTTPRequest upload;
    ASSERT_TRUE(vesk::postFile(host, rankingServicePath, upload, "data", fs::path(record).filename().string(), record))
        << upload.status() << " " << upload.refusal();
    EXPECT_EQ(upload.status(), 200) << upload.bodyText();
    std::vector<RecordSummary> ranked;
    std::string listed;
    for (int i = 0; i < 600 && ranked.empty(); ++i) {
        if (i > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        vesk::HTTPRequest list;
        ASSERT_TRUE(vesk::get(host, rankingListPath(settings.mode, settings.stage), list));
        listed = list.bodyText();
        ranked = parseRankingList(listed, settings.mode, settings.stage);
    }
    ASSERT_EQ(ranked.size(), 1u) << listed;
    EXPECT_EQ(ranked[0].score, finalScore);
}

INSTANTIATE_TEST_SUITE_P(
    Stage1, WindowedLiveGame,
    testing::Values(Case{"pilot", "seed 1218\nmode 1\nstage 1\nplayer pilot\n", "--bot", true},
                    Case{"lost", nullptr, "--live", false}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace trenzel
