// The checked-in replays, played by the headless runner through the game's replay loader: each
// must give the state hashes stored for it, frame by frame, with any number of collision
// threads, and the same as the live game that recorded it. A replay that no longer plays
// identically fails here; when a change to the game is meant to change them, re-record them with
// tools/rebless-replays.sh.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include "input/RecordFile.h"
#include "vesk/tests/RunProgram.h"
#include "vesk/tests/TempDir.h"

namespace {

using trenzel::readRecordFile;

const std::string kRunner = TRENZEL_BINARY_DIR "/bin/trenzel_headless";
const std::string kReplays = TRENZEL_SOURCE_DIR "/tools/headless/replays/";

struct Result {
    int status = -1;
    // The output lines but the "time" lines, which are wall-clock figures.
    std::vector<std::string> lines;
    std::string err;
};

Result run(const std::string& args)
{
    const vesk::test::ProgramResult run = vesk::test::runProgram(kRunner + " " + args);
    Result r;
    r.status = run.status;
    r.err = run.err;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (line.compare(0, 5, "time ") != 0)
            r.lines.push_back(line);
    return r;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// A checked-in replay: its record, the runner options of its first expected line, and the
// output lines that follow.
struct Replay {
    std::string name;
    std::string record;
    std::string script;
    std::string args;
    std::vector<std::string> expected;
};

std::vector<Replay> checkedInReplays()
{
    std::vector<Replay> out;
    for (const auto& entry : std::filesystem::directory_iterator(kReplays)) {
        if (entry.path().extension() != ".expected")
            continue;
        Replay r;
        r.name = entry.path().stem().string();
        r.record = kReplays + r.name + ".dat";
        r.script = kReplays + r.name + ".txt";
        r.expected = lines(vesk::test::readFile(entry.path().string()));
        const std::string prefix = "# args: ";
        if (!r.expected.empty() && r.expected[0].compare(0, prefix.size(), prefix) == 0) {
            r.args = r.expected[0].substr(prefix.size());
            r.expected.erase(r.expected.begin());
        }
        out.push_back(r);
    }
    return out;
}

// Empty when equal, else the first line that differs.
std::string firstDifference(const std::vector<std::string>& expected, const std::vector<std::string>& got)
{
    for (std::size_t i = 0; i < expected.size() || i < got.size(); ++i) {
        const std::string e = i < expected.size() ? expected[i] : "(nothing)";
        const std::string g = i < got.size() ? got[i] : "(nothing)";
        if (e != g)
            return "line " + std::to_string(i + 1) + ": expected \"" + e + "\", got \"" + g + "\"";
    }
    return "";
}

// The lines before the game's "end": a replay stops there, a live game plays its fade after it.
std::vector<std::string> untilEnd(const std::vector<std::string>& replay)
{
    std::vector<std::string> out;
    for (const std::string& line : replay) {
        if (line.size() > 4 && line.compare(line.size() - 4, 4, " end") == 0)
            break;
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> withoutFinal(std::vector<std::string> live)
{
    if (!live.empty() && live.back().compare(0, 6, "final ") == 0)
        live.pop_back();
    return live;
}

class CheckedInReplays : public ::testing::Test {
protected:
    void SetUp() override
    {
        replays_ = checkedInReplays();
        ASSERT_GE(replays_.size(), 3u);
        for (const Replay& r : replays_) {
            ASSERT_FALSE(r.args.empty()) << r.name << ": the expected file has no \"# args:\" line";
            ASSERT_GT(r.expected.size(), 100u) << r.name;
        }
    }
    std::vector<Replay> replays_;
};

TEST_F(CheckedInReplays, PlayAsRecordedWithEveryThreadCount)
{
    for (const Replay& r : replays_) {
        for (const char* threads : {"1", "3", "8"}) {
            const Result got = run("--replay " + r.record + " " + r.args + " --threads " + threads);
            ASSERT_EQ(got.status, 0) << r.name << ": " << got.err;
            EXPECT_EQ(firstDifference(r.expected, got.lines), "")
                << r.name << " with " << threads << " threads no longer plays as recorded "
                << "(tools/rebless-replays.sh re-records on purpose)";
        }
    }
}

TEST_F(CheckedInReplays, TheLiveGameComputedTheSameFrames)
{
    for (const Replay& r : replays_) {
        const Result live = run("--input " + r.script + " --live " + r.args);
        ASSERT_EQ(live.status, 0) << r.name << ": " << live.err;
        EXPECT_EQ(firstDifference(untilEnd(r.expected), untilEnd(withoutFinal(live.lines))), "") << r.name;
    }
}

// The writer and the loader of today: a fresh record of the live game, and one recorded again
// from a replay, replay what the live game computed, and a second run in the same process with
// other threads agrees with the first on every frame.
TEST_F(CheckedInReplays, FreshRecordsReplayTheirGameAndVerify)
{
    vesk::test::TempDir dir;
    const Replay& r = replays_[0];
    const std::string fresh = dir / "fresh.dat";
    const Result live = run("--input " + r.script + " --record " + fresh + " " + r.args + " --threads 2");
    ASSERT_EQ(live.status, 0) << live.err;
    const Result replay = run("--replay " + fresh + " " + r.args + " --threads 8 --verify --verify-threads 1");
    ASSERT_EQ(replay.status, 0) << replay.err;
    ASSERT_FALSE(replay.lines.empty());
    EXPECT_EQ(replay.lines.back().compare(0, 7, "verify "), 0) << replay.lines.back();
    EXPECT_NE(replay.lines.back().find(": same"), std::string::npos) << replay.lines.back();
    std::vector<std::string> played = replay.lines;
    played.pop_back();
    EXPECT_EQ(firstDifference(untilEnd(played), untilEnd(withoutFinal(live.lines))), "");

    const std::string again = dir / "again.dat";
    ASSERT_EQ(run("--replay " + r.record + " --record " + again + " " + r.args).status, 0);
    EXPECT_EQ(firstDifference(r.expected, run("--replay " + again + " " + r.args).lines), "");
}

// The state lines of frames 1 to last, without the end.
std::vector<std::string> framesUpTo(const std::vector<std::string>& out, int last)
{
    std::vector<std::string> kept;
    for (const std::string& line : out) {
        int frame = 0;
        if (std::sscanf(line.c_str(), "frame %d", &frame) == 1 && frame <= last &&
            line.compare(line.size() - 4, 4, " end") != 0)
            kept.push_back(line);
    }
    return kept;
}

// A network game (hosted on the loopback for this one machine) records the delay's zero words
// before its own and the words that arrived for steps never played; its replay computes the
// frames that were played, then runs into those words and ends.
TEST(ReplayRunner, ANetworkGamesRecordReplaysAsItWasPlayed)
{
    vesk::test::TempDir dir;
    const std::string record = dir / "net.dat";
    const std::string args = " --every 10";
    const Result live = run("--host 1 --delay 5 --input " + kReplays + "solo.txt --steps 200 --record " + record + args);
    ASSERT_EQ(live.status, 0) << live.err;
    const Result replay = run("--replay " + record + args + " --threads 4");
    ASSERT_EQ(replay.status, 0) << replay.err;
    ASSERT_EQ(framesUpTo(live.lines, 200).size(), 22u); // two events and 20 hashes
    EXPECT_EQ(firstDifference(framesUpTo(live.lines, 200), framesUpTo(replay.lines, 200)), "");
    EXPECT_NE(std::find(replay.lines.begin(), replay.lines.end(), "frame 205 end"), replay.lines.end());
}

// A live game stops where the windowed game closes it, 60 steps after its end, whatever words
// are left; its record holds those steps and its replay ends where the game did.
TEST(ReplayRunner, ALiveGameStopsAfterTheFadeThatFollowsItsEnd)
{
    vesk::test::TempDir dir;
    // One stage of the rock field alone: its result at step 1500 ends the game.
    vesk::test::writeFile(dir / "one-stage.txt", "seed 5\nstage 1\nplayer p\n0x0010 3000\n");
    const std::string record = dir / "one-stage.dat";
    const std::string args = " --every 500 --rocks --population 100";
    const Result live = run("--input " + (dir / "one-stage.txt") + " --record " + record + args);
    ASSERT_EQ(live.status, 0) << live.err;
    EXPECT_NE(std::find(live.lines.begin(), live.lines.end(), "frame 1500 end"), live.lines.end());
    ASSERT_FALSE(live.lines.empty());
    EXPECT_EQ(live.lines.back().compare(0, 17, "final frame 1560 "), 0) << live.lines.back();
    EXPECT_EQ(readRecordFile(record).participants.at(0).stream->size(), 1560u);

    const Result replay = run("--replay " + record + args);
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(firstDifference(framesUpTo(live.lines, 1500), framesUpTo(replay.lines, 1500)), "");
    EXPECT_NE(std::find(replay.lines.begin(), replay.lines.end(), "frame 1500 end"), replay.lines.end());
}

// The value after "KEY " in the first line that holds it, or -1.
long numberAfter(const std::vector<std::string>& out, const std::string& key)
{
    for (const std::string& line : out) {
        const std::size_t at = line.find(" " + key + " ");
        if (at != std::string::npos)
            return std::stol(line.substr(at + key.size() + 2));
    }
    return -1;
}

// The pilot plays the whole of stage 1 on "normal" and beats the boss: the stage result's bonus
// (the seconds left × 50) is in the live game's score, in its record's header and in the score
// its replay computes.
TEST(ReplayRunner, ThePilotClearsStage1AndTheBonusIsInTheRecordAndItsReplay)
{
    vesk::test::TempDir dir;
    vesk::test::writeFile(dir / "pilot.txt", "seed 1218\nmode 1\nstage 1\nplayer pilot\n");
    const std::string record = dir / "pilot.dat";
    const Result live = run("--input " + (dir / "pilot.txt") + " --bot --every 1000000 --record " + record);
    ASSERT_EQ(live.status, 0) << live.err;
    // "frame F result SECONDS MAXHITS STAGESCORE"
    std::string result;
    for (const std::string& line : live.lines)
        if (line.find(" result ") != std::string::npos)
            result = line;
    int frame = 0, seconds = -1, hits = 0, stageScore = 0;
    ASSERT_EQ(std::sscanf(result.c_str(), "frame %d result %d %d %d", &frame, &seconds, &hits, &stageScore), 4)
        << result;
    EXPECT_GT(seconds, 0) << "the boss outlasted its clock";
    const long score = numberAfter(live.lines, "score");
    EXPECT_EQ(score, stageScore + 50L * seconds);
    EXPECT_EQ(readRecordFile(record).header.score, score);

    const Result replay = run("--replay " + record + " --every 1000000 --threads 4");
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_NE(std::find(replay.lines.begin(), replay.lines.end(), result), replay.lines.end());
    EXPECT_EQ(numberAfter(replay.lines, "score"), score);
}

TEST(ReplayRunner, RecordsThatCannotBePlayedAreRefused)
{
    vesk::test::TempDir dir;
    vesk::test::writeFile(dir / "garbage.dat", "this is no record");
    const Result missing = run("--replay " + (dir / "missing.dat"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("リプレイデータを開けませんでした。"), std::string::npos) << missing.err;
    const Result garbage = run("--replay " + (dir / "garbage.dat"));
    EXPECT_EQ(garbage.status, 1);
    EXPECT_NE(garbage.err.find("不正な形式のリプレイデータです。"), std::string::npos) << garbage.err;
    EXPECT_TRUE(garbage.lines.empty());
    EXPECT_EQ(run("--record " + (dir / "no/such/dir.dat") + " --steps 3").status, 1);
    EXPECT_EQ(run("--input a --replay b").status, 2);
}

TEST(ReplayRunner, ARecordThatCannotBeWrittenFailsWithAMessage)
{
    const Result full = run("--steps 30 --record /dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("cannot write the record /dev/full"), std::string::npos) << full.err;
}

std::string gunzip(const std::string& path)
{
    std::string out;
    gzFile f = gzopen(path.c_str(), "rb");
    char buf[4096];
    int n;
    while (f && (n = gzread(f, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(n));
    if (f)
        gzclose(f);
    return out;
}

void gzipTo(const std::string& path, const std::string& content)
{
    gzFile f = gzopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    gzwrite(f, content.data(), static_cast<unsigned>(content.size()));
    gzclose(f);
}

// A record cut short plays on with zero words for what it lacks, as the game plays it, and the
// runner says that it is damaged.
TEST(ReplayRunner, ADamagedRecordPlaysOnAndIsNamedDamaged)
{
    vesk::test::TempDir dir;
    const std::string args = " --every 20 --population 100";
    const std::string whole = dir / "whole.dat";
    ASSERT_EQ(run("--input " + kReplays + "solo.txt --steps 400 --record " + whole + args).status, 0);
    const std::string content = gunzip(whole);
    const trenzel::Record record = readRecordFile(whole);
    ASSERT_EQ(record.participants.size(), 1u);
    const std::size_t wordsAt = 32 + 4 + record.participants[0].name.size() + 4;
    ASSERT_EQ(content.size(), wordsAt + 2 * 400);

    // Without the gzip trailer: every word is there, the same game.
    const std::string raw = vesk::test::readFile(whole);
    vesk::test::writeFile(dir / "no-trailer.dat", raw.substr(0, raw.size() - 8));
    // 150 of the 400 words, and the same with the others written as zero words.
    gzipTo(dir / "short.dat", content.substr(0, wordsAt + 2 * 150));
    std::string zeroed = content;
    std::fill(zeroed.begin() + static_cast<std::ptrdiff_t>(wordsAt + 2 * 150), zeroed.end(), '\0');
    gzipTo(dir / "zeroed.dat", zeroed);

    const Result played = run("--replay " + whole + args);
    const Result noTrailer = run("--replay " + (dir / "no-trailer.dat") + args);
    const Result shortRecord = run("--replay " + (dir / "short.dat") + args);
    const Result zeroWords = run("--replay " + (dir / "zeroed.dat") + args);
    for (const Result* r : {&played, &noTrailer, &shortRecord, &zeroWords})
        ASSERT_EQ(r->status, 0) << r->err;
    ASSERT_FALSE(played.lines.empty());
    for (const std::string& line : played.lines)
        EXPECT_NE(line.compare(0, 8, "damaged "), 0) << "a whole record: " << line;
    ASSERT_EQ(noTrailer.lines.at(0), "damaged the gzip stream ends early, without its trailer");
    EXPECT_EQ(std::vector<std::string>(noTrailer.lines.begin() + 1, noTrailer.lines.end()), played.lines);
    ASSERT_EQ(shortRecord.lines.at(0), "damaged participant 0 has 150 of its 400 words");
    EXPECT_EQ(std::vector<std::string>(shortRecord.lines.begin() + 1, shortRecord.lines.end()), zeroWords.lines);
    EXPECT_NE(zeroWords.lines, played.lines);
}

} // namespace
