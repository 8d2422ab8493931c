// The host list: one entry per address, renewed by registering again, gone after its lifetime
// or when its host removes it.
#include <gtest/gtest.h>

#include "web/ServerList.h"

namespace trenzel::web {
namespace {

using namespace std::chrono_literals;

TEST(ServerList, EntriesLiveTheirLifetimeFromTheLastRegistration)
{
    ServerList list(300s);
    const ServerList::Clock::time_point t0{};
    ASSERT_TRUE(list.add("10.0.0.2", 10040, "bo", t0));
    ASSERT_TRUE(list.add("10.0.0.1", 10041, "alice b", t0 + 100s));
    EXPECT_EQ(list.list(t0 + 299s), "'10.0.0.1', 10041, 'alice b'\n'10.0.0.2', 10040, 'bo'\n");
    EXPECT_EQ(list.list(t0 + 300s), "'10.0.0.1', 10041, 'alice b'\n");
    // Registering again replaces the entry of that address and starts its life anew.
    ASSERT_TRUE(list.add("10.0.0.1", 12000, "alice", t0 + 350s));
    EXPECT_EQ(list.list(t0 + 649s), "'10.0.0.1', 12000, 'alice'\n");
    EXPECT_EQ(list.list(t0 + 650s), "");
}

TEST(ServerList, RemoveTakesOnlyThatAddress)
{
    ServerList list(300s);
    const ServerList::Clock::time_point t0{};
    list.add("10.0.0.1", 1, "a", t0);
    list.add("10.0.0.2", 2, "b", t0);
    list.remove("10.0.0.3");
    list.remove("10.0.0.1");
    EXPECT_EQ(list.list(t0), "'10.0.0.2', 2, 'b'\n");
}

TEST(ServerList, RefusesWhatItCannotList)
{
    ServerList list(300s);
    const ServerList::Clock::time_point t0{};
    EXPECT_FALSE(list.add("10.0.0.1", 0, "a", t0));
    EXPECT_FALSE(list.add("10.0.0.1", 65536, "a", t0));
    EXPECT_FALSE(list.add("10.0.0.1", 1, "it's", t0));
    EXPECT_FALSE(list.add("10.0.0.1", 1, "", t0));
    EXPECT_FALSE(list.add("10.0.0.1", 1, "a\nb", t0));
    EXPECT_EQ(list.list(t0), "");
}

TEST(ServerList, LongNamesAreCutBetweenCharacters)
{
    EXPECT_EQ(cutName(std::string(40, 'x')), std::string(31, 'x'));
    // Twelve three-byte characters: 36 bytes, cut to ten whole ones.
    std::string kana;
    for (int i = 0; i < 12; ++i)
        kana += "ア";
    EXPECT_EQ(cutName(kana).size(), 30u);
    EXPECT_EQ(cutName(kana), kana.substr(0, 30));
}

} // namespace
} // namespace trenzel::web
