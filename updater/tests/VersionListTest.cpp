// The version list and the one setting the updater reads.
#include "updater/VersionList.h"
#include "updater/WebServerSetting.h"

#include <string>

#include <gtest/gtest.h>

#include "config/Config.h"
#include "vesk/tests/TempDir.h"

namespace {

using trenzel::UpdateEntry;

// When parsed is false, the last three fields are not looked at.
struct LineCase {
    std::string line;
    bool parsed;
    int version;
    std::string fileName;
    std::string signature;
};

LineCase skipped(const char* line) { return {line, false, 0, "", ""}; }

void PrintTo(const LineCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class VersionLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(VersionLineTest, ReadsAsTheFormatSays)
{
    const LineCase& c = GetParam();
    UpdateEntry entry;
    // Stops the test on a mismatch, so the fields are compared only when the line was read as
    // expected.
    ASSERT_EQ(trenzel::parseVersionLine(c.line, entry), c.parsed);
    if (!c.parsed)
        return;
    EXPECT_EQ(entry.version, c.version);
    EXPECT_EQ(entry.fileName, c.fileName);
    EXPECT_EQ(entry.signature, c.signature);
}

// Leading blanks and a plus sign are accepted, a carriage return does not end up in the file name,
// and words after the signature are ignored. A number too large for an int is held at 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Lines, VersionLineTest,
    testing::Values(LineCase{"111, F 0a1b", true, 111, "F", "0a1b"},
                    LineCase{"111, update111.rpk", true, 111, "update111.rpk", ""}, // the older form
                    LineCase{"111,F\tsig trailing words", true, 111, "F", "sig"},
                    LineCase{"  +112,   F\r", true, 112, "F", ""},
                    LineCase{"99999999999, F s", true, 2147483647, "F", "s"},
                    skipped("111 , F s"), // the comma belongs right after the number
                    skipped("111, "), skipped("111"), skipped("version, F"), skipped("")));

TEST(VersionList, SkipsLinesWithoutBothFieldsAndKeepsTheOrder)
{
    // The result is 112, 109, 111: nothing is sorted. The last line counts although no newline
    // ends it.
    const auto entries = trenzel::parseVersionList("112, b s2\n\njunk\n109, a s1\r\n111, c");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].version, 112);
    EXPECT_EQ(entries[1].fileName, "a");
    EXPECT_EQ(entries[1].signature, "s1");
    EXPECT_EQ(entries[2].fileName, "c");
}

// The updater must read "webserver" exactly as the game does, whatever else the file holds.
class WebServerSettingTest : public testing::TestWithParam<std::string> {};

// No expected values are written down; the game's own Config is the reference. A change to either
// reader must keep the two in agreement.
TEST_P(WebServerSettingTest, AgreesWithTheGame)
{
    vesk::test::TempDir dir;
    vesk::test::writeFile(dir / "config", GetParam());
    trenzel::Config config(dir / "config");
    config.load();
    EXPECT_EQ(trenzel::readWebServer(dir / "config"), config.webServer());
}

// The explicit length 14 keeps the text after the embedded null, where a plain literal would end.
// In the last file "webserver" first appears after 300 other characters of its line, and then with
// a value of 260 characters.
INSTANTIATE_TEST_SUITE_P(
    Files, WebServerSettingTest,
    testing::Values("", "webserver=example.org:8080\n", "port=1\nwebserver=a\nwebserver=b:81\nse=0\n",
                    "webserver=\n", "webserver\n", " webserver=x\n", "webserver=last-line-without-end",
                    "webserver=with space\r\n", std::string("webserver=a\0b\n", 14),
                    std::string(300, 'x') + "webserver=hidden\n" + "webserver=" + std::string(260, 'h') + "\n"));

TEST(WebServerSetting, AMissingFileGivesTheDefault)
{
    vesk::test::TempDir dir;
    // There is no file to compare with Config, so the default is spelled out.
    EXPECT_EQ(trenzel::readWebServer(dir / "none"), "localhost");
}

} // namespace
