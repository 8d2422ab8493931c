/*
 * Answers the HTTP requests for the server list, the ranking and the update files. Everything but
 * an upload is answered within handle(); an upload is checked there, queued with the
 * RecordVerifier and answered later from one of its threads. For each upload two callbacks
 * compete: verified() brings the replay's verdict, and late() stores the record as pending when
 * the verdict takes too long. Whichever answers first sets the upload's answered flag, and a
 * verdict after that only confirms or removes the stored record. Records still pending at a start
 * are replayed again by the constructor.
 */
#include "web/WebService.h"

#include <cstdio>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "web/Query.h"
#include "web/RecordUpload.h"

namespace trenzel::web {

namespace {

// The first two are matched exactly, updatePath as a prefix whose remainder is the file name.
constexpr const char* serverPath = "/trenzel/r/server/";
constexpr const char* recordPath = "/trenzel/r/record/";
constexpr const char* updatePath = "/trenzel/r/update/";

Response answer(int status, const std::string& text) { return Response{status, text + "\n"}; }

Response badRequest(const std::string& why) { return answer(400, "rejected: " + why); }

// Indexed directly by a record's mode and stage, so the order is fixed: mode 1, stage 2 reads
// "normal stage 2". There is no bound check at the use; it relies on checkRecord() letting through
// only header values in range.
const char* const modeNames[] = {"light", "normal", "heavy", "excess", "future"};
const char* const stageNames[] = {"all stage", "stage 1", "stage 2", "stage 3", "stage 4", "stage 5"};

// Why the replay does not bear the claimed score out, or none when it does.
std::optional<std::string> refutation(std::int32_t claimed, const Replay& r, std::chrono::milliseconds budget)
{
    char text[120];
    // Only a replay that ran to its end goes on to the checks below. Both callers deal with
    // unavailable before they act on the returned text, so a verifier that cannot start does not
    // cost a player the record.
    switch (r.outcome) {
    case Replay::Outcome::replayed:
        break;
    case Replay::Outcome::tooSlow:
        std::snprintf(text, sizeof text, "its replay takes longer than the %g s allowed",
                      static_cast<double>(budget.count()) / 1000.0);
        return std::string(text);
    case Replay::Outcome::unreadable:
        return std::string("not a replay record");
    case Replay::Outcome::failed:
    case Replay::Outcome::unavailable:
        return std::string("its replay failed");
    }
    // Tested before the score: a record that stops in mid-game is refused even if its score so far
    // equals the claimed one. The end frame is -1 when the game did not end.
    if (r.endFrame < 0) {
        std::snprintf(text, sizeof text, "the game does not end: the record stops at frame %ld", r.frames);
        return std::string(text);
    }
    if (r.score != claimed) {
        std::snprintf(text, sizeof text, "its replay scores %d, not %d", static_cast<int>(r.score),
                      static_cast<int>(claimed));
        return std::string(text);
    }
    return std::nullopt;
}

} // namespace

// One upload waiting for its verdict. Whichever comes first, the verdict or the end of the
// wait, answers; the mutex orders them.
struct WebService::Upload {
    std::string peer;
    std::mutex mutex;
    StoredRecord record;
    Reply reply;
    bool answered = false;
    // 0 while nothing is stored as pending; verified() then has no record to confirm or remove.
    std::int64_t pendingId = 0;
};

WebService::WebService(RankingStore& ranking, ServerList& servers, UpdateDirectory updates, UploadOptions upload)
    : ranking_(ranking), servers_(servers), updates_(std::move(updates)), options_(std::move(upload))
{
    // Without a verifier program there is no verifier_: uploads get 503, and pending records stay
    // as they are, while lists and downloads still work.
    if (!options_.verifier.program.empty()) {
        verifier_ = std::make_unique<RecordVerifier>(options_.verifier);
        verifyStored();
    }
}

WebService::~WebService() { stop(); }

// The verifier's callbacks use this object and the store, so its threads must have ended before
// either goes away. The destructor may call this again after an explicit stop.
void WebService::stop()
{
    if (verifier_)
        verifier_->stop();
}

void WebService::verifyStored()
{
    for (RankingStore::Pending& p : ranking_.pending()) {
        std::string why;
        const std::optional<CheckedRecord> checked = checkRecord(p.bytes, why);
        // A stored record that no longer passes the upload check is dropped without a replay.
        if (!checked) {
            ranking_.remove(p.id);
            continue;
        }
        const std::int32_t claimed = checked->record.header.score;
        const std::int64_t id = p.id;
        // The claimed score was read before the bytes are moved away, and the callback needs only
        // that and the id. Nobody waits for an answer, hence no late callback; always is set
        // because there may be more pending records than the queue admits.
        verifier_->submit(
            std::move(p.bytes),
            [this, id, claimed](const Replay& r) {
                if (r.outcome == Replay::Outcome::unavailable)
                    return; // tried again at the next start
                try {
                    if (refutation(claimed, r, options_.verifier.budget))
                        ranking_.remove(id);
                    else
                        ranking_.confirm(id);
                } catch (const std::exception&) {
                    // Still pending: tried again at the next start.
                }
            },
            {}, {}, true);
    }
}

void WebService::handle(const Request& request, ServerList::Clock::time_point now, Reply reply)
{
    const std::optional<Target> target = parseTarget(request.target);
    if (!target) {
        reply(badRequest("malformed request target"));
        return;
    }
    // Only this case may answer after handle() has returned, and from another thread, so reply has
    // to work there too. Other methods on the same path go on to recordService().
    if (target->path == recordPath && request.method == "POST") {
        try {
            upload(request, reply);
        } catch (const std::exception&) {
            reply(answer(500, "server error"));
        }
        return;
    }
    reply(answerAtOnce(request, *target, now));
}

Response WebService::answerAtOnce(const Request& request, const Target& target, ServerList::Clock::time_point now)
{
    try {
        if (target.path == serverPath)
            return serverService(request, target, now);
        if (target.path == recordPath)
            return recordService(request, target);
        if (target.path.rfind(updatePath, 0) == 0)
            return updateService(request, target);
    } catch (const std::exception& e) {
        return answer(500, "server error");
    }
    return answer(404, "not found");
}

Response WebService::serverService(const Request& request, const Target& target, ServerList::Clock::time_point now)
{
    if (request.method != "GET")
        return answer(405, "method not allowed");
    const std::optional<std::string> cmd = target.get("cmd");
    if (!cmd)
        return Response{200, servers_.list(now)};
    if (*cmd == "add") {
        const std::optional<int> port = target.getInt("port", 1, 65535);
        const std::optional<std::string> name = target.get("name");
        if (!port || !name)
            return badRequest("port and name");
        // The port was checked above, so a refusal here can only be about the name. The address is
        // the connection's own, not a parameter, so a host registers or removes no entry but that
        // of its own address.
        if (!servers_.add(request.peer, *port, *name, now))
            return badRequest("name");
        return answer(200, "added");
    }
    if (*cmd == "del") {
        servers_.remove(request.peer);
        return answer(200, "removed");
    }
    return badRequest("unknown command");
}

Response WebService::recordService(const Request& request, const Target& target)
{
    if (request.method != "GET")
        return answer(405, "method not allowed");
    const std::optional<std::string> cmd = target.get("cmd");
    const std::optional<int> version = target.getInt("version", 0, 1 << 30);
    const std::optional<int> mode = target.getInt("mode", 0, 4);
    const std::optional<int> stage = target.getInt("stage", 0, 5);
    // Both commands need all four values, even where the version alone would settle the answer.
    if (!cmd || !version || !mode || !stage)
        return badRequest("cmd, version, mode and stage");
    if (*cmd == "list") {
        // Only records of this format are kept: another version has no ranking (yet).
        if (*version != recordVersion)
            return Response{200, ""};
        std::string body;
        // A row of more than 159 characters would be cut and lose its line end, so a longer field
        // needs a larger buffer.
        char line[160];
        for (const RankingEntry& e : ranking_.list(*mode, *stage)) {
            std::snprintf(line, sizeof line, "%d, %d, %s, %d, %d, %s\n", e.option, e.score, e.name.c_str(), e.avgFps,
                          e.frames, e.fileName.c_str());
            body += line;
        }
        return Response{200, body};
    }
    if (*cmd == "get") {
        const std::optional<std::string> file = target.get("file");
        if (!file || !validFileName(*file))
            return badRequest("file");
        // Where a list for another version is empty with 200, a single file of it is simply not
        // found.
        if (*version != recordVersion)
            return answer(404, "not found");
        std::optional<std::string> bytes = ranking_.get(*mode, *stage, *file);
        if (!bytes)
            return answer(404, "not found");
        return Response{200, std::move(*bytes), "application/octet-stream"};
    }
    return badRequest("unknown command");
}

void WebService::upload(const Request& request, Reply reply)
{
    const std::optional<FormPart> part = parseFormPart(request.contentType, request.body);
    if (!part)
        return reply(badRequest("not a multipart form"));
    if (part->fieldName != "data")
        return reply(badRequest("the form field must be \"data\""));
    if (!validFileName(part->fileName))
        return reply(badRequest("file name"));
    std::string why;
    const std::optional<CheckedRecord> checked = checkRecord(part->content, why);
    if (!checked)
        return reply(badRequest(why));
    const Record& r = checked->record;
    // The length is that of the first participant's input alone. checkRecord() refuses a record
    // without participants, so index 0 exists.
    const std::size_t frames = r.participants[0].stream->size();
    if (frames > static_cast<std::size_t>(options_.maxFrames))
        return reply(answer(413, "rejected: longer than " + std::to_string(options_.maxFrames) + " frames"));
    if (!verifier_)
        return reply(answer(503, "unavailable: the ranking takes no uploads now"));

    {
        // The slot is taken before the record is queued, because a worker may finish and call
        // release() before submit() returns. With perClient at 2, a third upload gets 429 until
        // one of the two replays is over.
        std::lock_guard<std::mutex> lock(clientsMutex_);
        int& mine = clients_[request.peer];
        if (mine >= options_.perClient)
            return reply(answer(429, "busy: your earlier uploads are still being replayed; try again later"));
        ++mine;
    }
    auto job = std::make_shared<Upload>();
    job->peer = request.peer;
    StoredRecord& stored = job->record;
    stored.mode = r.header.mode;
    stored.stage = r.header.stage;
    stored.option = r.header.option;
    stored.score = r.header.score;
    stored.name = r.participants[0].name;
    stored.avgFps = r.header.avgFps;
    stored.frames = static_cast<int>(frames);
    stored.bytes = checked->bytes;
    job->reply = reply;
    // Both callbacks share the job, which owns copies of all they need, as the request may be gone
    // by then. The bytes are copied into the queue too, since the job's own are stored later.
    const bool queued = verifier_->submit(
        stored.bytes, [this, job](const Replay& replay) { verified(*job, replay); }, [this, job] { late(*job); },
        options_.answerWait);
    if (!queued) {
        // A refused record gets no callback, so the slot has to be given back here.
        release(job->peer);
        reply(answer(503, "busy: too many records wait for their replay; try again later"));
    }
}

void WebService::release(const std::string& peer)
{
    std::lock_guard<std::mutex> lock(clientsMutex_);
    const auto it = clients_.find(peer);
    // Erasing at zero keeps the map to clients that have uploads in hand.
    if (it != clients_.end() && --it->second <= 0)
        clients_.erase(it);
}

void WebService::verified(Upload& upload, const Replay& replay)
{
    // Released first, so that each path below frees the client's slot, and before upload.mutex is
    // taken, so the two locks are not held together.
    release(upload.peer);
    std::lock_guard<std::mutex> lock(upload.mutex);
    const std::optional<std::string> why = refutation(upload.record.score, replay, options_.verifier.budget);
    try {
        if (upload.answered) {
            // Answered as pending: the verdict only decides what becomes of the stored record.
            if (upload.pendingId == 0 || replay.outcome == Replay::Outcome::unavailable)
                return;
            if (why)
                ranking_.remove(upload.pendingId);
            else
                ranking_.confirm(upload.pendingId);
            return;
        }
        upload.answered = true;
        // Nothing has been stored on this path, so the client has to send the record again.
        if (replay.outcome == Replay::Outcome::unavailable)
            return upload.reply(answer(503, "unavailable: the record cannot be verified now; try again later"));
        if (why)
            return upload.reply(badRequest(*why));
        const StoredRecord& stored = upload.record;
        const RankingStore::Added added = ranking_.add(stored);
        char text[200];
        std::snprintf(text, sizeof text, "accepted: %s %s, rank %d of %d\nscore: %d\nfile: %s", modeNames[stored.mode],
                      stageNames[stored.stage], added.rank, added.count, stored.score, added.fileName.c_str());
        upload.reply(answer(200, text));
    } catch (const std::exception&) {
        if (!upload.answered) {
            upload.answered = true;
            upload.reply(answer(500, "server error"));
        }
    }
}

void WebService::late(Upload& upload)
{
    std::lock_guard<std::mutex> lock(upload.mutex);
    if (upload.answered)
        return;
    // Set before storing: if addPending() throws, the client gets the 500 here, pendingId stays 0
    // and the later verdict does nothing.
    upload.answered = true;
    const StoredRecord& stored = upload.record;
    try {
        // Stored before the client is told, so the promised verdict outlives a restart.
        upload.pendingId = ranking_.addPending(stored);
    } catch (const std::exception&) {
        return upload.reply(answer(500, "server error"));
    }
    char text[240];
    std::snprintf(text, sizeof text,
                  "pending: %s %s, its replay is still running\nscore: %d\nfile: %s\n"
                  "it is ranked once the replay bears the score out",
                  modeNames[stored.mode], stageNames[stored.stage], stored.score,
                  storedFileName(upload.pendingId).c_str());
    upload.reply(answer(200, text));
}

Response WebService::updateService(const Request& request, const Target& target)
{
    if (request.method != "GET")
        return answer(405, "method not allowed");
    // answerAtOnce() has matched the prefix, so the cut is within the path:
    // "/trenzel/r/update/a.rpk" leaves "a.rpk", and the bare directory leaves an empty name, which
    // asks for the version list.
    const std::string name = target.path.substr(std::string(updatePath).size());
    if (name.empty()) {
        std::optional<std::string> list = updates_.versionList();
        if (!list)
            return answer(404, "not found");
        return Response{200, std::move(*list)};
    }
    if (!validFileName(name))
        return badRequest("file name");
    std::optional<std::string> bytes = updates_.package(name);
    if (!bytes)
        return answer(404, "not found");
    return Response{200, std::move(*bytes), "application/octet-stream"};
}

} // namespace trenzel::web
