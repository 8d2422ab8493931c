// The headless runner, run as a developer runs it: the same game gives the same state hashes
// with any number of collision threads, run after run, and the checked-in input still gives the
// hashes recorded for it; without options it plays the real game.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "vesk/tests/RunProgram.h"

namespace {

const std::string kRunner = TRENZEL_BINARY_DIR "/bin/trenzel_headless";
const std::string kInputs = TRENZEL_SOURCE_DIR "/tools/headless/inputs/";

struct Result {
    // Stays -1 until run() copies the program's status in.
    int status = -1;
    // Everything but the "time" lines, which are wall-clock figures.
    std::string state;
    std::string err;
};

// Runs the program to its end and splits its output. Each kept line is stored with a newline, so
// state ends in one even if the output did not. Timings differ from run to run and would break the
// equality checks.
Result run(const std::string& args)
{
    const vesk::test::ProgramResult run = vesk::test::runProgram(kRunner + " " + args);
    Result r;
    r.status = run.status;
    r.err = run.err;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (line.compare(0, 5, "time ") != 0)
            r.state += line + "\n";
    return r;
}

// A file that cannot be opened gives an empty string, not an error, so callers must check for
// that.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts lines, not occurrences: a line holding the part twice adds one.
int countLines(const std::string& text, const std::string& part)
{
    int n = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.find(part) != std::string::npos)
            ++n;
    return n;
}

// A field of 500 rocks that spawn, collide, break and die for 1000 steps, with one ship.
TEST(Headless, EveryThreadCountAndEveryRunGivesTheSameHashes)
{
    const std::string scene = "--rocks --steps 1000 --every 20 --population 500 --seed 77";
    const Result one = run(scene + " --threads 1");
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(countLines(one.state, " hash "), 51);
    const Result again = run(scene + " --threads 1");
    const Result eight = run(scene + " --threads 8");
    const Result three = run(scene + " --threads 3");
    EXPECT_EQ(again.state, one.state);
    EXPECT_EQ(eight.state, one.state);
    EXPECT_EQ(three.state, one.state);
}

TEST(Headless, TheCheckedInInputGivesItsRecordedHashes)
{
    const std::string expected = readFile(kInputs + "short.expected");
    ASSERT_FALSE(expected.empty());
    for (const char* threads : {"1", "8"}) {
        const Result r = run("--input " + kInputs + "short.txt --steps 900 --every 50 --threads " +
                             std::string(threads));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.state, expected) << "threads " << threads;
    }
}

// The frame of the first event line "frame F <what>" at or after line `from`, or -1; `from`
// becomes the line after it.
int eventFrame(const std::string& text, const std::string& what, std::size_t& from)
{
    std::istringstream lines(text);
    std::size_t n = 0;
    for (std::string line; std::getline(lines, line); ++n) {
        int frame = 0;
        char rest[64] = {};
        if (n < from || std::sscanf(line.c_str(), "frame %d %63[^\n]", &frame, rest) != 2)
            continue;
        if (std::string(rest).compare(0, what.size(), what) == 0) {
            from = n + 1;
            return frame;
        }
    }
    return -1;
}

// An all-stages game from stage 1's last scene: its result, stage 2 with all its scenes (the idle
// ship loses the boss fight to its clock), stage 2's result, stage 3 with all its scenes (its
// boss's clock too), its result, stage 4 with all its scenes, its result, stage 5 and, after
// its result, the ending.
TEST(Headless, AllStagesGoFromStageOneThroughStageFiveAndThenToTheEnding)
{
    const Result r = run("--stage 0 --scene 5 --steps 98000 --every 1000000");
    ASSERT_EQ(r.status, 0) << r.err;
    std::size_t at = 0;
    EXPECT_EQ(eventFrame(r.state, "stage 1", at), 0);
    const int firstResult = eventFrame(r.state, "result", at);
    const int second = eventFrame(r.state, "stage 2", at);
    const int secondResult = eventFrame(r.state, "result", at);
    const int third = eventFrame(r.state, "stage 3", at);
    const int thirdResult = eventFrame(r.state, "result", at);
    const int fourth = eventFrame(r.state, "stage 4", at);
    const int fourthResult = eventFrame(r.state, "result", at);
    const int fifth = eventFrame(r.state, "stage 5", at);
    const int fifthResult = eventFrame(r.state, "result", at);
    const int ending = eventFrame(r.state, "ending", at);
    ASSERT_GT(firstResult, 0) << r.state;
    EXPECT_EQ(second, firstResult + 461) << r.state;
    // Scene1 (900), Scene2 (9720), the boss scene, then the end scene's result at its 240.
    EXPECT_GE(secondResult, second + 900 + 9720 + 200 + 240) << r.state;
    EXPECT_EQ(third, secondResult + 461) << r.state;
    // Scene1 to Scene4 (2450, 4900, 4000, 5000), the boss scene, the end scene's 240.
    EXPECT_GE(thirdResult, third + 2450 + 4900 + 4000 + 5000 + 200 + 240) << r.state;
    EXPECT_EQ(fourth, thirdResult + 461) << r.state;
    // Scene1 to Scene3 (3200, 3600, 4800), Scene4 to its travel of −1100 (2751), the boss scene,
    // the end scene's 240.
    EXPECT_GE(fourthResult, fourth + 3200 + 3600 + 4800 + 2751 + 200 + 240) << r.state;
    EXPECT_EQ(fifth, fourthResult + 461) << r.state;
    // Scene1 (3600), the boss at the boss scene's 260, the end scene's result at its 180, and
    // the ending after the end scene's 700.
    EXPECT_GE(fifthResult, fifth + 3600 + 260 + 180) << r.state;
    EXPECT_EQ(ending, fifthResult + 521) << r.state;
}

// Stage 2 is flyable on "normal": the scripted pilot plays it through, boss included, without
// losing its ship, on more than one seed.
TEST(Headless, ThePilotClearsStageTwoOnNormalWithoutLosingItsShip)
{
    for (const char* seed : {"1", "2"}) {
        const Result r = run(std::string("--stage 2 --bot --mode 1 --every 100000 --seed ") + seed);
        ASSERT_EQ(r.status, 0) << r.err;
        std::size_t at = 0;
        EXPECT_EQ(eventFrame(r.state, "continue", at), -1) << seed << "\n" << r.state;
        at = 0;
        // Scene1, Scene2 and the boss's entry at least before the result.
        EXPECT_GT(eventFrame(r.state, "result", at), 900 + 9720 + 200 + 480) << seed << "\n" << r.state;
        EXPECT_GT(eventFrame(r.state, "end", at), 0) << seed;
    }
}

// Stage 3 is flyable on "normal" too: the vertical scroll, the turning fields and the horizontal
// stretch, without losing its ship.
TEST(Headless, ThePilotClearsStageThreeOnNormalWithoutLosingItsShip)
{
    for (const char* seed : {"1", "2"}) {
        const Result r = run(std::string("--stage 3 --bot --mode 1 --every 100000 --seed ") + seed);
        ASSERT_EQ(r.status, 0) << r.err;
        std::size_t at = 0;
        EXPECT_EQ(eventFrame(r.state, "continue", at), -1) << seed << "\n" << r.state;
        at = 0;
        // Scene1 to Scene4 and the boss scene's entry at least before the result.
        EXPECT_GT(eventFrame(r.state, "result", at), 2450 + 4900 + 4000 + 5000 + 200) << seed << "\n" << r.state;
        EXPECT_GT(eventFrame(r.state, "end", at), 0) << seed;
    }
}

// Stage 4 is flyable on "normal": the machine hall's lasers, lifts and presses, the zabs, the
// carrier and the turtles' shaft, without losing its ship.
TEST(Headless, ThePilotClearsStageFourOnNormalWithoutLosingItsShip)
{
    for (const char* seed : {"1", "2"}) {
        const Result r = run(std::string("--stage 4 --bot --mode 1 --every 100000 --seed ") + seed);
        ASSERT_EQ(r.status, 0) << r.err;
        std::size_t at = 0;
        EXPECT_EQ(eventFrame(r.state, "continue", at), -1) << seed << "\n" << r.state;
        at = 0;
        // Scene1 to Scene4 and the boss scene's entry at least before the result.
        EXPECT_GT(eventFrame(r.state, "result", at), 3200 + 3600 + 4800 + 2751 + 200) << seed << "\n" << r.state;
        EXPECT_GT(eventFrame(r.state, "end", at), 0) << seed;
    }
}

// Stage 5 too: the falling blocks and the weak iterators of Scene1, then the boss scene and the
// end scene, whose result comes 180 frames into it.
TEST(Headless, ThePilotClearsStageFiveOnNormalWithoutLosingItsShip)
{
    for (const char* seed : {"1", "2"}) {
        const Result r = run(std::string("--stage 5 --bot --mode 1 --every 100000 --seed ") + seed);
        ASSERT_EQ(r.status, 0) << r.err;
        std::size_t at = 0;
        EXPECT_EQ(eventFrame(r.state, "continue", at), -1) << seed << "\n" << r.state;
        at = 0;
        // Scene1 and the boss scene to the boss at least, then the end scene's 180.
        EXPECT_GT(eventFrame(r.state, "result", at), 3600 + 260 + 180) << seed << "\n" << r.state;
        EXPECT_GT(eventFrame(r.state, "end", at), 0) << seed;
        EXPECT_EQ(r.state.find("ending"), std::string::npos) << seed;
    }
}

TEST(Headless, AnotherSeedGivesAnotherGame)
{
    const Result a = run("--rocks --steps 100 --every 100 --population 50 --seed 1");
    const Result b = run("--rocks --steps 100 --every 100 --population 50 --seed 2");
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(b.status, 0);
    EXPECT_NE(a.state, b.state);
}

// A bad input file must end with status 1 and a message naming file and line; bad options must end
// with status 2.
TEST(Headless, BadInputAndOptionsAreRefused)
{
    vesk::test::TempDir dir;
    const std::string file = (dir / "in.txt");
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"player a\n0x400\n", "line 2: word out of range"},
        {"12\n", "line 1: a word before the first player"},
        {"player a\nseed 3\n", "line 2: seed after the first player"},
        {"mode 5\n", "line 1: mode out of range"},
        {"player a\n1 0\n", "line 2: bad step count"},
        {"player a\n1 20000000\n", "line 2: more than 10000000 words"},
        {"jump\n", "line 1: unknown line"},
        {"player a\nplayer b\nplayer c\nplayer d\nplayer e\n", "line 5: at most 4 players"},
    };
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the runner reads it. Each case overwrites the one before.
        std::ofstream(file) << c.text;
        const Result r = run("--steps 1 --input " + file);
        EXPECT_EQ(r.status, 1) << c.text;
        EXPECT_NE(r.err.find("InputFile::load(): " + file + ": " + c.error), std::string::npos) << r.err;
        // The file is refused before any state is printed.
        EXPECT_TRUE(r.state.empty()) << c.text;
    }
    EXPECT_NE(run("--steps 1 --input " + (dir / "missing")).err.find("cannot open"), std::string::npos);
    EXPECT_EQ(run("--threads 9").status, 2);
    EXPECT_EQ(run("--steps").status, 2);
    EXPECT_EQ(run("--frobnicate 1").status, 2);
}

TEST(Headless, CommentsBlankLinesAndRepeatsMakeTheWords)
{
    vesk::test::TempDir dir;
    const std::string file = (dir / "in.txt");
    // The record ends after its 5 words: the game sends its end in the step after.
    std::ofstream(file) << "# a comment\n\nseed 5 # trailing\nplayer a\n0x10 3\n8\n0\n";
    const Result r = run("--steps 8 --every 8 --input " + file);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.state.find("frame 5 end\n"), std::string::npos) << r.state;
}

} // namespace
