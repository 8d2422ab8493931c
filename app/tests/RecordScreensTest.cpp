// Replay records in the windowed program, in this process on a virtual display: the record of a
// finished game, the title's record dialog, a replay that plays fast and returns to the title,
// and records the game start refuses. TRENZEL_TEST_DISPLAY

#include "app/App.h"
#include "app/GamePanel.h"
#include "app/Screens.h"
#include "app/TitlePanel.h"
#include "app/tests/AppFixture.h"
#include "input/CurrentInput.h"
#include "input/IInputClient.h"
#include "input/InputClientReplay.h"
#include "input/InputMessage.h"
#include "online/RecordDialog.h"
#include "input/RecordFile.h"
#include "input/RecordItem.h"
#include "sgui/Button.h"
#include "sgui/Label.h"
#include "sgui/List.h"
#include "sgui/MessageDialog.h"
#include "sgui/tests/SanitizerSuppressions.h"
#include "sgui/View.h"
#include "world/Game.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace trenzel {
namespace {

std::vector<std::string> recordFiles()
{
    std::vector<std::string> out;
    if (fs::is_directory("record"))
        for (const auto& entry : fs::directory_iterator("record"))
            out.push_back(entry.path().filename().string());
    return out;
}

// A record of one participant with `frames` neutral words.
void writeRecordFile(const std::string& path, int version, int frames)
{
    std::string bytes;
    auto i32 = [&](std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i)));
    };
    for (int v : {version, 3, 2, 1, 777, 4242, 60, 1})
        i32(v);
    i32(3);
    bytes += "ann";
    i32(frames);
    bytes.append(static_cast<std::size_t>(frames) * 2, '\0');
    gzFile f = gzopen(path.c_str(), "wb");
    gzwrite(f, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(f);
}

FastForwardControls middleHeld()
{
    FastForwardControls held;
    held.pointerMiddle = true;
    return held;
}

class RecordScreensTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        start();
    }
    void TearDown() override
    {
        AppFixture::TearDown();
        Game::setControlsReader(nullptr);
    }

    // Each update comes a frame (17 ms) after the last.
    void updateOnce() override
    {
        ticks_ += 17;
        AppFixture::updateOnce();
    }

    RecordDialog* openFromTheTitle()
    {
        auto* button = dynamic_cast<sgui::Button*>(screens().title->findChild(130));
        if (!button)
            return nullptr;
        button->click();
        update();
        return RecordDialog::getOpen();
    }
    sgui::MessageDialog* errorDialog()
    {
        for (sgui::Window* child : app_->getView()->getChildren())
            if (auto* d = dynamic_cast<sgui::MessageDialog*>(child))
                return d;
        return nullptr;
    }
};

// A live game that ends leaves "record/%d.dat"; the title's "record" button then lists it.
TEST_F(RecordScreensTest, AFinishedGameIsRecordedAndListedByTheTitlesRecordButton)
{
    ASSERT_TRUE(recordFiles().empty());
    startGame(GameSettings());
    ASSERT_GT(updateUntil([] { return screens().game != nullptr; }), 0);
    update(30);
    const int endFrame = screens().game->getGame()->getFrame();
    getInputClient()->sendMessage(InputMessage::makeEnd(0));
    ASSERT_GT(updateUntil([] { return screens().title != nullptr; }), 0);
    const std::vector<std::string> files = recordFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(fs::path(files[0]).extension(), ".dat");
    const Record record = readRecordFile("record/" + files[0]);
    ASSERT_EQ(record.participants.size(), 1u);
    // The game steps on through the 60 updates of the fade; the headless runner's live play
    // stops as many steps after the end.
    EXPECT_GT(endFrame, 0);
    EXPECT_EQ(record.participants[0].stream->size(), static_cast<std::size_t>(endFrame) + 60);

    RecordDialog* dialog = openFromTheTitle();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), screens().title);
    ASSERT_EQ(dialog->getLocalList()->getItemCount(), 1u);
    EXPECT_EQ(dynamic_cast<RecordItem&>(*dialog->getLocalList()->getItem(0)).getFileName(), files[0]);
    // Once only.
    EXPECT_EQ(openFromTheTitle(), dialog);
    int dialogs = 0;
    for (sgui::Window* child : screens().title->getChildren())
        dialogs += dynamic_cast<RecordDialog*>(child) != nullptr;
    EXPECT_EQ(dialogs, 1);
}

// Played from the dialog, a record runs with its settings at 8 steps an update while the middle
// button is held, is never recorded again, and at its end the game returns to the title.
TEST_F(RecordScreensTest, ARecordPlaysFastFromTheDialogAndEndsAtTheTitle)
{
    fs::create_directory("record");
    // Shorter than the 150 steps after which the shipless player would see the continue screen.
    writeRecordFile("record/5.dat", 104, 140);
    RecordDialog* dialog = openFromTheTitle();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getLocalList()->getItemCount(), 1u);
    dialog->getLocalList()->selectAt(0);
    dialog->getPlayButton()->click();
    Game::setControlsReader(middleHeld);
    ASSERT_GT(updateUntil([] { return screens().game != nullptr; }), 0);
    Game* game = screens().game->getGame();
    EXPECT_EQ(game->getSettings().replayPath, "record/5.dat");
    EXPECT_EQ(game->getSettings().mode, 3);
    EXPECT_EQ(game->getSettings().stage, 2);
    EXPECT_EQ(game->getSettings().seed, 4242);
    ASSERT_NE(Game::getReplayClient(), nullptr);
    const int before = game->getFrame();
    update();
    EXPECT_EQ(game->getFrame(), before + 8);
    EXPECT_EQ(game->getReplayTimeText(140), "0:00 / 0:02");

    const int took = updateUntil([] { return screens().title != nullptr; });
    ASSERT_GT(took, 0);
    // 140 frames at 8 an update, then the fade of 60 updates.
    EXPECT_LT(took, 18 + 62);
    EXPECT_EQ(recordFiles(), std::vector<std::string>{"5.dat"});
    EXPECT_EQ(getInputClient(), nullptr);
}

TEST_F(RecordScreensTest, RecordsThatCannotBePlayedShowWhyAndNoGameStarts)
{
    fs::create_directory("record");
    writeRecordFile("record/old.dat", 103, 10);
    const struct {
        const char* path;
        const wchar_t* shown;
    } cases[] = {
        {"record/missing.dat", L"リプレイデータを開けませんでした。"},
        {"record/old.dat", L"不正な形式のリプレイデータです。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        GameSettings settings;
        settings.replayPath = c.path;
        startGame(settings);
        testing::internal::CaptureStderr();
        update(62);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(screens().game, nullptr);
        EXPECT_NE(screens().title, nullptr);
        EXPECT_EQ(getInputClient(), nullptr);
        sgui::MessageDialog* dialog = errorDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getMessageLabel()->getText(), c.shown);
        dialog->close();
        update();
    }
}

} // namespace
} // namespace trenzel
