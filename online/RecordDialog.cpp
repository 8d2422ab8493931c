/*
 * Shows the local records beside the online ranking and turns button, list and dialog events into
 * playing, uploading, downloading and deleting. Everything about the ranking is passed to a
 * RecordRanking, which learns the chosen mode and stage from the toggle buttons and is polled from
 * update(). Deleting takes several events: askDelete() remembers the file name and opens a
 * question, the answer triggers deleteRecord(), and the closing of the question forgets the name.
 * A file-wide pointer keeps the dialog to one instance, which openRecordDialog() returns if it is
 * already there.
 */
#include "online/RecordDialog.h"

#include <stdexcept>

#include "input/RecordFile.h"
#include "input/RecordItem.h"
#include "input/ReplayRecord.h"
#include "online/RecordRanking.h"
#include "sgui/Button.h"
#include "sgui/ConfirmDialog.h"
#include "sgui/DialogEvent.h"
#include "sgui/Label.h"
#include "sgui/List.h"
#include "sgui/ListEvent.h"
#include "sgui/OpenSlot.h"
#include "sgui/ToggleButton.h"
#include "vesk/FileSystem.h"

namespace trenzel {

namespace {

// Null while no dialog is open. The constructor sets it, and close() or the destructor gives it
// up.
RecordDialog* openDialog = nullptr;

std::string recordFile(const std::string& fileName) { return std::string(recordDirectory) + "/" + fileName; }

} // namespace

RecordDialog::RecordDialog(sgui::Window* parent)
    : Dialog(parent, sgui::Point(15, 15), sgui::Point(530, 325), L"record", dialogId,
             sgui::DIALOG_MOVABLE | sgui::DIALOG_CLOSE_BUTTON)
{
    // Checked before any control is created, so a second dialog is turned away early.
    sgui::requireVacant(openDialog, "RecordDialog::RecordDialog()");
    using sgui::Point;

    // Left half: the local records.
    new sgui::Label(this, Point(5, 28), Point(250, 20), L"local data");
    // The controls are created with this dialog as parent. The pointers kept here serve to
    // recognise event sources and reach the lists; this class deletes none of them.
    localList_ = new sgui::List(this, Point(5, 48), Point(250, 242), localListId);
    playButton_ = new sgui::Button(this, Point(5, 297), Point(60, 20), L"play", playId);
    uploadButton_ = new sgui::Button(this, Point(70, 297), Point(60, 20), L"upload", uploadId);
    deleteButton_ = new sgui::Button(this, Point(135, 297), Point(60, 20), L"delete", deleteId);

    // Right half: the ranking of the chosen mode and stage.
    new sgui::Label(this, Point(270, 28), Point(255, 20), L"net raking");
    rankingList_ = new sgui::List(this, Point(270, 48), Point(255, 160), rankingListId);
    // A plain ListItem and not a RecordItem, so the casts elsewhere give null for this hint line
    // and playing it does nothing.
    rankingList_->addItem(new sgui::ListItem(L"modeとstageを選択"));
    rankingPlayButton_ = new sgui::Button(this, Point(270, 213), Point(60, 20), L"play", rankingPlayId);
    new sgui::Label(this, Point(270, 241), Point(40, 20), L"mode");
    const wchar_t* modes[modeCount] = {L"light", L"normal", L"heavy", L"excess", L"future"};
    // The position in modeButtons_ is the mode number given to the ranking. The last button starts
    // at 310 + 4 * 43 = 482 and ends at 523, just inside the dialog's width of 530.
    for (int i = 0; i < modeCount; ++i)
        modeButtons_.push_back(new sgui::ToggleButton(this, Point(310.0f + 43.0f * static_cast<float>(i), 241),
                                                      Point(41, 20), modes[i], firstModeId + i));
    new sgui::Label(this, Point(270, 269), Point(40, 20), L"stage");
    const wchar_t* stages[stageCount] = {L"all stage", L"stage 1", L"stage 2", L"stage 3", L"stage 4", L"stage 5"};
    // Three buttons to a row: index 4 falls in column 1 of row 1, at x 382 and y 294. Index 0
    // stands for all stages, so stage n has index n.
    for (int i = 0; i < stageCount; ++i)
        stageButtons_.push_back(new sgui::ToggleButton(
            this, Point(310.0f + 72.0f * static_cast<float>(i % 3), 269.0f + 25.0f * static_cast<float>(i / 3)),
            Point(70, 20), stages[i], firstStageId + i));

    // Needs the finished rankingList_, which it is given to work on.
    ranking_ = std::make_unique<RecordRanking>(rankingList_, this);

    for (const RecordSummary& s : listRecords(recordDirectory))
        localList_->addItem(new RecordItem(s));

    subscribe(sgui::EVENT_LIST_DOUBLE_CLICK);
    subscribe(sgui::EVENT_DIALOG_ANSWER);
    subscribe(sgui::EVENT_DIALOG_CLOSED);
    // Done last, so a constructor that throws on the way does not leave a pointer to a dead
    // dialog.
    openDialog = this;
}

RecordDialog::~RecordDialog()
{
    // Repeats what close() does, for a dialog that is destroyed without having been closed.
    sgui::leaveSlot(openDialog, this);
}

void RecordDialog::close()
{
    // Giving up the slot here lets a new dialog open even before this object is destroyed.
    sgui::leaveSlot(openDialog, this);
    Dialog::close();
}

RecordDialog* RecordDialog::getOpen() { return openDialog; }

void RecordDialog::update()
{
    Dialog::update();
    // Results of ranking requests are picked up here, so they appear only while the dialog is
    // being updated.
    pollRanking();
}

void RecordDialog::requestRanking() { ranking_->requestRanking(); }
void RecordDialog::pollRanking() { ranking_->pollRanking(); }
bool RecordDialog::uploadRecord(const std::string& fileName) { return ranking_->uploadRecord(fileName); }
bool RecordDialog::downloadRecord(const std::string& fileName) { return ranking_->downloadRecord(fileName); }

// Null when the selected row is not a record, such as the hint line; callers must check.
RecordItem* RecordDialog::selectedRanking() const
{
    return dynamic_cast<RecordItem*>(rankingList_->getSelectedItem(0));
}

// Makes each group of toggles act like radio buttons and says whether the source was one of them.
// Pressing the third mode button sets the states to 0, 0, 1, 0, 0 and chooses mode 2.
bool RecordDialog::chooseFilter(sgui::Window* source)
{
    for (int i = 0; i < modeCount; ++i) {
        if (source != modeButtons_[static_cast<std::size_t>(i)])
            continue;
        // The pressed button is set too, so a click on the one already on cannot switch it off.
        for (int j = 0; j < modeCount; ++j)
            modeButtons_[static_cast<std::size_t>(j)]->setState(j == i ? 1 : 0);
        ranking_->chooseMode(i);
        return true;
    }
    for (int i = 0; i < stageCount; ++i) {
        if (source != stageButtons_[static_cast<std::size_t>(i)])
            continue;
        for (int j = 0; j < stageCount; ++j)
            stageButtons_[static_cast<std::size_t>(j)]->setState(j == i ? 1 : 0);
        ranking_->chooseStage(i);
        return true;
    }
    return false;
}

RecordItem* RecordDialog::selectedLocal() const
{
    return dynamic_cast<RecordItem*>(localList_->getSelectedItem(0));
}

bool RecordDialog::handleEvent(sgui::Event* event)
{
    // Events that only pass through on their way to another window are left to the base class.
    if (event->getDestination() != this)
        return Dialog::handleEvent(event);
    sgui::Window* source = event->getSource();
    switch (event->getType()) {
    case sgui::EVENT_BUTTON_PRESS:
        // A toggle going on; a click on the one already on comes as a click below.
        if (chooseFilter(source))
            return true;
        break;
    case sgui::EVENT_BUTTON_CLICK:
        if (chooseFilter(source))
            return true;
        if (source == uploadButton_) {
            // With no record selected the click does nothing, but it still counts as handled; the
            // other action buttons do the same.
            if (RecordItem* item = selectedLocal())
                uploadRecord(item->getFileName());
            return true;
        }
        if (source == rankingPlayButton_) {
            if (RecordItem* item = selectedRanking())
                downloadRecord(item->getFileName());
            return true;
        }
        if (source == playButton_) {
            if (RecordItem* item = selectedLocal())
                playRecord(item->getFileName());
            return true;
        }
        if (source == deleteButton_) {
            if (RecordItem* item = selectedLocal())
                askDelete(*item);
            return true;
        }
        break;
    case sgui::EVENT_LIST_DOUBLE_CLICK:
        if (source == localList_) {
            // Uses the item carried by the event, not the list's selection. The event type is what
            // makes the cast to ListEvent valid.
            if (auto* item = dynamic_cast<RecordItem*>(static_cast<sgui::ListEvent*>(event)->getItem()))
                playRecord(item->getFileName());
            return true;
        }
        if (source == rankingList_) {
            if (auto* item = dynamic_cast<RecordItem*>(static_cast<sgui::ListEvent*>(event)->getItem()))
                downloadRecord(item->getFileName());
            return true;
        }
        break;
    case sgui::EVENT_DIALOG_ANSWER:
        // Without the test for null, an event with no source would match while no question is
        // open, as both pointers would be null.
        if (source && source == confirmation_) {
            // Deletes the record that was asked about, even if another row has been selected
            // since.
            if (static_cast<sgui::DialogEvent*>(event)->getResult())
                deleteRecord(deleteAsked_);
            return true;
        }
        break;
    case sgui::EVENT_DIALOG_CLOSED:
        if (source && source == confirmation_) {
            // Allows the next question. An answer arriving after this would match no confirmation
            // and be passed to the base class, so the answer has to come before the close.
            confirmation_ = nullptr;
            deleteAsked_.clear();
            return true;
        }
        break;
    default:
        break;
    }
    return Dialog::handleEvent(event);
}

void RecordDialog::askDelete(const RecordItem& item)
{
    // One question at a time.
    if (confirmation_)
        return;
    // Keeps the name and not the item, which may leave the list while the question is open.
    deleteAsked_ = item.getFileName();
    confirmation_ = new sgui::ConfirmDialog(this, sgui::Point(145, 82), sgui::Point(240, 160), L"delete",
                                            L"選択されたデータを消去します。\nよろしいですか？", confirmDeleteId);
}

void RecordDialog::deleteRecord(const std::string& fileName)
{
    // An empty name would give the path of the record directory itself.
    if (fileName.empty())
        return;
    const std::string path = recordFile(fileName);
    // Whether this worked is judged by looking for the file afterwards.
    vesk::removePath(path);
    // A record that could not be deleted stays listed rather than seem gone.
    if (vesk::isRegularFile(path))
        return;
    // Rows are matched by file name, because only the name was kept. The search ends at the first
    // match, as removal shifts the indices behind it.
    for (std::size_t i = 0; i < localList_->getItemCount(); ++i) {
        auto* item = dynamic_cast<RecordItem*>(localList_->getItem(i));
        if (item && item->getFileName() == fileName) {
            localList_->removeAt(i);
            return;
        }
    }
}

RecordDialog* openRecordDialog(sgui::Window* parent)
{
    // An open dialog is returned as it is, and the parent passed in is then not used.
    if (RecordDialog* open = RecordDialog::getOpen())
        return open;
    return new RecordDialog(parent);
}

} // namespace trenzel
