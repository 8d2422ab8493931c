// The record dialog over a directory "record" of good and bad files: what it lists, playing by
// button and by double-click, deleting after the confirmation, its controls and the title's
// way to open it.
#include "sgui/tests/Widgets.h"

#include <algorithm>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <zlib.h>

#include "input/tests/RecordingScreens.h"
#include "online/RecordDialog.h"
#include "input/RecordItem.h"
#include "input/ScreenControl.h"
#include "sgui/Button.h"
#include "sgui/ConfirmDialog.h"
#include "sgui/Label.h"
#include "sgui/List.h"
#include "sgui/ToggleButton.h"
#include "sgui/ToolTip.h"
#include "vesk/FileSystem.h"
#include "vesk/tests/TempDir.h"
#include "input/GameSettings.h"

namespace trenzel {
namespace {

using namespace sguitest;

// Writes a gzip record in the layout these tests use: eight header integers, the name's length and
// bytes, the frame count, then two bytes for each frame. The version defaults to 104, which the
// dialog lists; 103 gives a file that is well formed but left out.
void writeRecord(const std::string& path, const std::string& name, int mode, int stage, int score, int frames,
                 int version = 104)
{
    std::string bytes;
    // Stores the low byte first whatever the host's byte order, so 104 becomes 68 00 00 00 in hex.
    // The cast to unsigned keeps the shifts well defined for a negative value.
    auto i32 = [&](std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i)));
    };
    // The fields are told apart by position alone, so the order must stay. The 60 comes back as
    // the average fps in the tool tip.
    for (int v : {version, mode, stage, 1, score, 3, 60, 1})
        i32(v);
    i32(static_cast<std::int32_t>(name.size()));
    bytes += name;
    i32(frames);
    bytes.append(static_cast<std::size_t>(frames) * 2, '\0');
    gzFile f = gzopen(path.c_str(), "wb");
    gzwrite(f, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(f);
}

sgui::Point centre(const sgui::Window* w)
{
    const sgui::Rect r = w->getScreenRect();
    return sgui::Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Gives each test its own "record" directory with three files that must be listed and three that
// must not, and a dialog already open on it.
class RecordDialogTest : public WidgetTest {
protected:
    // The files are written before the dialog opens because it reads the directory on opening; a
    // file added afterwards would be missing from the list.
    RecordDialogTest() : cwd_(dir_.path())
    {
        ::mkdir("record", 0755);
        writeRecord("record/100.dat", "ann", 2, 3, 4567, 7322);
        writeRecord("record/200.dat", "bo", 0, 0, 12, 60);
        writeRecord("record/300.dat", "cy", 4, 5, 999999, 1);
        writeRecord("record/old.dat", "old", 1, 0, 5, 5, 103);
        vesk::test::writeFile("record/plain.dat", "not gzip at all, long enough for a header");
        // Valid gzip, but it holds the version 104 (hex 68) and nothing more. It gets past both
        // the gzip layer and the version check, and tests a header that is cut short.
        gzFile f = gzopen("record/short.dat", "wb");
        gzwrite(f, "\x68\0\0\0", 4);
        gzclose(f);
        dialog_ = openRecordDialog(&root);
        settle();
        root.events.clear();
    }
    ~RecordDialogTest() override
    {
        // Asks for the open dialog instead of using dialog_, since a test may have closed that one
        // already.
        if (RecordDialog::getOpen())
            RecordDialog::getOpen()->close();
        settle();
    }

    // The row for a file name, or null when the list has none. Look it up again after anything
    // that may rebuild the list.
    RecordItem* item(const std::string& fileName)
    {
        sgui::List* list = dialog_->getLocalList();
        for (std::size_t i = 0; i < list->getItemCount(); ++i) {
            auto* it = dynamic_cast<RecordItem*>(list->getItem(i));
            if (it && it->getFileName() == fileName)
                return it;
        }
        return nullptr;
    }
    std::vector<std::string> listed()
    {
        // Sorted, because a directory is read in no fixed order. The cast to a reference throws if
        // a row is not a record, so a stray text row fails the test.
        std::vector<std::string> out;
        sgui::List* list = dialog_->getLocalList();
        for (std::size_t i = 0; i < list->getItemCount(); ++i)
            out.push_back(dynamic_cast<RecordItem&>(*list->getItem(i)).getFileName());
        std::sort(out.begin(), out.end());
        return out;
    }
    void clickOn(const sgui::Window* w)
    {
        click(centre(w));
        // Moves the clock on so that two clicks in a row on the same row are not taken for a
        // double-click.
        now += 1000;
    }
    sgui::ConfirmDialog* confirmation()
    {
        // Null while no question is open, which is how the tests tell that it was not asked or has
        // been answered.
        return dynamic_cast<sgui::ConfirmDialog*>(dialog_->findChild(RecordDialog::confirmDeleteId));
    }

    // Declared before cwd_, which needs its path: the directory exists when cwd_ is built and
    // outlives it on destruction.
    vesk::test::TempDir dir_;
    vesk::test::ScopedCwd cwd_;
    test::RecordingScreens screens_;
    RecordDialog* dialog_ = nullptr;
};

TEST_F(RecordDialogTest, ListsTheReadableRecordsWithTheirTextsAndToolTips)
{
    EXPECT_EQ(listed(), (std::vector<std::string>{"100.dat", "200.dat", "300.dat"}));
    RecordItem* ann = item("100.dat");
    ASSERT_TRUE(ann);
    EXPECT_EQ(ann->getText(), L"ann heavy 3 4567");
    ASSERT_TRUE(ann->getToolTip());
    EXPECT_EQ(ann->getToolTip()->getParent(), ann);
    // The time comes from the frame count: 7322 frames at 60 a second are 122 whole seconds, shown
    // as 2m02s. Mode 2 shows as "heavy".
    EXPECT_EQ(ann->getToolTip()->getText(), L"name: ann\nmode: heavy\nstage: 3\nscore: 4567\ntime: 2m02s\navg fps:60");
    EXPECT_EQ(item("300.dat")->getText(), L"cy future 5 999999");
}

TEST_F(RecordDialogTest, HasTheControlsOfTheRecordScreen)
{
    EXPECT_EQ(dialog_->getText(), L"record");
    EXPECT_EQ(dialog_->getID(), 128);
    EXPECT_EQ(dialog_->getPosition(), sgui::Point(15, 15));
    EXPECT_EQ(dialog_->getSize(), sgui::Point(530, 325));
    const struct {
        int id;
        const wchar_t* caption;
    } controls[] = {
        {129, L""},       {131, L"play"},   {132, L"upload"},  {133, L"delete"},  {135, L""},
        {136, L"play"},   {137, L"light"},  {138, L"normal"},  {139, L"heavy"},   {140, L"excess"},
        {141, L"future"}, {143, L"all stage"}, {144, L"stage 1"}, {145, L"stage 2"}, {146, L"stage 3"},
        {147, L"stage 4"}, {148, L"stage 5"},
    };
    for (const auto& c : controls) {
        sgui::Window* w = dialog_->findChild(c.id);
        ASSERT_TRUE(w) << c.id;
        EXPECT_EQ(w->getText(), c.caption) << c.id;
        // From 137 on the controls are the mode and stage choices, which must be toggles to show
        // what is chosen.
        if (c.id >= 137) {
            EXPECT_TRUE(dynamic_cast<sgui::ToggleButton*>(w)) << c.id;
        }
        // Inside the dialog, below its title bar, clear of each other's left and right halves.
        const sgui::Rect r = sgui::Rect::at(w->getPosition(), w->getSize());
        EXPECT_GE(r.top, 24) << c.id;
        EXPECT_LE(r.bottom, 325) << c.id;
        EXPECT_LE(r.right, 530) << c.id;
        // 265 is half the dialog's width of 530: local records on one side, the ranking on the
        // other, and no control may cross the middle.
        EXPECT_TRUE(r.right <= 265 || r.left >= 265) << c.id;
    }
    std::vector<std::wstring> labels;
    for (sgui::Window* w : dialog_->getChildren())
        if (dynamic_cast<sgui::Label*>(w))
            labels.push_back(w->getText());
    EXPECT_EQ(labels, (std::vector<std::wstring>{L"local data", L"net raking", L"mode", L"stage"}));
    sgui::List* ranking = dialog_->getRankingList();
    // Until a mode and a stage are chosen, the list holds a single row of text asking for them.
    ASSERT_EQ(ranking->getItemCount(), 1u);
    EXPECT_EQ(ranking->getItem(0)->getText(), L"modeとstageを選択");
}

TEST_F(RecordDialogTest, PlayStartsTheSelectedRecordAndSoDoesADoubleClick)
{
    // With nothing selected the button must do nothing, not fall back to the first row.
    clickOn(dialog_->getPlayButton());
    EXPECT_TRUE(screens_.started.empty());

    clickOn(item("200.dat"));
    clickOn(dialog_->getPlayButton());
    EXPECT_EQ(screens_.startedPaths(), std::vector<std::string>{"record/200.dat"});

    // Uses press directly because clickOn would put 1000 between the two, too far apart for a
    // double-click. The pair must add exactly one start.
    press(centre(item("300.dat")));
    now += 100;
    press(centre(item("300.dat")));
    EXPECT_EQ(screens_.startedPaths(), (std::vector<std::string>{"record/200.dat", "record/300.dat"}));
}

TEST_F(RecordDialogTest, DeleteRemovesTheRecordOnlyOnceConfirmed)
{
    // Without a selection there is nothing to delete, so no question may appear.
    clickOn(dialog_->getDeleteButton());
    EXPECT_FALSE(confirmation());

    clickOn(item("100.dat"));
    clickOn(dialog_->getDeleteButton());
    sgui::ConfirmDialog* asked = confirmation();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->getText(), L"delete");
    EXPECT_EQ(asked->getMessageLabel()->getText(), L"選択されたデータを消去します。\nよろしいですか？");
    clickOn(asked->getCancelButton());
    settle();
    EXPECT_FALSE(confirmation());
    EXPECT_TRUE(vesk::isRegularFile("record/100.dat"));
    EXPECT_TRUE(item("100.dat"));

    // The row is not clicked again: the selection has to survive the cancelled question.
    clickOn(dialog_->getDeleteButton());
    asked = confirmation();
    ASSERT_TRUE(asked);
    // The selection moving while the question is open does not change what is deleted.
    clickOn(item("300.dat"));
    clickOn(asked->getOKButton());
    settle();
    EXPECT_FALSE(confirmation());
    EXPECT_FALSE(vesk::isRegularFile("record/100.dat"));
    EXPECT_EQ(listed(), (std::vector<std::string>{"200.dat", "300.dat"}));
    EXPECT_TRUE(vesk::isRegularFile("record/300.dat"));
    EXPECT_TRUE(screens_.started.empty());
}

TEST_F(RecordDialogTest, TheTitleOpensOneRecordDialogAtATime)
{
    EXPECT_EQ(RecordDialog::getOpen(), dialog_);
    EXPECT_EQ(openRecordDialog(&root), dialog_);
    // Closing takes effect by the time settle returns; from then on the old pointer must not be
    // used, so dialog_ is set again below.
    dialog_->close();
    settle();
    EXPECT_EQ(RecordDialog::getOpen(), nullptr);
    // Opened again, it reads the directory again.
    vesk::removePath("record/200.dat");
    dialog_ = openRecordDialog(&root);
    ASSERT_TRUE(dialog_);
    EXPECT_EQ(listed(), (std::vector<std::string>{"100.dat", "300.dat"}));
}

} // namespace
} // namespace trenzel
