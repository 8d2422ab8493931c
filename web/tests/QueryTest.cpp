// Request targets and the names that may enter the lists.
#include <gtest/gtest.h>

#include "web/Query.h"

namespace trenzel::web {
namespace {

TEST(Target, SplitsAndDecodes)
{
    // One target covers the decoding rules: %20 and + both become a space, and %2F becomes a slash
    // inside the value without changing the path.
    const std::optional<Target> t = parseTarget("/trenzel/r/record/?cmd=get&file=a%20b+c%2Fd&x&mode=3&mode=4");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->path, "/trenzel/r/record/");
    EXPECT_EQ(t->get("file"), "a b c/d");
    EXPECT_EQ(t->get("x"), "");
    EXPECT_EQ(t->getInt("mode", 0, 4), 3) << "the first of two values counts";
    // An absent key gives no value, which differs from the empty string that a bare x gives.
    EXPECT_FALSE(t->get("stage"));
}

TEST(Target, RefusesBrokenEscapesAndRelativeTargets)
{
    // The first three break an escape: no digit, one digit, two that are not hexadecimal. The
    // other three do not begin with a slash.
    for (const char* bad : {"/a?x=%", "/a?x=%4", "/a?x=%zz", "a/b", "", "http://host/a"})
        EXPECT_FALSE(parseTarget(bad)) << bad;
}

TEST(Target, IntegersAreWholeDecimalsInRange)
{
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Both bounds belong to the range, so 5 passes and 6 fails. The eleven-digit number exceeds a
    // 32-bit int and must yield no value instead of a wrapped one.
    for (const Case& c : {Case{"0", 0}, Case{"5", 5}, Case{"6", std::nullopt}, Case{"-1", std::nullopt},
                          Case{"", std::nullopt}, Case{"1x", std::nullopt}, Case{" 1", std::nullopt},
                          Case{"+1", std::nullopt}, Case{"99999999999", std::nullopt}, Case{"-", std::nullopt}}) {
        Target t;
        t.query["n"] = c.text;
        EXPECT_EQ(t.getInt("n", 0, 5), c.value) << '"' << c.text << '"';
    }
}

TEST(Names, AcceptOnlyWhatTheListsCanCarry)
{
    for (const char* ok : {"alice", "a b", "アリス", "x-y_z.1", "(^_^)"})
        EXPECT_TRUE(validName(ok)) << ok;
    // 32 bytes is one too many. The name with a NUL needs its explicit length of 3, or the string
    // would end after the a.
    for (const std::string& bad :
         {std::string(), std::string(32, 'a'), std::string("a'b"), std::string("a\"b"), std::string("a,b"),
          std::string("a;b"), std::string("a/b"), std::string("a\\b"), std::string(".."), std::string("a\nb"),
          std::string("a\tb"), std::string("a\x7f"), std::string("a\0b", 3), std::string("x' OR '1'='1"),
          std::string("'; DROP TABLE records; --")})
        EXPECT_FALSE(validName(bad)) << bad;
}

TEST(FileNames, ArePlainNamesWithoutPaths)
{
    for (const char* ok : {"12.dat", "1734500000.dat", "update-111.rpk", "a_b.C"})
        EXPECT_TRUE(validFileName(ok)) << ok;
    // The percent sign itself is refused, so a%2fb fails without being decoded.
    for (const std::string& bad :
         {std::string(), std::string(".hidden"), std::string(".."), std::string("../x"), std::string("a/b"),
          std::string("a..b"), std::string("a b"), std::string("a'b"), std::string("a,b"), std::string("a%2fb"),
          std::string("a\0b", 3), std::string(65, 'a'), std::string("1.dat;DROP TABLE records")})
        EXPECT_FALSE(validFileName(bad)) << bad;
}

} // namespace
} // namespace trenzel::web
