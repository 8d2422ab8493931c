/*
 * Checks that the InputMessage factories fill the kind, the five integer slots and the text, and
 * that overlong texts are cut.
 */
#include "input/InputMessage.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using trenzel::InputMessage;

TEST(InputMessage, FieldsInProtocolOrder)
{
    struct Case {
        InputMessage message;
        std::int32_t kind;
        std::array<std::int32_t, 5> values;
        std::string text;
    };
    // Arguments fill the slots from the left and the rest stay 0: makeInput(2, 0x03FF) gives {2,
    // 0x03FF, 0, 0, 0}, while makeStart uses all five.
    const Case cases[] = {
        {InputMessage::makeInput(2, 0x03FF), 12, {2, 0x03FF, 0, 0, 0}, ""},
        {InputMessage::makeStart(1, 4, 3, -77, 9), 7, {1, 4, 3, -77, 9}, ""},
        {InputMessage::makeClientStatus(3, 15, "nullpo"), 11, {3, 15, 0, 0, 0}, "nullpo"},
        {InputMessage::makeText(1, "hi"), 13, {1, 0, 0, 0, 0}, "hi"},
        {InputMessage::makeClose(2), 6, {2, 0, 0, 0, 0}, ""},
        {InputMessage::makeAccept(0), 4, {0, 0, 0, 0, 0}, ""},
        {InputMessage::makeEntry("name"), 3, {0, 0, 0, 0, 0}, "name"},
        {InputMessage::makeReject("protocol error"), 5, {0, 0, 0, 0, 0}, "protocol error"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.message.kind, c.kind);
        EXPECT_EQ(c.message.values, c.values) << "kind " << c.kind;
        EXPECT_EQ(c.message.text, c.text) << "kind " << c.kind;
    }
    // All 16 bits must survive the 32-bit slot, so the word reads back as 65535 and not as -1.
    EXPECT_EQ(InputMessage::makeInput(0, 0xFFFF).inputWord(), 0xFFFF);
}

TEST(InputMessage, TextsAreCutToTheirLimits)
{
    const std::string long100(100, 'a');
    EXPECT_EQ(InputMessage::makeText(0, long100).text, std::string(63, 'a'));
    EXPECT_EQ(InputMessage::makeQuery(long100).text.size(), 63u);
    EXPECT_EQ(InputMessage::makeClientStatus(0, 0, long100).text, std::string(31, 'a'));
    // A text of exactly 63 characters is kept whole, so the limit is inclusive; for client status
    // it is 31.
    EXPECT_EQ(InputMessage::makeText(0, std::string(63, 'b')).text, std::string(63, 'b'));
}

} // namespace
