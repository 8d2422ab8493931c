// The server-list requests and answers: the encoding of the query, the lines of the list, and
// the host's registration and removal by its input server against a stand-in service.
#include "online/ServerList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/Config.h"
#include "online/tests/ServerListService.h"
#include "world/Services.h"

namespace trenzel {
namespace {

TEST(ServerList, QueryValuesArePercentEncodedByteByByte)
{
    struct Case {
        const char* text;
        const char* encoded;
    };
    for (const Case& c : {Case{"alice", "alice"}, Case{"A-z_0.9~", "A-z_0.9~"}, Case{"a b", "a%20b"},
                          Case{"x&cmd=del", "x%26cmd%3Ddel"}, Case{"100%", "100%25"}, Case{"'q'", "%27q%27"},
                          Case{"\xE3\x81\x82", "%E3%81%82"}, Case{"", ""}})
        EXPECT_EQ(percentEncode(c.text), c.encoded) << c.text;
}

TEST(ServerList, RequestsCarryThePortAndTheEncodedName)
{
    EXPECT_EQ(registerRequest(10040, "ann bo&c"), "/trenzel/r/server/?cmd=add&port=10040&name=ann%20bo%26c");
    EXPECT_EQ(unregisterRequest(), "/trenzel/r/server/?cmd=del");
}

TEST(ServerList, TheAnswerGivesOneHostPerWellFormedLine)
{
    const std::string address31(31, '1');
    const std::string name40 = "n" + std::string(39, 'x');
    const std::string body = "'192.168.0.5', 10040, 'alice'\n"
                             "'10.0.0.1',10041,'bob'\r\n"        // no blanks after the commas
                             "'" + address31 + "', 1, 'edge'\n"   // the longest address
                             "'" + address31 + "2', 2, 'long'\n"  // one byte too long: skipped
                             "'1.2.3.4', 3, '" + name40 + "'\n"  // cut to 31
                             "'1.2.3.4', x, 'noport'\n"
                             "'', 4, 'noaddress'\n"
                             "garbage\n"
                             "\n"
                             "'5.6.7.8', 5, 'last'"; // without the final line feed
    const std::vector<ServerEntry> hosts = parseServerList(body);
    struct Expected {
        std::string address;
        int port;
        std::string name;
    };
    const std::vector<Expected> expected = {{"192.168.0.5", 10040, "alice"}, {"10.0.0.1", 10041, "bob"},
                                            {address31, 1, "edge"}, {"1.2.3.4", 3, name40.substr(0, 31)},
                                            {"5.6.7.8", 5, "last"}};
    ASSERT_EQ(hosts.size(), expected.size());
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        EXPECT_EQ(hosts[i].address, expected[i].address) << i;
        EXPECT_EQ(hosts[i].port, expected[i].port) << i;
        EXPECT_EQ(hosts[i].name, expected[i].name) << i;
    }
    EXPECT_TRUE(parseServerList("no hosts\n").empty());
}

// The host's server registers itself with the "port" and "scorename" settings when it starts,
// and removes itself when it stops accepting.
TEST(ServerList, TheInputServerRegistersAndRemovesItsHost)
{
    onlinetest::ServerListService service;
    Config config("unused-config");
    config.setWebServer(service.host());
    config.setPort(12345);
    config.setScoreName("ann bo");
    Services::setConfig(&config);
    // The removal is sent only once the registration is over, so the test waits for that.
    struct Watched : WebServerList {
        void registerHost() override
        {
            WebServerList::registerHost();
            registered = true;
        }
        std::atomic<bool> registered{false};
    } list;
    setServerList(&list);
    {
        auto server = std::make_shared<InputServer>(0, "127.0.0.1");
        server->launch();
        ASSERT_GT(server->waitUntilListening(5000), 0);
        ASSERT_TRUE(service.waitForRequests(1));
        EXPECT_EQ(service.paths(), std::vector<std::string>{"/trenzel/r/server/?cmd=add&port=12345&name=ann%20bo"});
        for (int i = 0; i < 1000 && !list.registered; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The thread ends just after its body.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(service.waitForRequests(2));
    EXPECT_EQ(service.paths().back(), "/trenzel/r/server/?cmd=del");
    setServerList(nullptr);
    Services::setConfig(nullptr);
}

} // namespace
} // namespace trenzel
