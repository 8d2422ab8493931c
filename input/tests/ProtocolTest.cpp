/*
 * Pins down the text protocol at three levels: one line to and from a message, a block of lines
 * under its version header, and blocks cut out of a stream of bytes. The line tests compare exact
 * text, as peers have to agree on it to the byte, and cover how far a damaged line is still
 * accepted. The reader tests feed bytes in pieces and take lines or blocks between the feeds,
 * checking also what stays pending and when the reader gives up.
 */
#include "input/BlockReader.h"
#include "input/ChatLog.h"
#include "input/Protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace trenzel;

// Compares all five values whatever the kind, so a value that the line does not carry must come
// out of parsing as the make function left it.
bool sameMessage(const InputMessage& a, const InputMessage& b)
{
    return a.kind == b.kind && a.values == b.values && a.text == b.text;
}

// ---- lines ---------------------------------------------------------------------------------

struct LineCase {
    InputMessage message;
    // Without the newline, which belongs to the block.
    const char* line;
};

// Numbers are decimal, and an input word is unsigned, so 0xFFFF is written 65535. The hash of a
// state is the exception: 16 lower-case hex digits, padded with zeros.
const LineCase everyKind[] = {
    {InputMessage::makeQuery("version"), "query: 'version'"},
    {InputMessage::makeResponse("109"), "response: '109'"},
    {InputMessage::makeEntry("nullpo"), "entry: 'nullpo'"},
    {InputMessage::makeAccept(0), "accept: 0"},
    {InputMessage::makeReject("too many players (max: 4players)"),
     "reject: 'too many players (max: 4players)'"},
    {InputMessage::makeClose(2), "close: 2"},
    {InputMessage::makeStart(0, 4, 5, -123456, 7), "start: 0 4 5 -123456 7"},
    {InputMessage::makeEnd(1), "end: 1"},
    {InputMessage::makePause(3), "pause: 3"},
    {InputMessage::makeResume(3), "resume: 3"},
    {InputMessage::makeClientStatus(1, 12, "alice bob"), "clientstatus: 1 12 'alice bob'"},
    {InputMessage::makeInput(0, 17), "input: 0 17"},
    {InputMessage::makeInput(3, 0xFFFF), "input: 3 65535"},
    {InputMessage::makeText(2, "hello, world: 1 2"), "text: 2 'hello, world: 1 2'"},
    {InputMessage::makeState(2, 600, 0x0123456789abcdefull), "state: 2 600 0123456789abcdef"},
    {InputMessage::makeState(0, 36000, 0xfedcba9876543210ull), "state: 0 36000 fedcba9876543210"},
    {InputMessage::makeState(3, 60, 0), "state: 3 60 0000000000000000"},
};

class EveryKind : public ::testing::TestWithParam<LineCase> {};

// Checks both directions against the same literal, so an error made alike in writing and reading
// cannot hide.
TEST_P(EveryKind, FormatsAndParsesBack)
{
    const LineCase& c = GetParam();
    EXPECT_EQ(formatLine(c.message), c.line);
    InputMessage parsed;
    ASSERT_TRUE(parseLine(c.line, parsed)) << c.line;
    EXPECT_TRUE(sameMessage(parsed, c.message)) << c.line;
}

INSTANTIATE_TEST_SUITE_P(Lines, EveryKind, ::testing::ValuesIn(everyKind));

// Over-long texts are cut, not refused: 63 bytes for text and entry, 31 for clientstatus. The
// first quote inside a text ends it, and a missing closing quote is accepted.
TEST(ProtocolLine, TextsEndAtTheirLimitAndAtTheFirstQuote)
{
    struct Case {
        std::string line;
        std::int32_t kind;
        std::string text;
    };
    // Both strings are longer than the limit they are used against, 63 and 31.
    const std::string a100(100, 'a');
    const std::string n40(40, 'n');
    // The case with a zero byte gives its length, 19, because a string made from the bare literal
    // would stop at that byte.
    const Case cases[] = {
        {"text: 1 '" + a100 + "'", InputMessage::Text, std::string(63, 'a')},
        {"entry: '" + a100 + "'", InputMessage::Entry, std::string(63, 'a')},
        {"clientstatus: 0 5 '" + n40 + "'", InputMessage::ClientStatus, std::string(31, 'n')},
        {"entry: 'o'neil'", InputMessage::Entry, "o"},
        {"clientstatus: 0 5 'it's'", InputMessage::ClientStatus, "it"},
        {"text: 0 'no closing quote", InputMessage::Text, "no closing quote"},
        // A text that does not convert leaves the message with an empty text.
        {"text: 0 ''", InputMessage::Text, ""},
        {std::string("text: 0 'zero\0byte'", 19), InputMessage::Text, "zero"},
    };
    for (const Case& c : cases) {
        InputMessage m;
        // Each of these lines still counts as a message, however its text was shortened.
        ASSERT_TRUE(parseLine(c.line, m)) << c.line;
        EXPECT_EQ(m.kind, c.kind) << c.line;
        EXPECT_EQ(m.text, c.text) << c.line;
    }
}

// A line is read field by field: blanks between fields may be missing or many, what follows the
// last field is ignored, and reading stops at the first field that does not convert.
TEST(ProtocolLine, FieldsFollowScanfRules)
{
    struct Case {
        const char* line;
        std::int32_t kind;
        std::array<std::int32_t, 5> values;
    };
    // The lowest int32 is written as -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus is applied.
    const Case cases[] = {
        // Fields that do not convert are 0; the kind needs only the first.
        {"start: 1 2", InputMessage::Start, {1, 2, 0, 0, 0}},
        {"input: 2 x", InputMessage::Input, {2, 0, 0, 0, 0}},
        {"input:3    \t 9 trailing", InputMessage::Input, {3, 9, 0, 0, 0}},
        {"pause: +4", InputMessage::Pause, {4, 0, 0, 0, 0}},
        {"close: -1", InputMessage::Close, {-1, 0, 0, 0, 0}},
        // Out-of-range numbers stop at the int32 limits on every machine.
        {"start: 0 1 0 99999999999 -99999999999", InputMessage::Start,
         {0, 1, 0, 2147483647, -2147483647 - 1}},
        {"end: 2147483648", InputMessage::End, {2147483647, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        InputMessage m;
        ASSERT_TRUE(parseLine(c.line, m)) << c.line;
        EXPECT_EQ(m.kind, c.kind) << c.line;
        EXPECT_EQ(m.values, c.values) << c.line;
    }
    InputMessage m;
    ASSERT_TRUE(parseLine("input: 1 70000", m));
    // 70000 - 65536 = 4464.
    EXPECT_EQ(formatLine(m), "input: 1 4464"); // the word is 16 bits, also when relayed
}

// A line is refused when its first field does not convert. That is why "query: ''" is no message
// while "text: 0 ''" is one: the latter has its index before the empty text.
TEST(ProtocolLine, MalformedLinesAreNoMessage)
{
    const char* lines[] = {
        "", " input: 0 1", "Input: 0 1", "input", "input:", "input: x 1", "input: - 1",
        "text: '", "query: ''", "entry: nullpo", "reject:", "clientstatus: a 1 'x'",
        "trenzel 109", "\r", "start:-", "accept: ",
    };
    for (const char* line : lines) {
        InputMessage m;
        // A kind that parseLine would not set; finding it unchanged shows that a refused line
        // leaves the caller's message alone.
        m.kind = 99;
        EXPECT_FALSE(parseLine(line, m)) << '"' << line << '"';
        EXPECT_EQ(m.kind, 99) << "changed by " << line;
    }
}

// The state line is tried after the thirteen original forms: that none of them reads it is what
// lets a peer that knows only those ignore it and play on.
TEST(ProtocolLine, NoOriginalFormReadsAStateLine)
{
    // The extremes of the hash, its top bit and all bits set, together with a negative index and
    // frame, which have to survive the round trip too.
    for (const InputMessage& m : {InputMessage::makeState(1, 120, 0x8000000000000001ull),
                                  InputMessage::makeState(-5, -60, ~0ull)}) {
        InputMessage parsed;
        ASSERT_TRUE(parseLine(formatLine(m), parsed)) << formatLine(m);
        EXPECT_EQ(parsed.kind, InputMessage::State) << formatLine(m);
        EXPECT_EQ(parsed.stateFrame(), m.stateFrame());
        EXPECT_EQ(parsed.stateHash(), m.stateHash());
    }
    InputMessage m;
    ASSERT_TRUE(parseLine("state: 1 60 ABCdef", m)); // fewer digits and either case: the same number
    EXPECT_EQ(m.stateHash(), 0xabcdefull);
}

// A state line without the whole of its hash would compare as another hash: it is no message.
TEST(ProtocolLine, AStateLineNeedsEveryField)
{
    // The line with 17 hex digits is refused as well: cutting it to 16 would yield a different
    // hash.
    for (const char* line : {"state: 1 600", "state: 1 600 ", "state: 1 600 xyz", "state: 1 x 0123",
                             "state: 1 600 0123456789abcdef0", "state: 1", "state:"}) {
        InputMessage m;
        m.kind = 99;
        EXPECT_FALSE(parseLine(line, m)) << '"' << line << '"';
        EXPECT_EQ(m.kind, 99) << "changed by " << line;
    }
}

TEST(ProtocolLine, AWrittenTextNeverStartsAnotherLine)
{
    InputMessage m = InputMessage::makeEntry("name");
    // Set directly on the message, with a newline and a well-formed input line behind it.
    m.text = "a\ninput: 0 1023";
    // Writing stops at the newline; otherwise the reader would take the rest as a second message.
    EXPECT_EQ(formatLine(m), "entry: 'a'");
    // A quote is written as it is; every reader cuts the text there.
    m.text = "o'neil";
    // Reading this line back gives just "o", as in the text cases above.
    EXPECT_EQ(formatLine(m), "entry: 'o'neil'");
}

TEST(ProtocolBlock, HeaderLinesAndTheEmptyLine)
{
    EXPECT_EQ(formatBlock({}), "trenzel 109\n\n");
    // The header comes first, then one line per message, and an empty line closes the block. With
    // no messages, header and empty line remain.
    EXPECT_EQ(formatBlock({InputMessage::makeInput(0, 17)}), "trenzel 109\ninput: 0 17\n\n");
    // The second argument replaces the version in the header, which lets a caller pose as another
    // version.
    EXPECT_EQ(formatBlock({InputMessage::makeEntry("nullpo")}, 108), "trenzel 108\nentry: 'nullpo'\n\n");
    int version = 0;
    EXPECT_TRUE(parseHeader("trenzel 109", version));
    EXPECT_EQ(version, 109);
    // parseHeader reads any number, even a negative one; judging the version is left to its
    // caller.
    EXPECT_TRUE(parseHeader("trenzel -3", version));
    EXPECT_EQ(version, -3);
    for (const char* bad : {"trenzel", "trenzel x", "GET / HTTP/1.1\r", "", "Trenzel 109"})
        EXPECT_FALSE(parseHeader(bad, version)) << bad;
}

// Typed quotes would end the text at the reader, so they are turned into double quotes before
// sending, and the text then comes back whole.
TEST(ChatMessage, CutTo63BytesAndQuotesBecomeDoubleQuotes)
{
    const InputMessage m = makeChatMessage(std::string(100, 'x'));
    EXPECT_EQ(m.kind, InputMessage::Text);
    // A placeholder: the server puts in the sender's index when it relays a text.
    EXPECT_EQ(m.playerIndex(), 0);
    EXPECT_EQ(m.text, std::string(63, 'x'));
    const InputMessage q = makeChatMessage("it's 'quoted'");
    EXPECT_EQ(q.text, "it\"s \"quoted\"");
    InputMessage back;
    ASSERT_TRUE(parseLine(formatLine(q), back));
    EXPECT_EQ(back.text, "it\"s \"quoted\"");
}

// ---- blocks from bytes ---------------------------------------------------------------------

std::vector<std::vector<std::string>> takeAll(BlockReader& r)
{
    std::vector<std::vector<std::string>> blocks;
    std::vector<std::string> lines;
    // Drains the reader; it stops when no complete block is left, and an unfinished one stays
    // pending for the next feed.
    while (r.takeBlock(lines))
        blocks.push_back(lines);
    return blocks;
}

// The blocks taken must not depend on how the network splits the bytes, so each possible cut is
// tried, and then single bytes.
TEST(BlockReader, ASplitBlockLosesNothingWhereverItIsCut)
{
    // Three blocks: two messages, no message, and one message after two stray empty lines.
    const std::string bytes = "trenzel 109\ninput: 0 17\ntext: 1 'hi'\n\n"
                              "trenzel 109\n\n"
                              "\n\ntrenzel 109\nclose: 2\n\n";
    // Headers are checked off by the reader and not returned, and a block without messages still
    // counts as an empty one. The stray empty lines yield nothing.
    const std::vector<std::vector<std::string>> expected = {
        {"input: 0 17", "text: 1 'hi'"}, {}, {"close: 2"}};
    // Includes both ends, where one of the two feeds has no bytes.
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        BlockReader r;
        ASSERT_TRUE(r.feed(bytes.data(), cut));
        // Taking between the feeds matters: the reader must keep its place in a block it could not
        // deliver yet.
        std::vector<std::vector<std::string>> got = takeAll(r);
        ASSERT_TRUE(r.feed(bytes.data() + cut, bytes.size() - cut));
        for (auto& b : takeAll(r))
            got.push_back(b);
        EXPECT_EQ(got, expected) << "cut at " << cut;
        // Nothing may linger after the last block, not even its closing empty line.
        EXPECT_EQ(r.pendingBytes(), 0u);
    }
    // Byte by byte, taking after every byte.
    BlockReader r;
    std::vector<std::vector<std::string>> got;
    for (char c : bytes) {
        ASSERT_TRUE(r.feed(&c, 1));
        for (auto& b : takeAll(r))
            got.push_back(b);
    }
    EXPECT_EQ(got, expected);
}

// The handshake is read line by line and the game by blocks, from the same reader, so bytes of the
// first block that arrive along with the handshake must not be lost.
TEST(BlockReader, LinesBeforeBlocksAndWhatIsLeft)
{
    BlockReader r;
    const std::string bytes = "trenzel 109\naccept: 1\n\ntrenzel 109\ninput: 1 3\n\ntrenzel 1";
    ASSERT_TRUE(r.feed(bytes.data(), bytes.size()));
    std::string line;
    ASSERT_TRUE(r.takeLine(line));
    EXPECT_EQ(line, "trenzel 109");
    ASSERT_TRUE(r.takeLine(line));
    EXPECT_EQ(line, "accept: 1");
    // The handshake's empty line is skipped by the first block read.
    std::vector<std::string> lines;
    ASSERT_TRUE(r.takeBlock(lines));
    EXPECT_EQ(lines, std::vector<std::string>{"input: 1 3"});
    EXPECT_FALSE(r.takeBlock(lines));
    // The tail has no newline yet, so it is not handed out as a line either.
    EXPECT_FALSE(r.takeLine(line));
    // The 9 bytes of "trenzel 1" wait for the rest.
    EXPECT_EQ(r.pendingBytes(), std::string("trenzel 1").size());
}

TEST(BlockReader, LimitsMakeItFail)
{
    {
        BlockReader r;
        // Exactly at the limit, which counts the line without its newline.
        const std::string longest(BlockReader::maxLineLength, 'x');
        ASSERT_TRUE(r.feed(longest.data(), longest.size()));
        EXPECT_TRUE(r.feed("\n", 1));
        EXPECT_FALSE(r.failed());
        const std::string tooLong(BlockReader::maxLineLength + 1, 'y');
        // Over several reads, still one line.
        EXPECT_TRUE(r.feed(tooLong.data(), 10));
        // The length adds up across feeds: 10 bytes and the rest make one byte too many, and it
        // fails without waiting for a newline.
        EXPECT_FALSE(r.feed(tooLong.data() + 10, tooLong.size() - 10));
        EXPECT_TRUE(r.failed());
        EXPECT_FALSE(r.feed("\n", 1)); // and it stays failed
    }
    {
        // A block that never ends: short lines up to the pending limit.
        BlockReader r;
        const std::string header = "trenzel 109\n";
        ASSERT_TRUE(r.feed(header.data(), header.size()));
        // Whole lines of 11 bytes until 60000 is reached: 5455 lines, 60005 bytes. Each line is
        // short, so the line limit cannot be what trips.
        const std::string chunk = [] {
            std::string s;
            while (s.size() < 60000)
                s += "input: 0 1\n";
            return s;
        }();
        std::vector<std::string> lines;
        bool ok = true;
        std::size_t fed = header.size();
        // The bound on fed ends the loop should the reader accept everything; the check after it
        // then reports that.
        while (ok && fed < 2 * BlockReader::maxPendingBytes) {
            ok = r.feed(chunk.data(), chunk.size());
            fed += chunk.size();
            EXPECT_FALSE(r.takeBlock(lines));
        }
        EXPECT_FALSE(ok);
        // The feed that fails must not leave more than the limit stored.
        EXPECT_LE(r.pendingBytes(), BlockReader::maxPendingBytes);
    }
    {
        // Empty lines cost nothing once a read takes them.
        BlockReader r;
        const std::string empties(100000, '\n');
        std::vector<std::string> lines;
        // Ten million empty lines in all. takeBlock finds no block but discards them, so they do
        // not add up towards the pending limit.
        for (int i = 0; i < 100; ++i) {
            ASSERT_TRUE(r.feed(empties.data(), empties.size()));
            EXPECT_FALSE(r.takeBlock(lines));
        }
        EXPECT_EQ(r.pendingBytes(), 0u);
    }
}

} // namespace
