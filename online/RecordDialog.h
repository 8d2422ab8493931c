#pragma once
// The record screen: the local records of "record" to play, delete or upload, and the online
// ranking of a chosen mode and stage (online/RecordRanking does the ranking's work).

#include <memory>
#include <string>
#include <vector>

#include "sgui/Dialog.h"

namespace sgui {
class Button;
class List;
class ToggleButton;
} // namespace sgui

namespace trenzel {

class RecordItem;
class RecordRanking;

class RecordDialog : public sgui::Dialog {
public:
    // Control numbers.
    static constexpr int dialogId = 128;
    static constexpr int localListId = 129;
    static constexpr int playId = 131;
    static constexpr int uploadId = 132;
    static constexpr int deleteId = 133;
    static constexpr int confirmDeleteId = 134;
    static constexpr int rankingListId = 135;
    static constexpr int rankingPlayId = 136;
    // "light" … "future": 137 to 141; "all stage", "stage 1" … "stage 5": 143 to 148.
    static constexpr int firstModeId = 137;
    static constexpr int firstStageId = 143;
    static constexpr int modeCount = 5;
    static constexpr int stageCount = 6;

    // Lists the records of "record" once, now. A second one while one is open raises
    // std::runtime_error "RecordDialog::RecordDialog()".
    explicit RecordDialog(sgui::Window* parent);
    ~RecordDialog() override;

    bool handleEvent(sgui::Event* event) override;
    // The children's update, then the ranking's list request.
    void update() override;
    // A closed dialog no longer counts as open, though the toolkit deletes it later.
    void close() override;

    // The open record dialog, or null.
    static RecordDialog* getOpen();

    sgui::List* getLocalList() const { return localList_; }
    sgui::List* getRankingList() const { return rankingList_; }
    sgui::Button* getPlayButton() const { return playButton_; }
    sgui::Button* getUploadButton() const { return uploadButton_; }
    sgui::Button* getDeleteButton() const { return deleteButton_; }
    sgui::Button* getRankingPlayButton() const { return rankingPlayButton_; }
    sgui::ToggleButton* getModeButton(int mode) const { return modeButtons_.at(static_cast<std::size_t>(mode)); }
    sgui::ToggleButton* getStageButton(int stage) const { return stageButtons_.at(static_cast<std::size_t>(stage)); }

    // The ranking half (RecordRanking.h).
    void requestRanking();
    void pollRanking();
    bool uploadRecord(const std::string& fileName);
    bool downloadRecord(const std::string& fileName);
    RecordRanking& getRanking() const { return *ranking_; }

private:
    RecordItem* selectedLocal() const;
    RecordItem* selectedRanking() const;
    // A mode or stage toggle: it stays on, the others of its row go off.
    bool chooseFilter(sgui::Window* source);
    void askDelete(const RecordItem& item);
    void deleteRecord(const std::string& fileName);

    sgui::List* localList_;
    sgui::Button* playButton_;
    sgui::Button* uploadButton_;
    sgui::Button* deleteButton_;
    sgui::List* rankingList_;
    sgui::Button* rankingPlayButton_;
    std::vector<sgui::ToggleButton*> modeButtons_;
    std::vector<sgui::ToggleButton*> stageButtons_;
    // The record the open confirmation dialog asks about, by name: the selection may move
    // while it is open.
    std::string deleteAsked_;
    sgui::Window* confirmation_ = nullptr;
    std::unique_ptr<RecordRanking> ranking_;
};

// The title's "record" button: opens the record dialog on the parent unless one is open.
// Returns the open dialog.
RecordDialog* openRecordDialog(sgui::Window* parent);

} // namespace trenzel
