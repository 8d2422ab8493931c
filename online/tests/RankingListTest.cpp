// Reading the ranking service's lines and writing its requests.
#include <gtest/gtest.h>

#include "online/RankingList.h"

namespace trenzel {
namespace {

TEST(RankingLine, NamesEndAtTheCommaAndFileNamesAtTheFirstSpace)
{
    // The blank inside "alice b" shows that only a comma ends a name, while " extra" shows that a
    // file name ends sooner.
    const std::optional<RecordSummary> s = parseRankingLine("7, 12345, alice b, 59, 7322, 12.dat extra", 3, 4);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->option, 7);
    EXPECT_EQ(s->score, 12345);
    EXPECT_EQ(s->name, "alice b");
    EXPECT_EQ(s->avgFps, 59);
    EXPECT_EQ(s->time, 7322);
    EXPECT_EQ(s->fileName, "12.dat");
    EXPECT_EQ(s->mode, 3) << "mode and stage are the request's";
    EXPECT_EQ(s->stage, 4);
}

TEST(RankingLine, NeedsAllSixFields)
{
    // The cases cover missing fields, letters where the time or the first number belongs, an empty
    // name, absent commas, a line in the server list's format, and an empty file name.
    for (const char* bad : {"", "1, 2, ann, 3, 4", "1, 2, ann, 3, x, f.dat", "x, 2, ann, 3, 4, f.dat",
                            "1, 2, , 3, 4, f.dat", "1 2 ann 3 4 f.dat", "'10.0.0.1', 10040, 'alice'",
                            "1, 2, ann, 3, 4, "})
        EXPECT_FALSE(parseRankingLine(bad, 0, 0)) << '"' << bad << '"';
}

TEST(RankingList, SixGoodLinesAndAMalformedSeventhGiveSix)
{
    std::string body;
    // Scores run from 900 down to 895, so p0 comes first both in the body and by score.
    for (int i = 0; i < 6; ++i)
        body += "1, " + std::to_string(900 - i) + ", p" + std::to_string(i) + ", 60, 100, " + std::to_string(i) +
                ".dat\n";
    // Three fields only: the bad line must be skipped without costing the six before it.
    body += "1, 800, broken\n";
    const std::vector<RecordSummary> list = parseRankingList(body, 0, 1);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list.front().name, "p0");
    EXPECT_EQ(list.back().fileName, "5.dat");
    // Without a line end after the last line, and with carriage returns.
    EXPECT_EQ(parseRankingList("1, 2, a, 3, 4, f.dat\r\n1, 2, b, 3, 4, g.dat", 0, 0).size(), 2u);
}

TEST(RankingRequests, CarryVersionModeStageAndTheEncodedFile)
{
    EXPECT_EQ(rankingListPath(2, 5), "/trenzel/r/record/?cmd=list&version=104&mode=2&stage=5");
    // Left bare, "&" and "=" would split the query and "%" would start an escape.
    EXPECT_EQ(rankingGetPath(0, 3, "a b&c=d/%.dat"),
              "/trenzel/r/record/?cmd=get&version=104&mode=0&stage=3&file=a%20b%26c%3Dd%2F%25.dat");
    // The three bytes after "~" are one UTF-8 character, and each is escaped separately.
    EXPECT_EQ(rankingGetPath(1, 0, "Az09-._~\xe3\x82\xa2"),
              "/trenzel/r/record/?cmd=get&version=104&mode=1&stage=0&file=Az09-._~%E3%82%A2");
}

} // namespace
} // namespace trenzel
