// The ranking half of the record dialog against a scripted server: the filter and when it
// asks, what the list shows for each answer, an answer overtaken by a newer request, the
// upload with the server's answer, and the download that plays "record/ranking.tmp".
#include "sgui/tests/Widgets.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <sys/stat.h>
#include <zlib.h>

#include "config/Config.h"
#include "input/tests/RecordingScreens.h"
#include "online/RecordDialog.h"
#include "input/RecordItem.h"
#include "input/ScreenControl.h"
#include "online/RecordRanking.h"
#include "online/tests/ScriptedServer.h"
#include "sgui/Button.h"
#include "sgui/Label.h"
#include "sgui/List.h"
#include "sgui/MessageDialog.h"
#include "sgui/ToggleButton.h"
#include "sgui/ToolTip.h"
#include "vesk/tests/TempDir.h"
#include "input/GameSettings.h"
#include "world/Services.h"

namespace trenzel {
namespace {

using namespace sguitest;
using onlinetest::Reply;
using onlinetest::ScriptedServer;

// The middle of the window in screen coordinates, where the simulated mouse has to hit.
sgui::Point centre(const sgui::Window* w)
{
    const sgui::Rect r = w->getScreenRect();
    return sgui::Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Builds a list answer in the service's line form: option, score, name, average fps, time in
// frames, file name. Scores fall by one a line and file names start at a hundred times the stage,
// so lines(6, 2) runs from score 1000 and 200.dat to score 995 and 205.dat.
std::string lines(int count, int stage)
{
    std::string body;
    for (int i = 0; i < count; ++i)
        body += "1, " + std::to_string(1000 - i) + ", s" + std::to_string(stage) + " p" + std::to_string(i) +
                ", 60, 7322, " + std::to_string(stage * 100 + i) + ".dat\n";
    return body;
}

// The answer by stage; every stage answers six lines and one broken line unless told otherwise.
class RecordRankingTest : public WidgetTest {
protected:
    // The handler reads this fixture's members, so those it uses are declared before server_. The
    // web server's address is set before the dialog opens, and the local record is written before
    // that so that it is listed.
    RecordRankingTest()
        : cwd_(dir_.path()), server_([this](const std::string& path, const std::string& request) {
              return answer(path, request);
          })
    {
        ::mkdir("record", 0755);
        vesk::test::writeFile("record/100.dat", localRecord());
        config_.setWebServer(server_.host());
        Services::setConfig(&config_);
        dialog_ = openRecordDialog(&root);
        settle();
    }
    ~RecordRankingTest() override
    {
        // Must come first: a handler still holding back the stage 1 answer loops until this is set
        // and has no other way out.
        release_ = true;
        if (RecordDialog::getOpen())
            RecordDialog::getOpen()->close();
        settle();
        // config_ is about to be destroyed, so the global pointer to it is cleared.
        Services::setConfig(nullptr);
    }

    // The gzip bytes of a small valid record, made through a temporary file in "record", which
    // must therefore exist. The same input compresses to the same bytes, so the upload test can
    // call this again to learn what the server should have received.
    static std::string localRecord()
    {
        std::string raw;
        for (std::int32_t v : {104, 2, 3, 1, 4567, 3, 60, 1, 3})
            for (int i = 0; i < 4; ++i)
                raw.push_back(static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i)));
        raw += "ann";
        // The length is given because the text contains zero bytes and would otherwise end early.
        // It holds a frame count of 2, then two frames of two bytes each.
        raw += std::string("\x02\0\0\0\x11\0\x22\0", 8);
        const std::string path = "record/tmp.gz";
        gzFile f = gzopen(path.c_str(), "wb");
        gzwrite(f, raw.data(), static_cast<unsigned>(raw.size()));
        gzclose(f);
        std::string bytes = vesk::test::readFile(path);
        std::remove(path.c_str());
        return bytes;
    }

    Reply answer(const std::string& path, const std::string& request)
    {
        // Checked before the stages, because a download's path also contains "stage=" and would
        // otherwise be answered with a list.
        if (path.rfind("/trenzel/r/record/?cmd=get", 0) == 0)
            return getReply_;
        // An exact match: the upload goes to the bare path, while lists and downloads carry a
        // query.
        if (path == "/trenzel/r/record/") {
            uploads_.push_back(request);
            return uploadReply_;
        }
        if (path.find("stage=1") != std::string::npos) {
            // Held back until the test lets it go.
            while (!release_)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return {200, lines(3, 1)};
        }
        if (path.find("stage=0") != std::string::npos)
            return {200, ""};
        if (path.find("stage=4") != std::string::npos)
            return {404, ""};
        // A success whose lines do not parse as ranking entries; the second has the form of the
        // host list instead.
        if (path.find("stage=5") != std::string::npos)
            return {200, "garbage\n'10.0.0.1', 10040, 'alice'\n"};
        // The last line stops after three of its six fields, so it has to be skipped without
        // losing the six before it.
        return {200, lines(6, 2) + "1, 800, broken\n"};
    }

    void clickOn(const sgui::Window* w)
    {
        click(centre(w));
        now += 1000;
    }
    // Updates the dialog until its list request has finished (a guard ends a hung test).
    void awaitList()
    {
        // The outcome is picked up in update(), so waiting without calling it would not end. With
        // 1 ms a turn, the guard gives up after at least ten seconds.
        for (int i = 0; i < 10000 && dialog_->getRanking().isPending(); ++i) {
            dialog_->update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failure here leaves this helper but not the test that called it, so later checks may
        // fail as well.
        ASSERT_FALSE(dialog_->getRanking().isPending());
        settle();
    }
    std::vector<std::wstring> shown() const
    {
        std::vector<std::wstring> out;
        sgui::List* list = dialog_->getRankingList();
        for (std::size_t i = 0; i < list->getItemCount(); ++i)
            out.push_back(list->getItem(i)->getText());
        return out;
    }
    // In the order of the dialog's children. The tests leave earlier messages open, so the counts
    // add up and the newest is at the end.
    std::vector<sgui::MessageDialog*> messages() const
    {
        std::vector<sgui::MessageDialog*> out;
        for (sgui::Window* w : dialog_->getChildren())
            if (auto* m = dynamic_cast<sgui::MessageDialog*>(w))
                out.push_back(m);
        return out;
    }
    RecordItem* rankingItem(std::size_t i) const
    {
        // Null when the row is not a record.
        return dynamic_cast<RecordItem*>(dialog_->getRankingList()->getItem(i));
    }
    // The mode goes first: on a fresh dialog it asks nothing by itself, so the stage click sends
    // the one request.
    void choose(int mode, int stage)
    {
        clickOn(dialog_->getModeButton(mode));
        clickOn(dialog_->getStageButton(stage));
    }

    vesk::test::TempDir dir_;
    vesk::test::ScopedCwd cwd_;
    // Atomic because the test sets it while a handler may be polling it on another thread.
    std::atomic<bool> release_{false};
    Reply getReply_{200, "downloaded record bytes\r\n\x00\xff"};
    Reply uploadReply_{200, "accepted: heavy stage 3, rank 2 of 9"};
    std::vector<std::string> uploads_;
    // Declared after the replies, the flag and the uploads, so it is destroyed before them and its
    // handler does not outlive what it uses.
    ScriptedServer server_;
    Config config_{"config"};
    test::RecordingScreens screens_;
    RecordDialog* dialog_ = nullptr;
};

TEST_F(RecordRankingTest, AModeAloneAsksNothingAndTheStageThenAsksAtOnce)
{
    clickOn(dialog_->getModeButton(2));
    EXPECT_EQ(dialog_->getModeButton(2)->getState(), 1);
    EXPECT_FALSE(dialog_->getRanking().isPending());
    EXPECT_EQ(shown(), std::vector<std::wstring>{L"modeとstageを選択"});

    clickOn(dialog_->getModeButton(3));
    EXPECT_EQ(dialog_->getModeButton(2)->getState(), 0) << "the other mode is released";
    EXPECT_EQ(dialog_->getModeButton(3)->getState(), 1);
    clickOn(dialog_->getModeButton(3));
    EXPECT_EQ(dialog_->getModeButton(3)->getState(), 1) << "the chosen mode stays chosen";
    EXPECT_FALSE(dialog_->getRanking().isPending());
    // Checks at the server that three mode clicks sent nothing, which the pending flag alone would
    // not prove.
    EXPECT_TRUE(server_.paths().empty());

    clickOn(dialog_->getStageButton(2));
    EXPECT_TRUE(dialog_->getRanking().isPending());
    EXPECT_EQ(shown(), std::vector<std::wstring>{L"connecting..."});
    awaitList();
    EXPECT_EQ(server_.paths(), std::vector<std::string>{"/trenzel/r/record/?cmd=list&version=104&mode=3&stage=2"});
    // Six good lines and a broken seventh: six items, with the request's mode and stage.
    ASSERT_EQ(shown().size(), 6u);
    // The line form carries neither mode nor stage; "excess" and 2 come from the request for mode
    // 3 and stage 2.
    EXPECT_EQ(shown()[0], L"s2 p0 excess 2 1000");
    RecordItem* first = rankingItem(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getFileName(), "200.dat");
    EXPECT_EQ(first->getToolTip()->getText(), L"name: s2 p0\nmode: excess\nstage: 2\nscore: 1000\ntime: 2m02s\navg fps:60");
}

TEST_F(RecordRankingTest, AnAnswerWithoutEntriesShowsNoData)
{
    // Stage 0 answers an empty body and stage 5 lines that do not parse. Both are successes with
    // nothing to show, so neither may raise a message.
    for (int stage : {0, 5}) {
        choose(0, stage);
        awaitList();
        EXPECT_EQ(shown(), std::vector<std::wstring>{L"no data"}) << stage;
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(RecordRankingTest, AFailedListShowsTheReturnCodeAndKeepsConnecting)
{
    choose(1, 4);
    awaitList();
    // A failure must not look like an empty ranking, so "no data" would be wrong here.
    EXPECT_EQ(shown(), std::vector<std::wstring>{L"connecting..."});
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0]->getText(), L"network error");
    EXPECT_EQ(messages()[0]->getMessageLabel()->getText(), L"return code: 404");
    EXPECT_EQ(messages()[0]->getPosition(), sgui::Point(120, 90));
    EXPECT_EQ(messages()[0]->getSize(), sgui::Point(300, 200));

    // Nobody listening: no status was read.
    config_.setWebServer("127.0.0.1:1");
    // The address changed while the dialog was open, so this also shows that it is read anew for
    // each request.
    clickOn(dialog_->getStageButton(2));
    awaitList();
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1]->getMessageLabel()->getText(), L"return code: 0");
}

TEST_F(RecordRankingTest, AnAnswerOvertakenByANewerRequestIsNeverShown)
{
    choose(1, 1); // held back by the server
    ASSERT_TRUE(dialog_->getRanking().isPending());
    clickOn(dialog_->getStageButton(2));
    awaitList();
    // The wait ended although the stage 1 handler is still blocked, so pending means the newest
    // request and not the replaced one.
    ASSERT_EQ(shown().size(), 6u);
    EXPECT_EQ(shown()[0], L"s2 p0 normal 2 1000");

    // The old answer arrives now; however often the dialog looks, it keeps the new one.
    release_ = true;
    // Waits until the server has finished both answers; looking earlier could pass just because
    // the old one had not been sent yet.
    while (server_.finished() < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Gives a late answer many chances to be picked up. It would be easy to see: stage 1 has three
    // lines named "s1", not six named "s2".
    for (int i = 0; i < 50; ++i) {
        dialog_->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(shown().size(), 6u);
    EXPECT_EQ(shown()[0], L"s2 p0 normal 2 1000");
    EXPECT_TRUE(messages().empty());
}

TEST_F(RecordRankingTest, UploadSendsTheSelectedRecordAndShowsTheAnswer)
{
    clickOn(dialog_->getUploadButton());
    EXPECT_TRUE(uploads_.empty()) << "nothing selected";

    clickOn(dialog_->getLocalList()->getItem(0));
    clickOn(dialog_->getUploadButton());
    // No wait is needed: the upload and its answer are complete when the click returns.
    ASSERT_EQ(uploads_.size(), 1u);
    // A reference into the vector, valid until the next upload is added, so the checks on it come
    // before the next click.
    const std::string& sent = uploads_[0];
    EXPECT_NE(sent.find("name=\"data\"; filename=\"100.dat\""), std::string::npos);
    // Searching for the file and the closing boundary as one string also catches bytes lost or
    // added at the file's end.
    EXPECT_NE(sent.find(localRecord() + "--aabbcc--"), std::string::npos) << "the file's bytes exactly";
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0]->getText(), L"upload");
    EXPECT_EQ(messages()[0]->getMessageLabel()->getText(), L"accepted: heavy stage 3, rank 2 of 9");
    EXPECT_EQ(messages()[0]->getPosition(), sgui::Point(50, 50));
    EXPECT_EQ(messages()[0]->getSize(), sgui::Point(320, 200));

    // A refusal says why, in the same dialog; an error without a text shows nothing.
    uploadReply_ = {400, "rejected: its replay scores 4563, not 4647\n"};
    clickOn(dialog_->getUploadButton());
    EXPECT_EQ(uploads_.size(), 2u);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1]->getText(), L"upload");
    EXPECT_EQ(messages()[1]->getMessageLabel()->getText(), L"rejected: its replay scores 4563, not 4647\n");
    // With no text there is nothing to tell the player, so the request is sent but the count of
    // messages stays at two.
    uploadReply_ = {500, ""};
    clickOn(dialog_->getUploadButton());
    EXPECT_EQ(uploads_.size(), 3u);
    EXPECT_EQ(messages().size(), 2u);
}

// Items are named by stage and position, so row 3 of stage 2 must ask for 203.dat and row 1 for
// 201.dat. The click returns after the download, so the file and the start can be checked at once.
TEST_F(RecordRankingTest, PlayDownloadsTheSelectedEntryAndStartsIt)
{
    choose(1, 2);
    awaitList();
    clickOn(dialog_->getRankingPlayButton());
    EXPECT_TRUE(screens_.started.empty()) << "nothing selected";

    clickOn(rankingItem(3));
    clickOn(dialog_->getRankingPlayButton());
    EXPECT_EQ(server_.paths().back(), "/trenzel/r/record/?cmd=get&version=104&mode=1&stage=2&file=203.dat");
    EXPECT_EQ(vesk::test::readFile("record/ranking.tmp"), getReply_.body) << "byte for byte";
    // What is started is the local copy, not the name the entry has on the server.
    EXPECT_EQ(screens_.startedPaths(), std::vector<std::string>{"record/ranking.tmp"});

    // Activating an entry plays it too.
    press(centre(rankingItem(1)));
    now += 100;
    press(centre(rankingItem(1)));
    EXPECT_EQ(server_.paths().back(), "/trenzel/r/record/?cmd=get&version=104&mode=1&stage=2&file=201.dat");
    // Both downloads use the same temporary file, so the starts are counted instead of comparing
    // paths.
    EXPECT_EQ(screens_.started.size(), 2u);
}

TEST_F(RecordRankingTest, AFailedDownloadStartsNothing)
{
    choose(1, 2);
    awaitList();
    // Set after the list has arrived, so that only the download fails.
    getReply_ = {404, "not found"};
    clickOn(rankingItem(0));
    clickOn(dialog_->getRankingPlayButton());
    EXPECT_TRUE(screens_.started.empty());
    // The error's text "not found" must not be saved as if it were a record.
    EXPECT_FALSE(vesk::test::readFile("record/ranking.tmp").size());
    // Unlike a failed list, a failed download raises no message.
    EXPECT_TRUE(messages().empty());
}

} // namespace
} // namespace trenzel
