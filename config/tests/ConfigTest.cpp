/*
 * Checks the Config class by writing real files, loading them, saving them back and comparing the
 * saved bytes with an expected text. The expected text comes from defaultText: defaultsWith swaps
 * one line, and withThreads then fills in the processor count. The ConfigFile fixture gives each
 * test a path in a temporary directory, and roundTrip runs the write, load, save and read sequence
 * in that order. One-line inputs go through the parameterised ConfigLine suite, while the
 * ConfigName tests at the end need no file.
 */
#include "config/Config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "vesk/platform/Platform.h"
#include "vesk/tests/TempDir.h"

namespace {

namespace fs = std::filesystem;
using trenzel::Config;

// The whole file as written with every default; "@THREAD@" stands for the processor count.
const char* const defaultText = R"(resolution=640x480
fullscreen=0
vsync=1
exlight=1
shader=0
vertex_buffer=0
simplebg=0
noblur=0
30fps=0
bloom=1.000000
scorename=nullpo
show_fps=1
show_obj=1
update=1
thread=@THREAD@
port=10040
bgm=1
se=1
bgm_volume=96
se_volume=96
key0=122
key1=120
key2=118
key3=99
key4=97
key5=115
key6=273
key7=274
key8=275
key9=276
pad0=0
pad1=1
pad2=2
pad3=3
pad4=4
pad5=5
pad6=10
controller=0
daxis1=5
daxis2=5
threshold1=15000
threshold2=15000
hat=0
last_server=192.168.0.1
last_port=10040
webserver=localhost
)";

// `from` must not be empty: an empty match is found at each position, so the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that itself contains `from` is
    // not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string withThreads(const std::string& text)
{
    int threads = vesk::processorCount();
    // Mirrors the limits expected of Config: a count of 0 gives 1, 6 stays 6 and 32 gives 8, so
    // the expected text holds on any machine.
    threads = threads < 1 ? 1 : threads > 8 ? 8 : threads;
    return replaceAll(text, "@THREAD@", std::to_string(threads));
}

std::string expectedDefaults()
{
    return withThreads(defaultText);
}

// The defaults with one line changed.
std::string defaultsWith(const std::string& oldLine, const std::string& newLine)
{
    std::string text = defaultText;
    // The lookup runs before the thread count is filled in, so the thread line must be asked for
    // as "thread=@THREAD@". It takes the first match and is not tied to a line start: "port=10040"
    // also ends the last_port line, but the port line comes first.
    std::size_t at = text.find(oldLine + "\n");
    EXPECT_NE(at, std::string::npos) << oldLine;
    return withThreads(text.replace(at, oldLine.size(), newLine));
}

class ConfigFile : public ::testing::Test {
protected:
    // Only the path is set here; no file is created, so a test that needs one calls write() first.
    void SetUp() override { path_ = (dir_ / "config").string(); }

    void write(const std::string& bytes)
    {
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // load() opens it. Binary mode keeps line feeds and NUL bytes exactly as given, and a
        // second write replaces the earlier content.
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    std::string read() const
    {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Loads `bytes` as the file, saves, and returns what was written.
    std::string roundTrip(const std::string& bytes)
    {
        write(bytes);
        Config config(path_);
        config.load();
        config.save();
        return read();
    }

    // Must stay declared before dir_, whose initialiser calls temp_.path(); members are built in
    // declaration order.
    vesk::test::TempDir temp_;
    fs::path dir_{temp_.path()};
    std::string path_;
};

TEST_F(ConfigFile, MissingFileKeepsDefaultsAndWritesNothingUntilSave)
{
    Config config(path_);
    config.load();
    // Loading must not create the file as a side effect; only save() may.
    EXPECT_FALSE(fs::exists(path_));
    config.save();
    EXPECT_EQ(read(), expectedDefaults());
}

TEST_F(ConfigFile, OnlyVsyncOffKeepsEveryOtherDefaultAndSavesTheWholeFile)
{
    write("vsync=0\n");
    Config config(path_);
    config.load();
    EXPECT_FALSE(config.vsync());
    EXPECT_EQ(config.width(), 640);
    EXPECT_EQ(config.scoreName(), "nullpo");
    config.save();
    EXPECT_EQ(read(), defaultsWith("vsync=1", "vsync=0"));
}

TEST_F(ConfigFile, InvertedSoundFlagsShowThePositiveSense)
{
    write("bgm=0\nse=0\nbgm_volume=40\n");
    Config config(path_);
    config.load();
    EXPECT_TRUE(config.musicOff());
    EXPECT_TRUE(config.effectsOff());
    EXPECT_EQ(config.bgmVolume(), 40);
    config.save();
    std::string text = read();
    // The leading line feed ties the match to the start of a line.
    EXPECT_NE(text.find("\nbgm=0\nse=0\nbgm_volume=40\n"), std::string::npos) << text;

    // A second load on the same object must turn both flags back on, and 7 shows that a value
    // other than 1 also counts as on.
    write("bgm=7\nse=1\n");
    config.load();
    EXPECT_FALSE(config.musicOff());
    EXPECT_FALSE(config.effectsOff());
}

// One line in the file, and the line the saved file shows for that setting.
struct LineCase {
    const char* input;
    const char* savedOld; // default line that must change ...
    const char* savedNew; // ... into this one (equal to savedOld: nothing changes)
};

class ConfigLine : public ConfigFile, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ConfigLine, ReadsAsExpected)
{
    const LineCase& c = GetParam();
    EXPECT_EQ(roundTrip(c.input), defaultsWith(c.savedOld, c.savedNew)) << c.input;
}

// Numbers out of range are treated by setting: thread is clamped to 1..8, even for a value too big
// for 64 bits, while ports keep their low 16 bits, so 65616 becomes 65616 - 65536 = 80 and -1
// becomes 65535. Where savedOld equals savedNew, the input must leave the default alone. In
// scorename, commas turn into dots before the cut at 12 bytes.
INSTANTIATE_TEST_SUITE_P(
    Values, ConfigLine,
    ::testing::Values(
        LineCase{"thread=0\n", "thread=@THREAD@", "thread=1"},
        LineCase{"thread=32\n", "thread=@THREAD@", "thread=8"},
        LineCase{"thread=-7\n", "thread=@THREAD@", "thread=1"},
        LineCase{"thread=99999999999999999999\n", "thread=@THREAD@", "thread=8"},
        LineCase{"scorename=a,b,c,d,e,f,g,h\n", "scorename=nullpo", "scorename=a.b.c.d.e.f."},
        LineCase{"scorename=\n", "scorename=nullpo", "scorename=nullpo"},
        LineCase{"scorename=  two words\n", "scorename=nullpo", "scorename=  two words"},
        // 12 bytes of three-byte characters fit; one byte more must not split the last one.
        LineCase{"scorename=あいうえ\n", "scorename=nullpo", "scorename=あいうえ"},
        LineCase{"scorename=aあいうえ\n", "scorename=nullpo", "scorename=aあいう"},
        LineCase{"resolution=1024x768\n", "resolution=640x480", "resolution=1024x768"},
        LineCase{"resolution=1024x\n", "resolution=640x480", "resolution=640x480"},
        LineCase{"resolution=1024\n", "resolution=640x480", "resolution=640x480"},
        LineCase{"resolution=x768\n", "resolution=640x480", "resolution=640x480"},
        LineCase{"resolution=1024 x768\n", "resolution=640x480", "resolution=640x480"},
        LineCase{"fullscreen=2\n", "fullscreen=0", "fullscreen=1"},
        LineCase{"bloom=0.25\n", "bloom=1.000000", "bloom=0.250000"},
        LineCase{"bloom=bright\n", "bloom=1.000000", "bloom=1.000000"},
        LineCase{"port=65616\n", "port=10040", "port=80"},
        LineCase{"last_port=-1\n", "last_port=10040", "last_port=65535"},
        LineCase{"last_server=10.0.0.2 : 9\n", "last_server=192.168.0.1", "last_server=10.0.0.2 : 9"},
        LineCase{"webserver=example.org:8080\n", "webserver=localhost", "webserver=example.org:8080"},
        LineCase{"key9=-3\n", "key9=276", "key9=-3"},
        LineCase{"pad6=12", "pad6=10", "pad6=12"}, // last line without a line feed
        LineCase{"threshold2=  42junk\n", "threshold2=15000", "threshold2=42"}));

TEST_F(ConfigFile, GarbledLinesAreIgnoredOneByOne)
{
    std::string file;
    file += "vsync\n";                       // no '='
    file += "vsync 0\n";                     // no '='
    file += "vsync =0\n";                    // space before '='
    file += "VSYNC=0\n";                     // keys are case-sensitive
    file += "hat=\n";                        // no value
    file += "hat=yes\n";                     // not a number
    // The explicit length makes the byte count plain; below, it is also what carries a NUL into
    // the string, where a plain literal would end.
    file += std::string("\x01\xff\xfe\x80=\n", 6);
    file += std::string("shader\0=1\n", 10); // NUL inside the key
    // A reader that took long lines in pieces could see "vsync=0" as a line of its own and apply
    // it.
    file += std::string(300, 'z') + "vsync=0\n"; // the tail of an overlong line is no line
    // This line is overlong too, but its key is at the front, so the name still applies, cut to 12
    // bytes.
    file += "scorename=" + std::string(400, 'q') + "\n";
    file += "exlight=0\n";                   // a good line among the junk still applies
    // The value ends at the NUL: noblur becomes 1 and the rest is dropped.
    file += std::string("noblur=1\0garbage", 16) + "\n";
    std::string expected = defaultsWith("exlight=1", "exlight=0");
    // defaultsWith changes a single line, so the other two expected changes are made on its
    // result.
    expected = replaceAll(expected, "noblur=0\n", "noblur=1\n");
    expected = replaceAll(expected, "scorename=nullpo\n", "scorename=" + std::string(12, 'q') + "\n");
    EXPECT_EQ(roundTrip(file), expected);
}

TEST_F(ConfigFile, CannotWriteIsSilent)
{
    // The parent directory does not exist, so the file cannot be opened; save() must neither throw
    // nor create the directory.
    Config config((dir_ / "missing" / "config").string());
    config.load();
    EXPECT_NO_THROW(config.save());
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST(ConfigName, SetterNormalisesLikeLoad)
{
    Config config;
    config.setScoreName("x,y,z,1234567890");
    // Three letters and three dots take 6 bytes, which leaves room for six of the ten digits.
    EXPECT_EQ(config.scoreName(), "x.y.z.123456");
    // The lock is recursive: a holder may still use the name accessors.
    vesk::ScopedLock hold(config.getLock());
    // A value other than the default 10040, so the check below cannot pass on an untouched
    // setting.
    config.setPort(10041);
    EXPECT_EQ(config.port(), 10041);
}

TEST(ConfigName, NormaliseCutsBytesThatAreNotUtf8Plainly)
{
    // Continuation bytes with no lead byte offer no character start to back up to, so the cut
    // falls at 12 bytes instead of emptying the name.
    EXPECT_EQ(Config::normaliseName(std::string(20, '\x80')), std::string(12, '\x80'));
    // Eleven letters and a three-byte character make 14 bytes; a cut at 12 would split the
    // character, so it goes whole.
    EXPECT_EQ(Config::normaliseName("abcdefghijk\xe3\x81\x82"), "abcdefghijk");
    // Ten letters and a two-byte character fill the 12 bytes exactly, so only the z is lost.
    EXPECT_EQ(Config::normaliseName("abcdefghij\xc3\xa9z"), "abcdefghij\xc3\xa9");
}

} // namespace
