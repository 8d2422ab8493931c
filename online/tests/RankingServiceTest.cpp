// The record dialog and the real web service on loopback: a whole game recorded by the game is
// uploaded with the dialog's button, replayed by the service, appears in its mode's and stage's
// ranking, and the copy downloaded with "play" is the same file and plays the same frames as the
// original; a record of a game cut short is refused, and the dialog says why.
#include "sgui/tests/Widgets.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include <sys/stat.h>

#include "config/Config.h"
#include "input/tests/RecordingScreens.h"
#include "online/RecordDialog.h"
#include "input/RecordItem.h"
#include "input/ScreenControl.h"
#include "online/RecordRanking.h"
#include "sgui/Label.h"
#include "sgui/List.h"
#include "sgui/MessageDialog.h"
#include "sgui/ToggleButton.h"
#include "vesk/tests/RunProgram.h"
#include "vesk/tests/TempDir.h"
#include "web/HttpServer.h"
#include "input/GameSettings.h"
#include "web/tests/HonestRecord.h"
#include "world/Services.h"

namespace trenzel {
namespace {

using namespace sguitest;

sgui::Point centre(const sgui::Window* w)
{
    const sgui::Rect r = w->getScreenRect();
    return sgui::Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The service with the real verifier. A debug build's replay of a whole stage takes some
// seconds: the upload waits up to 25 s for it (the game's client waits 30).
web::UploadOptions verifying()
{
    web::UploadOptions o;
    o.verifier.program = webtest::verifierProgram();
    o.verifier.budget = std::chrono::seconds(300);
    o.answerWait = std::chrono::seconds(25);
    return o;
}

// The last line of the headless runner's replay: frame count, score and the state hash.
std::string finalLine(const std::string& record)
{
    const vesk::test::ProgramResult r =
        vesk::test::runProgram(std::string(TRENZEL_BINARY_DIR) + "/bin/trenzel_headless --every 1000000 --replay '" +
                               record + "'");
    // Cuts the output from "final frame" to the end of that line; if no line feed follows, substr
    // simply stops at the end of the output. A non-zero exit or a missing line gives "failed",
    // which two failed runs would share, so a caller must rule that value out before comparing two
    // results.
    const std::size_t at = r.out.find("final frame");
    return r.status == 0 && at != std::string::npos ? r.out.substr(at, r.out.find('\n', at) - at) : "failed";
}

class RankingServiceTest : public WidgetTest {
protected:
    RankingServiceTest()
        : cwd_(dir_.path()), store_(dir_ / "ranking.sqlite"), servers_(std::chrono::minutes(5)),
          service_(store_, servers_, web::UpdateDirectory(""), verifying())
    {
        web::HttpOptions options;
        options.port = 0;
        server_ = std::make_unique<web::HttpServer>(service_, options);
        server_->start();
        ::mkdir("record", 0755);
        // solo.dat: the first 600 steps of a game; pilot.dat: the pilot's whole stage 1.
        std::filesystem::copy_file(std::string(TRENZEL_SOURCE_DIR) + "/tools/headless/replays/solo.dat",
                                   "record/solo.dat");
        vesk::test::writeFile("record/pilot.dat", webtest::pilotRecord());
        config_.setWebServer("127.0.0.1:" + std::to_string(server_->port()));
        Services::setConfig(&config_);
        dialog_ = openRecordDialog(&root);
        settle();
    }
    ~RankingServiceTest() override
    {
        if (RecordDialog::getOpen())
            RecordDialog::getOpen()->close();
        settle();
        Services::setConfig(nullptr);
    }

    void clickOn(const sgui::Window* w)
    {
        click(centre(w));
        // Moves the test's clock on so that the next click counts as a separate one.
        now += 1000;
    }
    RecordItem* local(const std::string& fileName)
    {
        sgui::List* list = dialog_->getLocalList();
        // Rows that are not record items fail the cast and are passed over; a file without a row
        // gives null, which the test asserts against.
        for (std::size_t i = 0; i < list->getItemCount(); ++i)
            if (auto* it = dynamic_cast<RecordItem*>(list->getItem(i)); it && it->getFileName() == fileName)
                return it;
        return nullptr;
    }
    // The text of the open message dialog, which is then closed as the player would.
    std::wstring takeMessage()
    {
        for (sgui::Window* w : dialog_->getChildren())
            if (auto* m = dynamic_cast<sgui::MessageDialog*>(w); m && m->isVisible()) {
                // The text is copied before the OK click closes its dialog. With no visible
                // message the result is empty, so the "accepted: " checks fail.
                const std::wstring text = m->getMessageLabel()->getText();
                clickOn(m->getOKButton());
                return text;
            }
        return L"";
    }
    void awaitList()
    {
        // The answer is taken up by update(), so waiting alone would not end the request. The
        // 10000 rounds of at least 1 ms bound the wait to roughly ten seconds or more.
        for (int i = 0; i < 10000 && dialog_->getRanking().isPending(); ++i) {
            dialog_->update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(dialog_->getRanking().isPending());
        settle();
    }

    vesk::test::TempDir dir_;
    vesk::test::ScopedCwd cwd_;
    web::RankingStore store_;
    web::ServerList servers_;
    web::WebService service_;
    std::unique_ptr<web::HttpServer> server_;
    Config config_{"config"};
    test::RecordingScreens screens_;
    RecordDialog* dialog_ = nullptr;
};

TEST_F(RankingServiceTest, AnUploadedRecordIsRankedAndItsDownloadPlaysTheSameFrames)
{
    RecordItem* pilot = local("pilot.dat");
    RecordItem* solo = local("solo.dat");
    ASSERT_TRUE(pilot && solo);
    const RecordSummary summary = pilot->getSummary();

    clickOn(pilot);
    clickOn(dialog_->getUploadButton());
    const std::wstring answer = takeMessage();
    EXPECT_EQ(answer.rfind(L"accepted: ", 0), 0u) << std::string(answer.begin(), answer.end());
    clickOn(solo);
    clickOn(dialog_->getUploadButton());
    EXPECT_EQ(takeMessage(), L"rejected: the game does not end: the record stops at frame 600\n");
    EXPECT_EQ(store_.count(), 1);

    clickOn(dialog_->getModeButton(summary.mode));
    clickOn(dialog_->getStageButton(summary.stage));
    awaitList();
    sgui::List* ranking = dialog_->getRankingList();
    RecordItem* entry = nullptr;
    for (std::size_t i = 0; i < ranking->getItemCount(); ++i)
        if (auto* it = dynamic_cast<RecordItem*>(ranking->getItem(i)); it && it->getText() == pilot->getText())
            entry = it;
    ASSERT_TRUE(entry) << "the upload is in its mode's and stage's ranking";
    EXPECT_EQ(entry->getSummary().time, summary.time);
    EXPECT_EQ(entry->getSummary().avgFps, summary.avgFps);

    clickOn(entry);
    ASSERT_EQ(ranking->getSelectedItem(0), entry);
    clickOn(dialog_->getRankingPlayButton());
    ASSERT_EQ(screens_.startedPaths(), std::vector<std::string>{"record/ranking.tmp"});
    EXPECT_EQ(vesk::test::readFile("record/ranking.tmp"), vesk::test::readFile("record/pilot.dat"));
    const std::string original = finalLine("record/pilot.dat");
    EXPECT_NE(original, "failed");
    EXPECT_EQ(finalLine("record/ranking.tmp"), original);
}

} // namespace
} // namespace trenzel
