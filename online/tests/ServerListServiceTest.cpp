// The start dialog and the real web service on loopback, in the running application on a
// virtual display: a hosting game registers itself and is listed with its connection's address,
// a joiner's list shows it and joins it, and the game's start removes it. TRENZEL_TEST_DISPLAY

#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/GamePanel.h"
#include "app/Screens.h"
#include "app/TitlePanel.h"
#include "app/tests/AppFixture.h"
#include "online/tests/StartDialogFixture.h"
#include "input/CurrentInput.h"
#include "input/InputClientIP.h"
#include "input/InputServer.h"
#include "input/tests/NetworkMachine.h"
#include "online/ServerList.h"
#include "online/ServerListItem.h"
#include "online/StartDialog.h"
#include "sgui/Button.h"
#include "sgui/Combo.h"
#include "sgui/List.h"
#include "sgui/ToggleButton.h"
#include "sgui/tests/SanitizerSuppressions.h"
#include "vesk/HTTPRequest.h"
#include "web/HttpServer.h"

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace trenzel {
namespace {

using test::clientChoice;
using test::freePort;
using test::serverChoice;

class ServerListServiceTest : public test::StartDialogFixture {
protected:
    ServerListServiceTest()
        : StartDialogFixture(2500), store_(":memory:"), hosts_(std::chrono::minutes(5)),
          service_(store_, hosts_, web::UpdateDirectory(""))
    {
        web::HttpOptions options;
        options.port = 0;
        web_ = std::make_unique<web::HttpServer>(service_, options);
        web_->start();
        webHost_ = "127.0.0.1:" + std::to_string(web_->port());
    }

    void SetUp() override
    {
        AppFixture::SetUp();
        port_ = freePort();
        start("shader=0\nport=" + std::to_string(port_) + "\nwebserver=" + webHost_ + "\nscorename=alice b\n");
    }
    // The service's host list as any joiner reads it.
    std::string hostList()
    {
        vesk::HTTPRequest r;
        return vesk::get(webHost_, "/trenzel/r/server/", r) ? r.bodyText() : "failed";
    }

    web::RankingStore store_;
    web::ServerList hosts_;
    web::WebService service_;
    std::unique_ptr<web::HttpServer> web_;
    std::string webHost_;
};

TEST_F(ServerListServiceTest, AHostIsListedUntilItsGameStarts)
{
    StartDialog* d = open();
    ASSERT_NE(d, nullptr);
    click(d->getNetworkButton(serverChoice));
    const std::string entry = "'127.0.0.1', " + std::to_string(port_) + ", 'alice b'\n";
    ASSERT_TRUE(updateUntil([&] { return hostList() == entry; })) << hostList();

    // A joiner reads the line as the start dialog does and joins that host.
    const std::vector<ServerEntry> listed = parseServerList(hostList());
    ASSERT_EQ(listed.size(), 1u);
    nettest::Machine::Options o;
    o.name = "bob";
    o.port = listed[0].port;
    o.frames = 1000000;
    machines_.push_back(std::make_unique<nettest::Machine>(o));
    ASSERT_TRUE(machines_.back()->waitConnected()) << machines_.back()->error();
    ASSERT_TRUE(updateUntil([] { return getInputClient()->getSessionCount() == 2; }));

    click(d->getStartButton());
    ASSERT_TRUE(updateUntil([] { return screens().game != nullptr; }));
    EXPECT_TRUE(updateUntil([&] { return hostList().empty(); })) << "the started game is still listed: " << hostList();
}

TEST_F(ServerListServiceTest, AJoinersListShowsTheRegisteredHostAndConnectsToIt)
{
    // Another machine's server on the "port" setting, registered as the dialog's host does.
    InputServer host(static_cast<std::uint16_t>(port_), "127.0.0.1");
    host.launch();
    ASSERT_EQ(host.waitUntilListening(5000), port_);
    const std::string entry = "'127.0.0.1', " + std::to_string(port_) + ", 'alice b'\n";
    ASSERT_TRUE(updateUntil([&] { return hostList() == entry; })) << hostList();

    StartDialog* d = open();
    ASSERT_NE(d, nullptr);
    click(d->getNetworkButton(clientChoice));
    ASSERT_TRUE(updateUntil([&] { return !d->isListPending(); }));
    sgui::List* list = d->getServerCombo()->getList();
    ASSERT_EQ(list->getItemCount(), 1u);
    auto* item = dynamic_cast<ServerListItem*>(list->getItem(0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getName(), "alice b");
    EXPECT_EQ(item->getAddress(), "127.0.0.1");
    EXPECT_EQ(item->getPort(), port_);

    d->getServerCombo()->choose(0);
    update(2);
    click(d->getConnectListButton());
    ASSERT_TRUE(updateUntil([&] { return !d->getConnectThread(); }));
    auto ip = std::dynamic_pointer_cast<InputClientIP>(getInputClient());
    EXPECT_TRUE(ip && ip->isConnected());
    EXPECT_EQ(host.getClientCount(), 1);
}

} // namespace
} // namespace trenzel
