// Replay records: the file a finished game writes, the loader and its refusals, the record list,
// and replays that end, speed up and play as the game that made them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <zlib.h>

#include "input/CurrentInput.h"
#include "input/InputClientReplay.h"
#include "input/RecordFile.h"
#include "input/ReplayRecord.h"
#include "input/tests/RecordingScreens.h"
#include "world/GameRecord.h"
#include "input/ScreenControl.h"
#include "input/tests/FakeInputDevices.h"
#include "vesk/FileSystem.h"
#include "vesk/platform/Platform.h"
#include "vesk/tests/TempDir.h"
#include "world/tests/GameFixture.h"

namespace trenzel {
namespace {

using namespace test;
using vesk::test::readFile;
using vesk::test::writeFile;

// Uncompressed record content, field by field.
class Bytes {
public:
    // Writes the value as four bytes, lowest first. The cast to unsigned keeps the shifts well
    // defined for negative values: -5 becomes FB FF FF FF and 104 becomes 68 00 00 00.
    Bytes& i32(std::int32_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            s_.push_back(static_cast<char>(u >> (8 * i)));
        return *this;
    }
    // Same byte order as i32, in two bytes: 0x0102 is stored as 02 01.
    Bytes& u16(std::uint16_t v)
    {
        s_.push_back(static_cast<char>(v));
        s_.push_back(static_cast<char>(v >> 8));
        return *this;
    }
    Bytes& text(const std::string& t)
    {
        s_ += t;
        return *this;
    }
    // version, mode, stage, option, score, seed, avgFps, participantCount
    Bytes& header(int version, int mode, int stage, int participants)
    {
        // Option, score, seed and avgFps are fixed at 1, 4567, 77 and 59, and tests rely on them.
        // Eight fields of four bytes make the header 32 bytes long, the number the cut offsets
        // below start from.
        return i32(version).i32(mode).i32(stage).i32(1).i32(4567).i32(77).i32(59).i32(participants);
    }
    // Lays out the name length, the name without a terminator, the word count and the words, so
    // one participant takes 4 + name + 4 + 2 * words bytes. "ann" with ten words takes 4 + 3 + 4 +
    // 20 = 31.
    Bytes& participant(const std::string& name, const std::vector<std::uint16_t>& words)
    {
        i32(static_cast<std::int32_t>(name.size())).text(name).i32(static_cast<std::int32_t>(words.size()));
        for (std::uint16_t w : words)
            u16(w);
        return *this;
    }
    const std::string& str() const { return s_; }
    // Returns the first n bytes as a new object and leaves this one whole, so a shared constant
    // can be cut in several ways. An n past the end gives the full content.
    Bytes cut(std::size_t n) const
    {
        Bytes b;
        b.s_ = s_.substr(0, n);
        return b;
    }

private:
    std::string s_;
};

void writeGz(const std::string& path, const std::string& content)
{
    gzFile f = gzopen(path.c_str(), "wb");
    // A failed ASSERT returns from this helper only; the calling test is marked failed but carries
    // on without the file.
    ASSERT_TRUE(f);
    if (!content.empty())
        gzwrite(f, content.data(), static_cast<unsigned>(content.size()));
    gzclose(f);
}

// A file that can't be opened reads as an empty string, and a negative result from gzread ends the
// loop as the end of file does, so a damaged file gives whatever was decoded before the error.
std::string readGz(const std::string& path)
{
    std::string out;
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f)
        return out;
    char buf[4096];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(n));
    gzclose(f);
    return out;
}

// Each word is 7 more than the last, kept to ten bits: words(5, 5) is 5, 12, 19, 26, 33. A shorter
// list is a prefix of a longer one with the same start, which lets truncated records be checked
// against it.
std::vector<std::uint16_t> words(std::size_t n, std::uint16_t first)
{
    std::vector<std::uint16_t> w(n);
    for (std::size_t i = 0; i < n; ++i)
        w[i] = static_cast<std::uint16_t>((first + i * 7) & 0x3FF);
    return w;
}

// A game of two participants in a directory of its own.
class RecordTest : public GameTest {
protected:
    RecordTest() : GameTest(2), cwd_(dir_.path()) {}

    // The raw pointer doesn't own the client; it is good only while someone else holds the client,
    // so fetch it again after another one is installed.
    IInputClient* client() { return getInputClient().get(); }
    // Null while the current client is not a replay, so tests assert it before going through it.
    InputClientReplay* replay() { return dynamic_cast<InputClientReplay*>(client()); }

    // Must stay declared before cwd_, which is built from its path; members are destroyed in
    // reverse, so dir_ also outlives cwd_. Relative names such as "record" and "r.dat" in these
    // tests resolve inside this directory.
    vesk::test::TempDir dir_;
    vesk::test::ScopedCwd cwd_;
};

TEST_F(RecordTest, AFinishedGameWritesItsRecordInTheFileLayout)
{
    // Participant 1 gets two words for a game of three steps, so the record has to fill the third
    // with 0.
    input_->streams_[1]->append(0x0102);
    input_->streams_[1]->append(0x0304);
    FakeInputDevices devices;
    devices.press(273); // up, sampled into participant 0's stream every frame
    GameSettings settings;
    settings.mode = 3;
    settings.stage = 2;
    settings.seed = -5;
    start(settings);
    // The fraction shows how the score is stored: 1234.9 is cut to 1234, not rounded to 1235.
    game_->addScore(1234.9f);
    runTo(3);
    game_->finish();

    // The directory must not exist yet, so that the write below also proves that writeRecord
    // creates it.
    ASSERT_FALSE(vesk::isDirectory("record"));
    // The file name comes from the clock in seconds, which may tick over during the write. Reading
    // the time on both sides gives the two names to look for.
    const std::int64_t before = vesk::calendarSeconds();
    writeRecord(*game_);
    const std::int64_t after = vesk::calendarSeconds();
    std::string path = recordPath(before);
    if (!vesk::isRegularFile(path))
        path = recordPath(after);
    ASSERT_TRUE(vesk::isRegularFile(path)) << path;
    EXPECT_EQ(path.compare(0, 7, "record/"), 0);

    const std::string raw = readFile(path);
    ASSERT_GE(raw.size(), 2u);
    // The compressed bytes are checked apart from the content because gzread passes an
    // uncompressed file through unchanged; readGz alone would accept a plain record.
    EXPECT_EQ(raw.substr(0, 2), "\x1f\x8b"); // gzip
    // After the version come mode 3, stage 2, option 1 from the default settings, the cut score
    // and the seed. The average rate is expected to equal the step rate here. Participant 0 has
    // the held key as 1 in each of the three steps.
    const std::string expected = Bytes()
                                     .i32(104)
                                     .i32(3)
                                     .i32(2)
                                     .i32(1)
                                     .i32(1234)
                                     .i32(-5)
                                     .i32(game_->getStepRate())
                                     .i32(2)
                                     .participant("player0", {1, 1, 1})
                                     .participant("player1", {0x0102, 0x0304, 0})
                                     .str();
    EXPECT_EQ(readGz(path), expected);
}

// The game's own writeRecord, with the hooks of a game that installs none: a live game leaves its
// record, a replay none.
TEST_F(RecordTest, EveryFinishedLiveGameLeavesItsRecord)
{
    // The directory listing includes "." and "..", which are dropped so that an empty result means
    // no record was left.
    auto records = [] {
        std::vector<std::string> out;
        const vesk::Dir dir("record");
        for (const std::string& name : dir.getFileNames())
            if (name != "." && name != "..")
                out.push_back(name);
        return out;
    };
    // Builds the game directly, with null for its hooks, instead of going through start().
    game_ = std::make_unique<Game>(GameSettings(), nullptr);
    runTo(3);
    game_->finish();
    game_->writeRecord();
    const std::vector<std::string> written = records();
    ASSERT_EQ(written.size(), 1u);
    const Record r = readRecordFile("record/" + written[0]);
    ASSERT_EQ(r.participants.size(), 2u);
    EXPECT_EQ(r.participants[1].stream->size(), 3u);
    game_.reset();

    // Removing the first record leaves the directory in place but empty, so a file found at the
    // end could only come from the replay.
    ASSERT_TRUE(vesk::removePath("record/" + written[0]));
    GameSettings settings;
    settings.replayPath = "replay.dat";
    writeGz(settings.replayPath, Bytes().header(104, 1, 0, 1).participant("ann", words(5, 1)).str());
    // Has to come before the game is built: it fills the settings from the file and installs the
    // replay as the current input client.
    loadReplay(settings);
    game_ = std::make_unique<Game>(settings, nullptr);
    runTo(3);
    game_->finish();
    game_->writeRecord();
    EXPECT_TRUE(records().empty());
}

TEST_F(RecordTest, ARecordThatCannotBeCreatedIsSilentlySkipped)
{
    start();
    runTo(2);
    game_->finish();
    // A plain file under the directory's name keeps the directory from being created. writeRecord
    // swallows that failure and leaves the file as it was, while writeRecordTo reports its own
    // through its result.
    writeFile("record", "not a directory");
    EXPECT_NO_THROW(writeRecord(*game_));
    EXPECT_EQ(readFile("record"), "not a directory");
    EXPECT_FALSE(writeRecordTo(*game_, "missing/dir/1.dat"));
}

TEST_F(RecordTest, AReplayIsNeverRecordedAgain)
{
    vesk::test::TempDir other;
    writeGz(other / "r.dat", Bytes().header(104, 1, 0, 1).participant("ann", words(5, 1)).str());
    GameSettings settings;
    settings.replayPath = other / "r.dat";
    loadReplay(settings);
    start(settings);
    runTo(3);
    game_->finish();
    // With the directory already there, a missing path can't be the reason why nothing is written;
    // the refusal must come from the game being a replay.
    ASSERT_TRUE(vesk::createDirectory("record"));
    writeRecord(*game_);
    EXPECT_FALSE(writeRecordTo(*game_, "record/again.dat"));
    EXPECT_EQ(vesk::Dir("record").getFileCount(), 2); // "." and ".."
}

TEST_F(RecordTest, ARecordOfTheSameNameReplacesTheOther)
{
    start();
    runTo(40);
    ASSERT_TRUE(writeRecordTo(*game_, "same.dat"));
    game_.reset();
    // The second game has one participant and two steps against two participants and 40 steps in
    // the first, so the values read back tell which record the file holds.
    useInput(std::make_shared<ScriptedInput>(1, nullptr));
    start();
    runTo(2);
    ASSERT_TRUE(writeRecordTo(*game_, "same.dat"));
    const Record r = readRecordFile("same.dat");
    ASSERT_EQ(r.participants.size(), 1u);
    EXPECT_EQ(r.participants[0].stream->size(), 2u);
}

TEST_F(RecordTest, LoadingFillsTheSettingsAndMakesTheReplayCurrent)
{
    // Mode 4 and stage 5 are the highest values here that load; the table of unplayable files
    // refuses 5 and 6.
    writeGz("r.dat", Bytes()
                         .i32(104)
                         .i32(4)
                         .i32(5)
                         .i32(7)
                         .i32(99999)
                         .i32(-12)
                         .i32(61)
                         .i32(2)
                         .participant("ann", {0x11, 0x22, 0x33})
                         .participant("", {0x3FF})
                         .str());
    GameSettings settings;
    settings.replayPath = "r.dat";
    // The record has no field for the delay, so the caller's value has to survive loading.
    settings.delay = 3;
    loadReplay(settings);
    EXPECT_EQ(settings.mode, 4);
    EXPECT_EQ(settings.stage, 5);
    EXPECT_EQ(settings.option, 7);
    EXPECT_EQ(settings.seed, -12);
    EXPECT_EQ(settings.delay, 3);
    ASSERT_TRUE(replay());
    // The length is 3 although the second participant has a single word. Player indexes are not in
    // the file either: sessions are numbered by their order in it.
    EXPECT_EQ(replay()->getRecordLength(), 3);
    ASSERT_EQ(replay()->getSessionCount(), 2);
    EXPECT_EQ(replay()->getSession(0)->getPlayerIndex(), 0);
    EXPECT_EQ(replay()->getSession(0)->getName(), "ann");
    EXPECT_EQ(replay()->getSession(0)->getStream()->getWords(), (std::vector<std::uint16_t>{0x11, 0x22, 0x33}));
    EXPECT_EQ(replay()->getSession(1)->getPlayerIndex(), 1);
    EXPECT_EQ(replay()->getSession(1)->getName(), "");
    EXPECT_EQ(replay()->getSession(1)->getStream()->getWords(), (std::vector<std::uint16_t>{0x3FF}));
}

// Files no game can be started from. Records come from the ranking too, so each of these could
// be hostile; none may crash, allocate what the file does not hold, or change the settings.
TEST_F(RecordTest, UnplayableFilesRaiseTheirTextAndChangeNothing)
{
    const Bytes good = Bytes().header(104, 1, 0, 1).participant("ann", {1, 2});
    // A null error marks the case whose file is never written, where the open error is expected.
    // Several cases sit just past a limit: "header cut" keeps 30 of the 32 header bytes, and "word
    // count too large" is one above maxRecordWords. Bad counts and lengths end the content, so
    // they must be refused by their value or by the data that is missing after them.
    const struct {
        const char* what;
        std::string content; // gzip-compressed unless raw
        bool raw;
        const char* error;
    } cases[] = {
        {"missing", "", false, nullptr},
        {"not gzip", good.str(), true, recordFormatError},
        {"empty", "", true, recordFormatError},
        {"another version", Bytes().header(103, 1, 0, 1).participant("ann", {1}).str(), false, recordFormatError},
        {"header cut", good.cut(30).str(), false, recordFormatError},
        {"version only", Bytes().i32(104).str(), false, recordFormatError},
        {"mode 5", Bytes().header(104, 5, 0, 0).str(), false, recordFormatError},
        {"mode -1", Bytes().header(104, -1, 0, 0).str(), false, recordFormatError},
        {"stage 6", Bytes().header(104, 1, 6, 0).str(), false, recordFormatError},
        {"5 participants", Bytes().header(104, 1, 0, 5).str(), false, recordFormatError},
        {"-1 participants", Bytes().header(104, 1, 0, -1).str(), false, recordFormatError},
        {"name of 32 bytes", Bytes().header(104, 1, 0, 1).participant(std::string(32, 'n'), {}).str(), false,
         recordFormatError},
        {"name length -1", Bytes().header(104, 1, 0, 1).i32(-1).str(), false, recordFormatError},
        {"word count -1", Bytes().header(104, 1, 0, 1).i32(1).text("a").i32(-1).str(), false, recordFormatError},
        {"word count too large", Bytes().header(104, 1, 0, 1).i32(1).text("a").i32(maxRecordWords + 1).str(), false,
         recordFormatError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = std::string("bad-") + c.what;
        if (c.error) {
            if (c.raw)
                writeFile(path, c.content);
            else
                writeGz(path, c.content);
        }
        // Holding this reference keeps the old client alive, so a replacement could not reuse its
        // address and pass the pointer comparison below.
        auto before = getInputClient();
        GameSettings settings;
        settings.replayPath = path;
        // Mode 2 and seed 5 differ from the values in the files' headers, so a loader that filled
        // the settings before it had checked the whole file would be caught.
        settings.mode = 2;
        settings.seed = 5;
        try {
            loadReplay(settings);
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.error ? c.error : recordOpenError);
        }
        EXPECT_EQ(getInputClient().get(), before.get());
        EXPECT_EQ(settings.mode, 2);
        EXPECT_EQ(settings.seed, 5);
        // The summary reader behind the record list has to refuse the same files, by an empty
        // result instead of an exception.
        EXPECT_FALSE(readRecordSummary(".", path));
    }
}

TEST_F(RecordTest, ATruncatedRecordPlaysOnWithZeroWords)
{
    // The cut falls at 32 + 4 + 3 + 4 = 43 bytes up to the first word, plus 11 for five words and
    // half of the sixth. The half word is dropped and the ten words announced by the count are
    // filled up with 0. The header still promises a second participant, who becomes a session with
    // no name and no words.
    const Bytes whole = Bytes().header(104, 1, 0, 2).participant("ann", words(10, 5)).participant("bo", {9, 9});
    // Inside the sixth word of the first participant.
    writeGz("cut.dat", whole.cut(32 + 4 + 3 + 4 + 11).str());
    GameSettings settings;
    settings.replayPath = "cut.dat";
    loadReplay(settings);
    ASSERT_TRUE(replay());
    std::vector<std::uint16_t> expected = words(5, 5);
    expected.resize(10, 0);
    EXPECT_EQ(replay()->getSession(0)->getStream()->getWords(), expected);
    EXPECT_EQ(replay()->getRecordLength(), 10);
    ASSERT_EQ(replay()->getSessionCount(), 2);
    EXPECT_EQ(replay()->getSession(1)->getName(), "");
    EXPECT_EQ(replay()->getSession(1)->getStream()->size(), 0u);

    test::RecordingScreens screens;
    start(settings);
    // Running two steps past the end shows that the fade to the title is asked for once, at frame
    // 10, and not again.
    runTo(12);
    EXPECT_EQ(screens.ends, std::vector<int>{10});
    const std::optional<RecordSummary> s = readRecordSummary(".", "cut.dat");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->time, 10);
}

struct DamageCase {
    // Becomes part of the test's name through the generator below, so it must be unique and hold
    // only letters, digits or underscores.
    const char* name;
    // The gzip file's bytes, made from a whole record's file.
    std::string (*file)(const std::string& whole, const Bytes& content);
    // The exact text expected in Record::damage; empty when the record counts as undamaged.
    const char* damage;
};

// Goes through a temporary file because writeGz only writes to a path. The bytes are read into the
// result before the directory object is destroyed.
std::string gzipped(const Bytes& content)
{
    vesk::test::TempDir dir;
    writeGz(dir / "r.dat", content.str());
    return readFile(dir / "r.dat");
}

// Holds 32 header bytes, 31 for "ann" and 14 for "bo", 77 in all. The cut offsets in the cases
// depend on this layout, so a change of name or word count here means changing them too.
const Bytes twoPlayers = Bytes().header(104, 1, 0, 2).participant("ann", words(10, 5)).participant("bo", {9, 9});

class RecordDamage : public testing::TestWithParam<DamageCase> {};

// Damage is named, and what is there still plays: the words before the damage as recorded.
TEST_P(RecordDamage, IsNamedAndTheRecordStillReads)
{
    vesk::test::TempDir dir;
    const std::string whole = gzipped(twoPlayers);
    writeFile(dir / "r.dat", GetParam().file(whole, twoPlayers));
    const Record r = readRecordFile(dir / "r.dat");
    EXPECT_EQ(r.damage, GetParam().damage);
    // Both participants are expected in each case, even where the second one's data is gone.
    ASSERT_EQ(r.participants.size(), 2u);
    const std::vector<std::uint16_t> first = r.participants[0].stream->getWords();
    ASSERT_EQ(first.size(), 10u);
    // Only five words are compared because the harshest case, WordsCutShort, keeps just that many;
    // the size check above makes reading them valid.
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + 5, words(10, 5).begin()));
}

// The content is cut before it is compressed, so in those cases the gzip stream itself is intact.
// 43 + 11 bytes ends inside the sixth word, and 43 + 20 ends exactly after participant 0, which
// puts the damage on participant 1. NoTrailer instead drops the last 8 bytes of the file, the
// checksum and length that close a gzip stream, while the content stays complete. Extra bytes
// after the record are not damage.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordDamage,
    testing::Values(
        DamageCase{"Whole", [](const std::string& whole, const Bytes&) { return whole; }, ""},
        DamageCase{"BytesAfterTheRecord",
                   [](const std::string&, const Bytes& b) { return gzipped(Bytes(b).i32(7)); }, ""},
        DamageCase{"WordsCutShort",
                   [](const std::string&, const Bytes& b) { return gzipped(b.cut(32 + 4 + 3 + 4 + 11)); },
                   "participant 0 has 5 of its 10 words"},
        DamageCase{"ParticipantMissing",
                   [](const std::string&, const Bytes& b) { return gzipped(b.cut(32 + 4 + 3 + 4 + 20)); },
                   "participant 1 is missing"},
        DamageCase{"NoTrailer", [](const std::string& whole, const Bytes&) { return whole.substr(0, whole.size() - 8); },
                   "the gzip stream ends early, without its trailer"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(RecordTest, ARecordThatCannotBeWrittenWholeIsReported)
{
    start();
    runTo(2);
    game_->finish();
    // On Linux /dev/full opens normally and then fails each write for lack of space. As zlib
    // buffers small output, the error may show up only when the file is closed, so that result
    // counts as well. /dev/null is the counterpart that accepts everything.
    EXPECT_FALSE(writeRecordTo(*game_, "/dev/full"));
    EXPECT_TRUE(writeRecordTo(*game_, "/dev/null"));
}

TEST_F(RecordTest, ARecordWithNoWordsEndsInItsFirstStep)
{
    writeGz("empty.dat", Bytes().header(104, 1, 0, 1).participant("ann", {}).str());
    GameSettings settings;
    settings.replayPath = "empty.dat";
    loadReplay(settings);
    test::RecordingScreens screens;
    start(settings);
    game_->step();
    // With a record length of 0 the end is noticed in the very first step, while the frame is
    // still 0.
    EXPECT_EQ(screens.ends, std::vector<int>{0});
}

TEST_F(RecordTest, PlayingARecordStartsAGameWithItsPath)
{
    test::RecordingScreens screens;
    // No such file exists in the test's directory: playRecord only puts "record/" before the name
    // and asks the screens for a game. Mode and stage therefore stay at their defaults, since
    // nothing has been read from the record yet.
    playRecord("1700000000.dat");
    ASSERT_EQ(screens.started.size(), 1u);
    const GameSettings defaults;
    EXPECT_EQ(screens.started[0].replayPath, "record/1700000000.dat");
    EXPECT_EQ(screens.started[0].mode, defaults.mode);
    EXPECT_EQ(screens.started[0].stage, defaults.stage);
}

// Participants of a network game with player indexes 0 and 2; their words all arrived already.
class GappedNetwork : public IInputClient {
public:
    GappedNetwork(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b)
    {
        int index = 0;
        // The index moves by 2 per participant, giving 0 and 2 with the names "p0" and "p2". The
        // gap is what the replay has to close.
        for (const auto* w : {&a, &b}) {
            vesk::Ref<InputStream> stream(new InputStream);
            for (std::uint16_t word : *w)
                stream->append(word);
            sessions_.push_back(new Session(index, "p" + std::to_string(index), stream));
            index += 2;
        }
    }
    int getSessionCount() override { return static_cast<int>(sessions_.size()); }
    int getPlayerIndex() override { return 0; }
    vesk::Ref<Session> getSession(int i) override { return sessions_.at(static_cast<std::size_t>(i)); }
    int getDelay() override { return 0; }
    void sendMessage(const InputMessage&) override {}
    void poll() override {}
    void sync() override {}

    std::vector<vesk::Ref<Session>> sessions_;
};

TEST_F(RecordTest, ANetworkRecordReplaysWithContiguousIndexesAndPlaysIdentically)
{
    // Participant a has 13 words and b has 12, so the last of the 13 steps also covers a
    // participant whose words have run out, live and in the replay.
    const std::vector<std::uint16_t> a = {1, 1, 9, 9, 8, 8, 2, 2, 6, 5, 4, 0, 1};
    const std::vector<std::uint16_t> b = {2, 2, 2, 4, 4, 10, 10, 0, 0, 1, 1, 8};
    auto positions = [&] {
        std::vector<vesk::vector4> p;
        // Positions are asked for by place in the game, 0 and 1, not by player index. That keeps
        // the lists comparable when the second index is 2 live and 1 in the replay.
        for (int i = 0; i < 2; ++i)
            p.push_back(game_->getPlayerPosition(i));
        return p;
    };
    // The client must be in place before start(), as the game takes its participants from it.
    Services::setInputClient(std::make_shared<GappedNetwork>(a, b));
    start();
    EXPECT_EQ(game_->getPlayerRecords()[1].index, 2);
    std::vector<std::vector<vesk::vector4>> live;
    for (int i = 0; i < 13; ++i) {
        game_->step();
        live.push_back(positions());
    }
    game_->finish();
    ASSERT_TRUE(writeRecordTo(*game_, "net.dat"));
    game_.reset();

    GameSettings settings;
    settings.replayPath = "net.dat";
    loadReplay(settings);
    ASSERT_TRUE(replay());
    EXPECT_EQ(replay()->getSession(1)->getPlayerIndex(), 1);
    EXPECT_EQ(replay()->getSession(1)->getName(), "p2");
    start(settings);
    EXPECT_EQ(game_->getPlayerRecords()[1].index, 1);
    for (int i = 0; i < 13; ++i) {
        game_->step();
        // Compared after each step, so a failure names the first step where the two games part.
        EXPECT_EQ(positions(), live[static_cast<std::size_t>(i)]) << "step " << i;
    }
    // Guards the comparison itself: had both players ended in the same place, swapped participants
    // could go unnoticed.
    EXPECT_NE(live.back()[0], live.back()[1]);
}

TEST_F(RecordTest, HoldingKey1AndTheMiddleButtonPlaysEightStepsPerUpdate)
{
    writeGz("long.dat", Bytes().header(104, 1, 0, 1).participant("ann", words(600, 0)).str());
    GameSettings settings;
    settings.replayPath = "long.dat";
    loadReplay(settings);
    FakeInputDevices devices;
    devices.press('x'); // "key1": 4 steps
    // The middle button doubles the 4 steps of the key to 8 per update.
    devices.mouse.middle = true;
    start(settings);
    game_->update();
    EXPECT_EQ(game_->getFrame(), 8);
    // Starts at 1 because one update has already run. 60 updates of 8 steps reach frame 480, which
    // at 60 steps a second is 0:08 of the 600 words' 0:10.
    for (int i = 1; i < 60; ++i)
        game_->update();
    EXPECT_EQ(game_->getReplayTimeText(replay()->getRecordLength()), "0:08 / 0:10");
    devices.mouse.middle = false;
    game_->update();
    // Without the button only the key's 4 steps remain: 480 + 4 = 484.
    EXPECT_EQ(game_->getFrame(), 484);
}

TEST(RecordList, HoldsTheReadableRecordsWithTheirTextsAndToolTips)
{
    vesk::test::TempDir dir;
    writeGz(dir / "1.dat", Bytes()
                               .i32(104)
                               .i32(2)
                               .i32(3)
                               .i32(1)
                               .i32(4567)
                               .i32(8)
                               .i32(59)
                               .i32(2)
                               .participant("ann", words(7322, 0))
                               .participant("bo", {})
                               .str());
    writeGz(dir / "2.dat", Bytes().header(104, 0, 0, 0).str());
    // Valid content but not compressed. zlib would read it through as it stands, so the list has
    // to check for gzip itself.
    writeFile(dir / "plain.dat", Bytes().header(104, 1, 0, 0).str());
    writeGz(dir / "short.dat", Bytes().i32(104).i32(1).str());
    writeGz(dir / "old.dat", Bytes().header(103, 1, 0, 0).str());
    // A directory with a record's file name must be passed over like the unreadable files.
    ASSERT_EQ(::mkdir((dir / "sub.dat").c_str(), 0755), 0);

    std::vector<RecordSummary> list = listRecords(dir.path());
    // The order of a directory listing is not fixed, so the entries are sorted before they are
    // addressed by position.
    std::sort(list.begin(), list.end(), [](auto& x, auto& y) { return x.fileName < y.fileName; });
    ASSERT_EQ(list.size(), 2u);
    const RecordSummary& s = list[0];
    EXPECT_EQ(s.fileName, "1.dat");
    EXPECT_EQ(s.name, "ann");
    EXPECT_EQ(s.mode, 2);
    EXPECT_EQ(s.stage, 3);
    EXPECT_EQ(s.option, 1);
    EXPECT_EQ(s.score, 4567);
    EXPECT_EQ(s.avgFps, 59);
    EXPECT_EQ(s.participantCount, 2);
    // The time is counted in steps: 7322 / 60 is 122 seconds with 2 steps left over, shown as
    // 2m02s in the tool tip.
    EXPECT_EQ(s.time, 7322);
    EXPECT_EQ(recordItemText(s), "ann heavy 3 4567");
    EXPECT_EQ(recordToolTip(s), "name: ann\nmode: heavy\nstage: 3\nscore: 4567\ntime: 2m02s\navg fps:59");
    EXPECT_EQ(list[1].fileName, "2.dat");
    // A record without participants is still listed. Its name is empty, so the text begins with
    // the separating space, and stage 0 reads "all" instead of a number.
    EXPECT_EQ(recordItemText(list[1]), " light all 4567");

    // A directory that doesn't exist gives an empty list, not an exception.
    EXPECT_TRUE(listRecords(dir / "missing").empty());
}

} // namespace
} // namespace trenzel
