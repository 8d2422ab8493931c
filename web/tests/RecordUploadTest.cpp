// What the ranking accepts as an upload: the form part as the game's client and as ordinary
// clients send it, and records that are whole, broken or not records at all.
#include <gtest/gtest.h>

#include "web/RecordUpload.h"
#include "web/tests/RecordBytes.h"

namespace trenzel::web {
namespace {

using namespace webtest;

TEST(FormPart, ReadsTheGameFormAndTheUsualOne)
{
    const std::string content = record(1, 2, 300);
    // The game: a comma before the boundary, no line end before the closing delimiter.
    const std::string game = "--aabbcc\r\nContent-Disposition: form-data; name=\"data\"; filename=\"17.dat\"\r\n"
                             "Content-Type: application/octet-stream\r\n\r\n" +
                             content + "--aabbcc--";
    // The content must end exactly where the closing delimiter begins, since no line end separates
    // them here.
    std::optional<FormPart> p = parseFormPart("multipart/form-data, boundary=aabbcc", game);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->fieldName, "data");
    EXPECT_EQ(p->fileName, "17.dat");
    EXPECT_EQ(p->content, content);

    // The same content in the usual layout: semicolon, quoted boundary and a line end before the
    // closing delimiter.
    const std::string usual = "--XyZ\r\nContent-Disposition: form-data; name=\"data\"; filename=\"a.dat\"\r\n\r\n" +
                              content + "\r\n--XyZ--\r\n";
    p = parseFormPart("multipart/form-data; boundary=\"XyZ\"", usual);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->fileName, "a.dat");
    // The parser keeps the line end as content, because the game's form has none there to drop.
    // Removing it is left to checkRecord, which the next step runs on this very content.
    EXPECT_EQ(p->content, content + "\r\n");
    std::string why;
    const std::optional<CheckedRecord> checked = checkRecord(p->content, why);
    ASSERT_TRUE(checked) << why;
    EXPECT_EQ(checked->bytes, content) << "the form's line end is not part of the record";
}

TEST(FormPart, RefusesWhatIsNotAForm)
{
    // In turn: another content type, a form type without a boundary, headers that never reach
    // their blank line, and content without a closing delimiter.
    EXPECT_FALSE(parseFormPart("application/octet-stream", "--aabbcc\r\n\r\nx--aabbcc--"));
    EXPECT_FALSE(parseFormPart("multipart/form-data", "--aabbcc\r\n\r\nx--aabbcc--"));
    EXPECT_FALSE(parseFormPart("multipart/form-data, boundary=aabbcc", "--aabbcc\r\nno end of headers"));
    EXPECT_FALSE(parseFormPart("multipart/form-data, boundary=aabbcc",
                               "--aabbcc\r\nContent-Disposition: form-data; name=\"data\"\r\n\r\nno closing"));
}

// The label becomes the test's name and the bytes go to checkRecord as they are.
struct BadRecord {
    const char* what;
    std::string bytes;
};

class RefusedRecord : public testing::TestWithParam<BadRecord> {};

// A refusal must also fill in the reason.
TEST_P(RefusedRecord, IsNotStored)
{
    std::string why;
    EXPECT_FALSE(checkRecord(GetParam().bytes, why));
    EXPECT_FALSE(why.empty());
}

// The cases that cut, extend or double a gzip stream start from this one, so the record inside is
// whole and just the wrapping is wrong.
const std::string good = record(0, 1, 10);

// Most cases spoil a single property of a small record. For example, {"ann", 50, 49} announces 50
// words but writes 49, and the trailing 104, 2 announces two participants where one follows. The
// cut case loses six of the eight bytes in the gzip trailer, so the compressed data is complete
// but its checksum and length are not. Two members in a row are valid gzip, yet they are refused
// as an upload.
INSTANTIATE_TEST_SUITE_P(
    Upload, RefusedRecord,
    testing::Values(
        BadRecord{"empty", ""}, BadRecord{"not gzip", rawRecord(0, 1, 10, {{"ann", 5}})},
        BadRecord{"text", "hello, this is not a record at all"},
        BadRecord{"other version", gzip(rawRecord(0, 1, 10, {{"ann", 5}}, 103))},
        BadRecord{"mode 5", gzip(rawRecord(5, 1, 10, {{"ann", 5}}))},
        BadRecord{"stage 6", gzip(rawRecord(0, 6, 10, {{"ann", 5}}))},
        BadRecord{"no participant", gzip(rawRecord(0, 1, 10, {}))},
        BadRecord{"five participants", gzip(rawRecord(0, 1, 10, {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}}))},
        BadRecord{"announces a participant it lacks", gzip(rawRecord(0, 1, 10, {{"ann", 5}}, 104, 2))},
        BadRecord{"words missing", gzip(rawRecord(0, 1, 10, {{"ann", 50, 49}}))},
        BadRecord{"bytes after the record", gzip(rawRecord(0, 1, 10, {{"ann", 5}}) + "x")},
        BadRecord{"negative word count", gzip(rawRecord(0, 1, 10, {{"ann", -1, 0}}))},
        BadRecord{"name of 32 bytes", gzip(rawRecord(0, 1, 10, {{std::string(32, 'n'), 1}}))},
        BadRecord{"empty name", gzip(rawRecord(0, 1, 10, {{"", 1}}))},
        BadRecord{"comma in the name", gzip(rawRecord(0, 1, 10, {{"a,b", 1}}))},
        BadRecord{"line feed in the name", gzip(rawRecord(0, 1, 10, {{"a\nb", 1}}))},
        BadRecord{"quote in the name", gzip(rawRecord(0, 1, 10, {{"x' OR '1'='1", 1}}))},
        BadRecord{"cut gzip", good.substr(0, good.size() - 6)},
        BadRecord{"garbage after the gzip", good + "garbage"},
        BadRecord{"two gzip members", good + good}),
    [](const testing::TestParamInfo<BadRecord>& info) {
        std::string n;
        // GoogleTest takes letters, digits and underscores in a parameter name, so "mode 5"
        // becomes mode_5. Labels must stay distinct after this replacement. The cast matters
        // because isalnum is undefined for negative char values.
        for (const char c : std::string(info.param.what))
            n.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
        return n;
    });

TEST(CheckedRecord, KeepsWhatTheGameWrote)
{
    // The two word counts differ, so a reader that mixed up the participants would show in the
    // stream size.
    const std::string bytes = gzip(rawRecord(3, 4, 98765, {{"alice b", 300}, {"bob", 302}}));
    std::string why;
    const std::optional<CheckedRecord> r = checkRecord(bytes, why);
    ASSERT_TRUE(r) << why;
    // The bytes kept are the compressed upload itself, not a newly packed copy.
    EXPECT_EQ(r->bytes, bytes);
    EXPECT_EQ(r->record.header.mode, 3);
    EXPECT_EQ(r->record.header.stage, 4);
    EXPECT_EQ(r->record.header.score, 98765);
    ASSERT_EQ(r->record.participants.size(), 2u);
    EXPECT_EQ(r->record.participants[0].name, "alice b");
    // Size counts words, not bytes: 300 words take 600 bytes in the raw record.
    EXPECT_EQ(r->record.participants[0].stream->size(), 300u);
}

} // namespace
} // namespace trenzel::web
