#pragma once
// The ranking half of the record dialog: the mode and stage filter, the list request that runs
// on its own thread while the dialog draws, and the blocking upload and download.

#include <memory>
#include <string>

namespace sgui {
class List;
class Window;
} // namespace sgui

namespace vesk {
class HTTPRequestAsync;
}

namespace trenzel {

class RecordRanking {
public:
    // list: the dialog's ranking list, which this fills; owner: the dialog, parent of the
    // message dialogs.
    RecordRanking(sgui::List* list, sgui::Window* owner);
    // Drops a pending list request without waiting for it.
    ~RecordRanking();
    RecordRanking(const RecordRanking&) = delete;
    RecordRanking& operator=(const RecordRanking&) = delete;

    // The filter; each choice asks for the list (once both are chosen).
    void chooseMode(int mode);
    void chooseStage(int stage);
    int getMode() const { return mode_; }
    int getStage() const { return stage_; }

    // Nothing while the mode or the stage is not chosen; otherwise the list shows
    // "connecting..." and a new request replaces any pending one, whose answer is never shown.
    void requestRanking();
    // Once a frame: shows the answer of a finished list request.
    void pollRanking();
    bool isPending() const { return pending_ != nullptr; }

    // Sends "record/" + fileName; the server's answer is shown in an "upload" dialog, and so is
    // the reason of a refusal. False when the request fails (shown only when the server gave a
    // reason); a raised error is shown as "network error".
    bool uploadRecord(const std::string& fileName);
    // Fetches the ranking's record into "record/ranking.tmp" and plays it. False when the
    // request or the writing fails; nothing starts then.
    bool downloadRecord(const std::string& fileName);

private:
    void showMessage(const std::wstring& title, const std::wstring& text, float x, float y, float w, float h);

    sgui::List* list_;
    sgui::Window* owner_;
    int mode_ = -1;
    int stage_ = -1;
    // The pending request and the filter it was made for.
    std::shared_ptr<vesk::HTTPRequestAsync> pending_;
    int pendingMode_ = -1;
    int pendingStage_ = -1;
};

} // namespace trenzel
