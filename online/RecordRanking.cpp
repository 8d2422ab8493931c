/*
 * Fills the ranking list from the web server and moves record files to and from it. Choosing a
 * mode or stage leads to requestRanking, which starts a request in the background; pollRanking,
 * called repeatedly, turns the finished answer into list rows. Upload and download block the
 * caller instead. They report through message dialogs and a bool, and exceptions from the transfer
 * are caught here.
 */
#include "online/RecordRanking.h"

#include <cstdio>
#include <stdexcept>

#include <sys/stat.h>

#include "config/Config.h"
#include "input/RecordItem.h"
#include "input/ReplayRecord.h"
#include "online/RankingList.h"
#include "sgui/List.h"
#include "sgui/ListItem.h"
#include "sgui/MessageDialog.h"
#include "vesk/FileSystem.h"
#include "vesk/HTTPRequest.h"
#include "vesk/HTTPRequestAsync.h"
#include "world/Services.h"

namespace trenzel {

namespace {

// One fixed name, so a new download replaces the previous one in the record directory.
const char* const downloadName = "ranking.tmp";

// The "webserver" setting, or its default when no settings are loaded.
std::string rankingHost()
{
    const Config* config = Services::getConfig();
    return config ? config->webServer() : std::string("localhost");
}

// Leaves a single plain ListItem, which carries text but no record.
void showOnly(sgui::List* list, const std::wstring& text)
{
    list->clear();
    list->addItem(new sgui::ListItem(text));
}

} // namespace


RecordRanking::RecordRanking(sgui::List* list, sgui::Window* owner) : list_(list), owner_(owner) {}

RecordRanking::~RecordRanking() = default;

void RecordRanking::chooseMode(int mode)
{
    mode_ = mode;
    requestRanking();
}

void RecordRanking::chooseStage(int stage)
{
    stage_ = stage;
    requestRanking();
}

void RecordRanking::requestRanking()
{
    // Both start at -1, so the first of the two choices sends nothing and the second triggers the
    // first request.
    if (mode_ < 0 || stage_ < 0)
        return;
    showOnly(list_, L"connecting...");
    auto request = std::make_shared<vesk::HTTPRequestAsync>(rankingHost(), rankingListPath(mode_, stage_));
    request->launch();
    // Only this pointer is polled, so overwriting it is enough to discard an earlier request's
    // answer.
    pending_ = std::move(request);
    pendingMode_ = mode_;
    pendingStage_ = stage_;
}

void RecordRanking::pollRanking()
{
    if (!pending_ || !pending_->isFinished())
        return;
    // The local pointer keeps the request alive while its body is parsed; pending_ is already
    // empty, so the answer is handled only once.
    const std::shared_ptr<vesk::HTTPRequestAsync> done = std::move(pending_);
    pending_.reset();
    const int status = done->request().status();
    if (status != 200) {
        wchar_t text[64];
        // swprintf takes its limit in wide characters, not bytes; 64 holds the text with any int.
        std::swprintf(text, 64, L"return code: %d", status);
        showMessage(L"network error", text, 120, 90, 300, 200);
        return;
    }
    list_->clear();
    for (const RecordSummary& s : parseRankingList(done->request().bodyText(), pendingMode_, pendingStage_))
        list_->addItem(new RecordItem(s));
    if (list_->getItemCount() == 0)
        list_->addItem(new sgui::ListItem(L"no data"));
}

bool RecordRanking::uploadRecord(const std::string& fileName)
{
    try {
        vesk::HTTPRequest request;
        if (!vesk::postFile(rankingHost(), rankingServicePath, request, "data", fileName,
                            std::string(recordDirectory) + "/" + fileName)) {
            // A refused upload says why ("rejected: its replay scores ..."); without a reason
            // nothing is shown, as before.
            if (!request.refusal().empty())
                showMessage(L"upload", widenLocal(request.refusal()), 50, 50, 320, 200);
            return false;
        }
        showMessage(L"upload", widenLocal(request.bodyText()), 50, 50, 320, 200);
        return true;
    } catch (const std::exception& e) {
        showMessage(L"network error", widenLocal(e.what()), 50, 50, 320, 200);
        return false;
    }
}

bool RecordRanking::downloadRecord(const std::string& fileName)
{
    vesk::HTTPRequest request;
    try {
        // Uses the current filter, so a mode and a stage must have been chosen before.
        if (!vesk::get(rankingHost(), rankingGetPath(mode_, stage_, fileName), request))
            return false;
    } catch (const std::exception& e) {
        showMessage(L"network error", widenLocal(e.what()), 50, 50, 320, 200);
        return false;
    }
    ::mkdir(recordDirectory, 0755);
    // The result of mkdir is not looked at because an existing directory makes it fail too; a
    // missing directory shows up when the file cannot be written.
    const std::string path = std::string(recordDirectory) + "/" + downloadName;
    const std::vector<char>& bytes = request.body().vector();
    if (!vesk::replaceFile(path, bytes.data(), bytes.size()))
        return false; // half a record would only fail to load
    playRecord(downloadName);
    return true;
}

void RecordRanking::showMessage(const std::wstring& title, const std::wstring& text, float x, float y, float w,
                                float h)
{
    new sgui::MessageDialog(owner_, sgui::Point(x, y), sgui::Point(w, h), title, text);
}

} // namespace trenzel
