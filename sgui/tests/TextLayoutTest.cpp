#include "sgui/TextLayout.h"

#include <gtest/gtest.h>

using namespace sgui;

namespace {

struct MetricCase {
    const wchar_t* text;
    int width;
    int height;
};

class TextMetrics : public ::testing::TestWithParam<MetricCase> {};

TEST_P(TextMetrics, WidthAndHeightAtSize12)
{
    EXPECT_EQ(GetParam().width, textWidth(GetParam().text, 12));
    EXPECT_EQ(GetParam().height, textHeight(GetParam().text, 12));
}

INSTANTIATE_TEST_SUITE_P(Cases, TextMetrics, ::testing::Values(
    MetricCase{L"", 0, 12},
    MetricCase{L"abc", 18, 12},                 // ASCII counts half the size
    MetricCase{L"\u65e5\u672c", 24, 12},        // above 127 counts the full size
    MetricCase{L"a\u00e9", 18, 12},             // 127 < code < 256 is full size as well
    MetricCase{L"ab\n\u65e5\u672c\nx", 24, 36}, // the widest line; one size per line
    MetricCase{L"abc\n", 18, 24}));

TEST(TextMetrics, HalfSizeRoundsDown)
{
    EXPECT_EQ(15, textWidth(L"abc", 11));
}

std::vector<std::wstring> linesOf(const std::wstring& text, Rect rect, int alignment = 0)
{
    return layoutText(text, rect, alignment, 12).lines;
}

TEST(TextLayout, RectOneLineHighDrawsOnlyTheFirstLine)
{
    EXPECT_EQ(std::vector<std::wstring>{L"first"}, linesOf(L"first\nsecond", Rect(200, 0, 0, 12)));
    EXPECT_EQ((std::vector<std::wstring>{L"first", L"second"}),
              linesOf(L"first\nsecond", Rect(200, 0, 0, 24)));
    // Even a rectangle lower than a line shows the first line.
    EXPECT_EQ(std::vector<std::wstring>{L"first"}, linesOf(L"first\nsecond", Rect(200, 0, 0, 5)));
}

TEST(TextLayout, LinesBreakBeforeTheCharacterThatWouldNotFit)
{
    // 6 units per ASCII character, 12 per Japanese one; the rectangle is 30 wide.
    EXPECT_EQ((std::vector<std::wstring>{L"abcde", L"fgh"}), linesOf(L"abcdefgh", Rect(30, 0, 0, 100)));
    EXPECT_EQ((std::vector<std::wstring>{L"ab\u65e5", L"\u672cx"}),
              linesOf(L"ab\u65e5\u672cx", Rect(30, 0, 0, 100)));
    // The break at '\n' swallows it and starts over.
    EXPECT_EQ((std::vector<std::wstring>{L"ab", L"", L"cd"}), linesOf(L"ab\n\ncd", Rect(30, 0, 0, 100)));
}

TEST(TextLayout, CharacterWiderThanTheRectStillProgresses)
{
    EXPECT_EQ((std::vector<std::wstring>{L"\u65e5", L"\u672c"}),
              linesOf(L"\u65e5\u672c", Rect(5, 0, 0, 100)));
}

TEST(TextLayout, EmptyRectBecomesTheTextsOwnBox)
{
    const TextLayout layout = layoutText(L"abc\ndef", Rect(7, 7, 40, 40), ALIGN_CENTER, 12);
    EXPECT_EQ(std::vector<std::wstring>{L"abc"}, layout.lines); // one line high
    EXPECT_EQ(0, layout.x);
    EXPECT_EQ(12 + (12 - 24) / 2.0f - 1, layout.y);
}

struct AlignCase {
    int alignment;
    float x;
    float y;
};

class TextAlignmentTest : public ::testing::TestWithParam<AlignCase> {};

// "ab" (12 wide, 12 high) in right 110, left 10, top 20, bottom 60.
TEST_P(TextAlignmentTest, FirstBaseline)
{
    const TextLayout layout = layoutText(L"ab", Rect(110, 10, 20, 60), GetParam().alignment, 12);
    EXPECT_EQ(GetParam().x, layout.x);
    EXPECT_EQ(GetParam().y, layout.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextAlignmentTest, ::testing::Values(
    AlignCase{ALIGN_LEFT | ALIGN_TOP, 10, 32},
    AlignCase{1, 10, 32}, // 1 is not a horizontal alignment: left
    AlignCase{ALIGN_RIGHT, 98, 32},
    AlignCase{ALIGN_HCENTER, 54, 32},
    AlignCase{ALIGN_VCENTER, 10, 32 + 14 - 1},
    AlignCase{ALIGN_BOTTOM, 10, 48},
    AlignCase{ALIGN_CENTER, 54, 45}));

} // namespace
