/*
 * Turns a parsed request into calls on the host list, the ranking store and the update directory,
 * and their results into a status and a body. handle() splits the target and picks the service by
 * path; each service then checks the method, the parameters and any file name before it touches
 * its store. The ranking and the host list are held by reference and shared between calls, and the
 * current time comes from the caller.
 */
#include "web/WebService.h"

#include <stdexcept>

#include "web/Query.h"
#include "web/RecordUpload.h"

namespace trenzel::web {

namespace {

constexpr const char* serverPath = "/trenzel/r/server/";
constexpr const char* recordPath = "/trenzel/r/record/";
constexpr const char* updatePath = "/trenzel/r/update/";

Response answer(int status, const std::string& text) { return Response{status, text + "\n"}; }

Response badRequest(const std::string& why) { return answer(400, "rejected: " + why); }

} // namespace

Response WebService::handle(const Request& request, ServerList::Clock::time_point now)
{
    const std::optional<Target> target = parseTarget(request.target);
    if (!target)
        return badRequest("malformed request target");
    // An exception from a service, such as the store's when the database refuses a record, becomes
    // a 500 here; its text is not sent to the client.
    try {
        if (target->path == serverPath)
            return serverService(request, *target, now);
        if (target->path == recordPath)
            return recordService(request, *target);
        // The other two paths must match exactly; this one is a prefix, because the package name
        // follows it.
        if (target->path.rfind(updatePath, 0) == 0)
            return updateService(request, *target);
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
    // No command means a listing. The response is built directly because answer() would add an
    // empty line after lines that already end in one.
    if (!cmd)
        return Response{200, servers_.list(now)};
    if (*cmd == "add") {
        const std::optional<int> port = target.getInt("port", 1, 65535);
        const std::optional<std::string> name = target.get("name");
        if (!port || !name)
            return badRequest("port and name");
        // The entry goes under the connection's own address, so a client can register or remove
        // only that one. The port was checked above, which leaves the name as the sole reason for
        // a refusal.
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
    if (request.method == "POST")
        return upload(request);
    if (request.method != "GET")
        return answer(405, "method not allowed");
    const std::optional<std::string> cmd = target.get("cmd");
    const std::optional<int> version = target.getInt("version", 0, 1 << 30);
    const std::optional<int> mode = target.getInt("mode", 0, 4);
    const std::optional<int> stage = target.getInt("stage", 0, 5);
    // The four parameters are required together before the command is looked at, so "list" must
    // carry the same ones as "get".
    if (!cmd || !version || !mode || !stage)
        return badRequest("cmd, version, mode and stage");
    if (*cmd == "list") {
        // Only records of this format are kept: another version has no ranking (yet).
        if (*version != recordVersion)
            return Response{200, ""};
        std::string body;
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
        // A list for another version is empty with status 200, but a single file of another
        // version cannot exist, hence 404.
        if (*version != recordVersion)
            return answer(404, "not found");
        std::optional<std::string> bytes = ranking_.get(*mode, *stage, *file);
        if (!bytes)
            return answer(404, "not found");
        return Response{200, std::move(*bytes), "application/octet-stream"};
    }
    return badRequest("unknown command");
}

Response WebService::upload(const Request& request)
{
    const std::optional<FormPart> part = parseFormPart(request.contentType, request.body);
    if (!part)
        return badRequest("not a multipart form");
    if (part->fieldName != "data")
        return badRequest("the form field must be \"data\"");
    // The client's file name is only checked, not stored: the store makes up its own, and the
    // client learns it from the "file:" line of the answer.
    if (!validFileName(part->fileName))
        return badRequest("file name");
    std::string why;
    const std::optional<CheckedRecord> checked = checkRecord(part->content, why);
    if (!checked)
        return badRequest(why);
    const Record& r = checked->record;
    StoredRecord stored;
    stored.mode = r.header.mode;
    stored.stage = r.header.stage;
    stored.option = r.header.option;
    stored.score = r.header.score;
    stored.name = r.participants[0].name;
    stored.avgFps = r.header.avgFps;
    // The frame count is not taken from the header but from the length of the first participant's
    // stream, the same participant who gives the name.
    stored.frames = static_cast<int>(r.participants[0].stream->size());
    // These are the bytes of the gzip member without the form's line end, so a later "get" returns
    // exactly the record.
    stored.bytes = checked->bytes;
    const RankingStore::Added added = ranking_.add(stored);
    // Both tables are indexed straight from the record's header, so they must cover the values the
    // record reader lets through, and their order must follow the numbering. Mode 1 with stage 0
    // reads "normal all stage".
    static const char* const modes[] = {"light", "normal", "heavy", "excess", "future"};
    static const char* const stages[] = {"all stage", "stage 1", "stage 2", "stage 3", "stage 4", "stage 5"};
    char text[200];
    std::snprintf(text, sizeof text, "accepted: %s %s, rank %d of %d\nscore: %d\nfile: %s", modes[stored.mode],
                  stages[stored.stage], added.rank, added.count, stored.score, added.fileName.c_str());
    // answer() adds the line end that closes the "file:" line; a client can read the name up to
    // it.
    return answer(200, text);
}

Response WebService::updateService(const Request& request, const Target& target)
{
    if (request.method != "GET")
        return answer(405, "method not allowed");
    // "/trenzel/r/update/a.rpk" leaves "a.rpk"; the bare path leaves nothing and asks for the
    // version list.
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
