// A Japanese name end to end under a UTF-8 locale taken from the environment, as every program
// takes it at start: from "config" into the name field and back into the file, a peer's name
// over the loopback into the chat, a record's name into the record list. C.UTF-8 exists on
// every Debian system.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <optional>
#include <string>

#include "config/Config.h"
#include "config/ConfigDialog.h"
#include "input/ChatLog.h"
#include "input/InputServer.h"
#include "input/InputStream.h"
#include "input/RecordFile.h"
#include "input/RecordItem.h"
#include "input/tests/NetworkMachine.h"
#include "sgui/Edit.h"
#include "sgui/ToolTip.h"
#include "sgui/tests/Widgets.h"
#include "vesk/platform/Platform.h"
#include "vesk/tests/TempDir.h"

namespace trenzel {
namespace {

using vesk::test::readFile;
using vesk::test::writeFile;

// Carries Japanese names through the settings dialog, the network chat and the record list,
// comparing UTF-8 bytes on the file and network side with wide text on the widget side. The
// fixture changes process-wide state, the LC_ALL variable and the C locale, before each test body
// runs, and its destructor puts both back. Tests that need files keep them in the fixture's
// temporary directory.
class JapaneseName : public sguitest::WidgetTest {
protected:
    JapaneseName()
    {
        // Copied before setenv, which may invalidate the pointer getenv returned.
        if (const char* all = std::getenv("LC_ALL"))
            saved_ = all;
        ::setenv("LC_ALL", "C.UTF-8", 1);
        vesk::useEnvironmentLocale();
    }
    ~JapaneseName() override
    {
        if (saved_)
            ::setenv("LC_ALL", saved_->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
        // Restoring the variable does not alter the locale already in force, so that is reset
        // separately.
        std::setlocale(LC_ALL, "C");
    }

    vesk::test::TempDir dir_;

private:
    // Empty when LC_ALL was not set, which differs from set to an empty string.
    std::optional<std::string> saved_;
};

TEST_F(JapaneseName, TheLocaleIsTheEnvironmentsButNumbersKeepTheirForm)
{
    EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
    // A null second argument only queries the locale.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

TEST_F(JapaneseName, FromTheSettingsFileIntoTheNameFieldAndBack)
{
    writeFile(dir_ / "config", "scorename=日本語\n");
    Config config(dir_ / "config");
    config.load();
    ConfigDialog* dialog = new ConfigDialog(&root, config);
    settle();
    sgui::Edit* edit = dialog->getNameEdit();
    EXPECT_EQ(edit->getText(), L"日本語");
    click(sgui::Point((edit->getScreenRect().left + edit->getScreenRect().right) / 2,
                      (edit->getScreenRect().top + edit->getScreenRect().bottom) / 2));
    ASSERT_TRUE(edit->isFocused());
    // The click may put the caret anywhere; twelve steps right are more than the three characters,
    // so x lands at the end.
    for (int i = 0; i < 12; ++i)
        key(sgui::Edit::KEY_RIGHT);
    key('x', 'x');
    EXPECT_EQ(edit->getText(), L"日本語x");
    EXPECT_EQ(config.scoreName(), "日本語x");
    dialog->close();
    settle();
    config.save();
    // The newlines on both sides make this match a whole line, with nothing after the x.
    EXPECT_NE(readFile(dir_ / "config").find("\nscorename=日本語x\n"), std::string::npos);
}

TEST_F(JapaneseName, APeersNameOverTheNetworkShowsInTheChat)
{
    // Port 0 lets the system pick a free port, which waitUntilListening then returns.
    InputServer server(0, "127.0.0.1");
    server.launch();
    const int port = server.waitUntilListening(5000);
    ASSERT_GT(port, 0);
    nettest::Machine::Options host;
    host.name = "太郎";
    host.port = port;
    nettest::Machine::Options peer = host;
    peer.name = "花子";
    // The first machine must be connected before the second starts, so that it is there to see the
    // join.
    nettest::Machine first(host);
    ASSERT_TRUE(first.waitConnected()) << first.error();
    nettest::Machine second(peer);
    ASSERT_TRUE(second.waitConnected()) << second.error();
    ASSERT_TRUE(first.waitFor(20000, [&] { return first.chatHas("# 花子 join"); }));
    ChatLog log;
    log.add("# 花子 join");
    EXPECT_EQ(log.lines().front(), L"# 花子 join");
}

TEST_F(JapaneseName, ARecordsNameShowsInTheRecordList)
{
    vesk::Ref<InputStream> words(new InputStream);
    words->append(0x10);
    RecordHeader header;
    header.score = 1234;
    ASSERT_TRUE(writeRecordFile(dir_ / "1.dat", header, {{"山田", words.get()}}));
    const std::vector<RecordSummary> list = listRecords(dir_.path());
    ASSERT_EQ(list.size(), 1u);
    RecordItem item(list[0]);
    EXPECT_EQ(item.getText(), L"山田 normal all 1234");
    // Nine wide characters: six for "name: ", two for the name, one for the newline.
    EXPECT_EQ(item.getToolTip()->getText().substr(0, 9), L"name: 山田\n");
}

} // namespace
} // namespace trenzel
