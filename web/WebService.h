#pragma once
// The three services under "/trenzel/r/": the host list ("server/"), the ranking ("record/")
// and the updates ("update/"). Requests arrive parsed; whatever a request holds is checked
// before it reaches the list, the database or the directory, and a refused request changes
// nothing and is answered with a 4xx status.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "web/RankingStore.h"
#include "web/RecordVerifier.h"
#include "web/ServerList.h"
#include "web/UpdateDirectory.h"

namespace trenzel::web {

struct Target;

struct Request {
    std::string method; // "GET", "POST", ...
    std::string target; // path and query as sent
    std::string contentType;
    std::string body;
    // The address of the connection's other end ("127.0.0.1"; IPv4 clients of an IPv6 socket
    // as IPv4).
    std::string peer;
};

struct Response {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
};

// How uploads are verified. Every upload is replayed; one whose replay does not end the way it
// claims (its score, and the game's own end within its words) is refused and nothing is kept.
struct UploadOptions {
    // The verifier processes; without a program no upload is taken (503).
    VerifierOptions verifier;
    // Longest record taken, in frames (the first participant's words): one hour of play.
    std::int32_t maxFrames = 60 * 60 * 60;
    // Uploads of one address in hand at once (queued, replaying, or answered pending and still
    // replaying): one client cannot fill the workers and the queue alone.
    int perClient = 2;
    // An upload not verified by then is stored as pending and answered so; it is ranked once its
    // replay bears it out. The game's client gives up on an answer after 30 s of silence.
    std::chrono::milliseconds answerWait{10000};
};

class WebService {
public:
    using Reply = std::function<void(Response)>;

    // Records left pending by an earlier run (or stored before uploads were verified) are
    // replayed again at once.
    WebService(RankingStore& ranking, ServerList& servers, UpdateDirectory updates, UploadOptions upload = {});
    ~WebService();
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    // Answers the request through `reply`, exactly once: at once, or for an upload once it is
    // verified or has waited answerWait, from a verifier thread.
    void handle(const Request& request, ServerList::Clock::time_point now, Reply reply);
    // Ends verification: the verifier processes are killed and records waiting are dropped
    // unanswered (pending ones stay pending for the next run). No reply comes after it returns.
    void stop();

private:
    struct Upload;

    Response answerAtOnce(const Request& request, const Target& target, ServerList::Clock::time_point now);
    Response serverService(const Request& request, const Target& target, ServerList::Clock::time_point now);
    Response recordService(const Request& request, const Target& target);
    void upload(const Request& request, Reply reply);
    void verified(Upload& upload, const Replay& replay);
    void late(Upload& upload);
    void release(const std::string& peer);
    Response updateService(const Request& request, const Target& target);
    void verifyStored();

    RankingStore& ranking_;
    ServerList& servers_;
    UpdateDirectory updates_;
    UploadOptions options_;
    std::mutex clientsMutex_;
    std::map<std::string, int> clients_; // uploads in hand by peer address
    std::unique_ptr<RecordVerifier> verifier_;
};

} // namespace trenzel::web
